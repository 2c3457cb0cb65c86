// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dofile_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/test_files.h"

namespace qlix {
namespace {

// Checks how a settings text becomes a wad string and a list of numbers, from parsing one number
// up to reading whole files. The whole-file tests pass a text, often built with Lines, to
// ReadDoFileText and flatten the parsed settings with Values, so one vector comparison can cover
// all fields. Many cases turn on line reading: a read that stops early or meets the end of the
// text shifts or repeats what later settings receive.
std::vector<std::int32_t> Values(const DoFileSettings& settings) {
    std::vector<std::int32_t> values;
    // Each key holds a pointer to member, so index i of the result is the setting of
    // kSettingKeys[i]; the expected vectors depend on that order.
    for (const SettingKey& setting : kSettingKeys) values.push_back(settings.*setting.field);
    return values;
}

// Lines joined with CR LF, the last without a line end unless `final_line_end`.
std::string Lines(const std::vector<std::string>& lines, bool final_line_end = false) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || final_line_end) text += "\r\n";
    }
    return text;
}

struct NumberCase {
    const char* text;
    std::int32_t value;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the text in failure
// messages in place of the raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseLeadingNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseLeadingNumberTest, ReadsLeadingDigits) {
    EXPECT_EQ(ParseLeadingNumber(GetParam().text), GetParam().value);
}

// -1 stands for a text without a leading digit, which is why signs and a leading blank give it
// too. In the last case the first ten digits, 4294967295, wrap to -1, so the 7 after them is taken
// as a first digit.
INSTANTIATE_TEST_SUITE_P(Forms, ParseLeadingNumberTest,
                         testing::Values(NumberCase{"100\t// monsterlimit", 100},
                                         NumberCase{"007", 7}, NumberCase{"3.5", 3},
                                         NumberCase{"12abc", 12}, NumberCase{"", -1},
                                         NumberCase{"-5", -1}, NumberCase{"+5", -1},
                                         NumberCase{" 5", -1}, NumberCase{"0", 0},
                                         NumberCase{"2147483647", 2147483647},
                                         // more than nine digits wraps to 32 bits at every digit
                                         NumberCase{"2147483648", -2147483647 - 1},
                                         NumberCase{"99999999999", 1215752191},
                                         // a wrap that lands on -1 counts as "no digits yet" again
                                         NumberCase{"42949672957", 7}),
                         test::NameByMember<&NumberCase::text>());

TEST(ReadDoFile, ShippedDefaultReadsThePresetValues) {
    const DoFileContent content = ShippedSettings();
    EXPECT_EQ(content.wad, "\\sierra\\half-life\\valve\\halflife.wad;");
    const std::vector<std::int32_t> expected = {100, 10, 30, 20, 2, 10, 20, 30, 40, 5, 0, 0, 5, 30,
                                                100, 1,  1,  1,  1, 1,  1,  1,  1,  1, 1, 1, 1, 1};
    EXPECT_EQ(Values(content.settings), expected);
    EXPECT_FALSE(content.damaged);
}

TEST(ReadDoFile, MissingFileGivesMinusOneEverywhere) {
    const DoFileContent content = ReadDoFileText(std::nullopt);
    EXPECT_EQ(content.wad, "");
    EXPECT_EQ(Values(content.settings), std::vector<std::int32_t>(kSettingCount, -1));
    EXPECT_TRUE(content.damaged);
}

TEST(ReadDoFile, EmptyFileIsDamaged) {
    const DoFileContent content = ReadDoFileText(std::string());
    EXPECT_EQ(Values(content.settings), std::vector<std::int32_t>(kSettingCount, -1));
    EXPECT_TRUE(content.damaged);
}

// Header, wad line and fields 1..10 on lines 3..12.
std::vector<std::string> TwelveLines() {
    std::vector<std::string> lines = {"// header", "wad;"};
    for (int i = 1; i <= 10; ++i) lines.push_back(std::to_string(i * 10) + "\t// key");
    return lines;
}

TEST(ReadDoFile, ShortFileWithFinalLineEndGivesMinusOne) {
    const DoFileContent content = ReadDoFileText(Lines(TwelveLines(), true));
    const std::vector<std::int32_t> values = Values(content.settings);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], (i + 1) * 10);
    for (int i = 10; i < kSettingCount; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], -1) << i;
    EXPECT_TRUE(content.damaged);
}

TEST(ReadDoFile, ShortFileWithoutFinalLineEndRepeatsTheLastLine) {
    const DoFileContent content = ReadDoFileText(Lines(TwelveLines(), false));
    const std::vector<std::int32_t> values = Values(content.settings);
    for (int i = 10; i < kSettingCount; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], 100) << i;
    EXPECT_FALSE(content.damaged);
}

TEST(ReadDoFile, OverlongHeaderShiftsEveryLine) {
    std::vector<std::string> lines = {std::string(120, 'h'), "wad;"};
    for (int i = 1; i <= kSettingCount; ++i) lines.push_back(std::to_string(i) + "\t// key");
    const DoFileContent content = ReadDoFileText(Lines(lines));
    // 98 characters fill the first read; the other 22 become the wad line.
    EXPECT_EQ(content.wad, std::string(22, 'h'));
    const std::vector<std::int32_t> values = Values(content.settings);
    EXPECT_EQ(values[0], -1);  // the real wad line
    // Setting i receives the number line written for setting i - 1, so the last number line is
    // left unread.
    for (int i = 1; i < kSettingCount; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i) << i;
}

TEST(ReadDoFile, LineOfExactlyTheLimitLeavesItsLineFeed) {
    // 98 characters fill the number buffer; the line feed is left for the next read,
    // which yields an empty text, so the wad line is empty and every line shifts by one.
    std::vector<std::string> lines = {std::string(98, 'h'), "wad;"};
    for (int i = 1; i <= kSettingCount; ++i) lines.push_back(std::to_string(i));
    const DoFileContent content = ReadDoFileText(Lines(lines));
    EXPECT_EQ(content.wad, "");
    const std::vector<std::int32_t> values = Values(content.settings);
    // The text "wad;" lands on the first setting and has no leading digit; the 1 meant for that
    // setting goes to the second.
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 1);
}

TEST(ReadDoFile, WadLineIsKeptVerbatimUpToItsLimit) {
    const std::string wad = "  C:\\a b\\x.wad;\t\"q\"  ";
    DoFileContent content = ReadDoFileText(Lines({"h", wad, "1"}));
    EXPECT_EQ(content.wad, wad);
    // The wad read stops at 298 of the 400 characters, and the 102 left over go to the number
    // reads.
    content = ReadDoFileText(Lines({"h", std::string(400, 'w'), "1"}));
    EXPECT_EQ(content.wad, std::string(298, 'w'));
    // The rest of the long line is read as monsterlimit.
    EXPECT_EQ(content.settings.monsterlimit, -1);
}

TEST(ReadDoFile, LineFeedAloneAndLoneCarriageReturns) {
    // LF-only files read the same; a lone CR is an ordinary character.
    DoFileContent content = ReadDoFileText(std::string("h\nwad\n5\n"));
    EXPECT_EQ(content.wad, "wad");
    EXPECT_EQ(content.settings.monsterlimit, 5);
    content = ReadDoFileText(std::string("h\r\nwa\rd\r\n7"));
    EXPECT_EQ(content.wad, "wa\rd");
    // The text stops right after the 7, so this later setting repeats the last line.
    EXPECT_EQ(content.settings.weapon_tripmine, 7);
}

TEST(ReadDoFile, NulBytesEndTheText) {
    // The length has to be given, since building from the bare literal would stop at the first
    // NUL; 14 counts the literal's own closing NUL as well. The NUL inside the wad line cuts the
    // text to "ab", but the rest of that line is still consumed, so 12 is read from the next one.
    const DoFileContent content = ReadDoFileText(std::string("h\r\nab\0cd\r\n12\0", 14));
    EXPECT_EQ(content.wad, "ab");
    EXPECT_EQ(content.settings.monsterlimit, 12);
}

}  // namespace
}  // namespace qlix
