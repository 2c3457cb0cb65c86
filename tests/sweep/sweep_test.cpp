// SPDX-License-Identifier: GPL-3.0-or-later
// Many seeds over many settings files: every run ends, writes well-formed output, and the only
// early end is a level without a start.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/support/test_files.h"
#ifdef QLIX_HAVE_MAP_STRUCTURE
#include "tests/mapwriter/map_structure.h"
#endif

namespace qlix {
namespace {

// Generates levels in memory, one seed at a time, and checks the returned texts. AllSweeps uses
// Shards to turn each settings source into ranges of seeds, and each range becomes one test case.
// A test reads its settings once and passes them with each seed to GenerateLevelTexts. Levels
// without a start are counted and skipped; the others go through the size and line checks. The
// `file` pointer is not owned, so its text must outlive the tests.
struct SweepCase {
    std::string name;
    const char* file;  // nullptr: no settings file at all
    std::uint32_t first_seed;
    std::uint32_t seeds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SweepCase. The printed range is inclusive: first seed 314 with 313 seeds reads "314 to 626".
void PrintTo(const SweepCase& sweep, std::ostream* out) {
    *out << sweep.name << " (seeds " << sweep.first_seed << " to "
         << sweep.first_seed + sweep.seeds - 1 << ")";
}

// One settings file's seeds cut into shards that CTest runs side by side.
std::vector<SweepCase> Shards(const std::string& name, const char* file, std::uint32_t seeds,
                              std::uint32_t shards) {
    std::vector<SweepCase> cases;
    // Rounded up so that the shards cover every seed: 5000 seeds in 16 shards give 5015 / 16 =
    // 313. `shards` must not be zero.
    const std::uint32_t per_shard = (seeds + shards - 1) / shards;
    for (std::uint32_t first = 1; first <= seeds; first += per_shard) {
        // The last shard takes what is left: it starts at 4696 and gets min(313, 305) = 305 seeds.
        const std::uint32_t count = std::min(per_shard, seeds - first + 1);
        // Appended piece by piece: mingw's GCC 12 warns falsely about "_" + std::string.
        std::string case_name = name;
        if (shards != 1) {
            case_name += '_';
            case_name += std::to_string(first);
            case_name += "_to_";
            case_name += std::to_string(first + count - 1);
        }
        cases.push_back(SweepCase{case_name, file, first, count});
    }
    return cases;
}

std::optional<std::string> ReadSettingsBytes(const char* file) {
    // No file is passed on as nullopt, which stays distinct from a file with no bytes.
    if (file == nullptr) return std::nullopt;
    return ReadFileBytes(file);
}

// map_prev.txt: the name, the seed and 64 lines of 64 bytes, each ending CR LF.
::testing::AssertionResult PreviewIsWellFormed(const std::string& text, const std::string& name,
                                               std::uint32_t seed) {
    const std::string head = name + "\r\nseed: " + std::to_string(seed) + "\r\n";
    if (text.rfind(head, 0) != 0) return ::testing::AssertionFailure() << "bad first lines";
    // Each line is 64 bytes plus CR LF, so 4224 bytes must follow the head. Checking this first
    // keeps every offset in the loop below within the text.
    if (text.size() != head.size() + 64 * 66) {
        return ::testing::AssertionFailure() << "size " << text.size();
    }
    for (std::size_t line = 0; line < 64; ++line) {
        // Only the line ends are compared, not the 64 bytes before them. The last pair sits at 63
        // * 66 + 64 = 4222, the final two bytes.
        if (text.compare(head.size() + line * 66 + 64, 2, "\r\n") != 0) {
            return ::testing::AssertionFailure() << "line " << line << " is not 64 bytes";
        }
    }
    return ::testing::AssertionSuccess();
}

class SweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, EveryRunEndsWithWellFormedOutput) {
    const SweepCase& sweep = GetParam();
    const DoFileContent settings = ReadDoFileText(ReadSettingsBytes(sweep.file));
    const std::string settings_file = sweep.file == nullptr ? "no settings file" : sweep.file;
    std::uint32_t without_start = 0;
    for (std::uint32_t seed = sweep.first_seed; seed < sweep.first_seed + sweep.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " with " + settings_file);
        const LevelTexts texts = GenerateLevelTexts(settings.wad, settings.settings, seed, {});
        // Must come before the assertions, since a level without a start is an accepted result and
        // its texts are not checked.
        if (!texts.has_start) {
            ++without_start;
            continue;
        }
        const std::string name = "gen" + std::to_string(seed) + ".map";
        ASSERT_TRUE(PreviewIsWellFormed(texts.preview_file, name, seed));
        ASSERT_EQ(texts.console_preview.size(), 64u * 66u);
#ifdef QLIX_HAVE_MAP_STRUCTURE
        const std::vector<std::string> problems = CheckMapStructure(texts.map_file);
        // The message is evaluated only on failure, so front() is never called on an empty list.
        ASSERT_TRUE(problems.empty()) << problems.front();
#endif
    }
    const double per_thousand = 1000.0 * without_start / sweep.seeds;
    std::cout << sweep.name << ": " << without_start << " of " << sweep.seeds
              << " seeds have no start (" << per_thousand << " per thousand)\n";
    RecordProperty("without_start", static_cast<int>(without_start));
}

// Joins adjacent string literals, so `file` must itself be a literal.
#define SETTINGS(file) QLIX_TEST_DATA_DIR "/settings/" file

// The shipped settings get the most seeds, in shards of a few seconds each even under the
// sanitizers.
std::vector<SweepCase> AllSweeps() {
    std::vector<SweepCase> cases = Shards("Default", QLIX_DEFAULT_DOFILE, 5000, 16);
    for (const auto& [name, file] :
         std::vector<std::pair<std::string, const char*>>{{"Zeros", SETTINGS("zeros.txt")},
                                                          {"MaxInt", SETTINGS("max_int.txt")},
                                                          {"TenDigits", SETTINGS("ten_digits.txt")},
                                                          {"Nothing", SETTINGS("nothing.txt")},
                                                          {"Realistic", SETTINGS("realistic.txt")},
                                                          {"Missing", nullptr},
                                                          {"Empty", SETTINGS("empty.txt")},
                                                          {"Garbage", SETTINGS("garbage.txt")}}) {
        // With a single shard the name gets no seed range, so these cases are called just "Zeros",
        // "MaxInt" and so on.
        for (const SweepCase& shard : Shards(name, file, 300, 1)) cases.push_back(shard);
    }
    return cases;
}

// GoogleTest needs unique names of letters, digits and underscores; the range suffix from Shards
// keeps the "Default" shards apart.
INSTANTIATE_TEST_SUITE_P(Settings, SweepTest, testing::ValuesIn(AllSweeps()),
                         [](const testing::TestParamInfo<SweepCase>& param_info) {
                             return param_info.param.name;
                         });

}  // namespace
}  // namespace qlix
