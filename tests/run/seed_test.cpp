// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/seed.h"

#include <gtest/gtest.h>

#include "generator/run.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

struct SeedCase {
    const char* text;
    // The expected value modulo 2^32. Negative totals are written as 4294967296u minus their size:
    // that literal has a wider type, and the constant difference fits 32 bits, so the braces
    // accept it.
    std::uint32_t seed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SeedCase.
void PrintTo(const SeedCase& c, std::ostream* os) { *os << "seed text \"" << c.text << '"'; }

class SeedFromTextTest : public testing::TestWithParam<SeedCase> {};

// Each character adds its code minus 48 to ten times the value so far: "12a" gives 12 * 10 + 49 =
// 169, and "-5" gives -3 * 10 + 5 = -25.
TEST_P(SeedFromTextTest, EveryCharacterCounts) {
    EXPECT_EQ(SeedFromText(GetParam().text), GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SeedFromTextTest,
    testing::Values(SeedCase{"1234", 1234u}, SeedCase{"12a", 169u},
                    SeedCase{"-5", 4294967296u - 25u}, SeedCase{"", 0u}, SeedCase{"000", 0u},
                    SeedCase{"4294967295", 4294967295u},
                    SeedCase{"4294967296", 0u},  // a multiple of 2^32
                    SeedCase{"8589934592", 0u},
                    // a byte above 127 is a negative code: 0xE9 is -23, minus 48 is -71
                    SeedCase{"\xE9", 4294967296u - 71u}),
    test::NameByMember<&SeedCase::text>());

TEST(ChooseSeed, ZeroOrNoArgumentTakesTheClock) {
    EXPECT_EQ(ChooseSeed(std::nullopt, 777u), 777u);
    EXPECT_EQ(ChooseSeed("0", 777u), 777u);
    EXPECT_EQ(ChooseSeed("", 777u), 777u);
    // The computed seed decides, not the spelling: this text wraps to 0, so the clock value 777 is
    // taken.
    EXPECT_EQ(ChooseSeed("4294967296", 777u), 777u);
    EXPECT_EQ(ChooseSeed("1234", 777u), 1234u);
}

TEST(ParseCommandLine, ArgumentsByPosition) {
    // The first element is the program's own name; the seed text comes after it.
    CommandLine line = ParseCommandLine({"qlix_gen"});
    EXPECT_FALSE(line.seed_text.has_value());
    EXPECT_FALSE(line.output_name.has_value());
    EXPECT_FALSE(line.pause_at_end);
    line = ParseCommandLine({"qlix_gen", "12", "my.map"});
    EXPECT_EQ(line.seed_text, "12");
    EXPECT_EQ(line.output_name, "my.map");
    EXPECT_FALSE(line.pause_at_end);
    line = ParseCommandLine({"qlix_gen", "12", "my.map", "preview"});
    EXPECT_TRUE(line.pause_at_end);
}

}  // namespace
}  // namespace qlix
