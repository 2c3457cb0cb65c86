// Many seeds over many settings files: every run ends, writes well-formed output, and the only
// early end is a level without a start.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/support/test_files.h"
#ifdef QLIX_HAVE_MAP_STRUCTURE
#include "tests/mapwriter/map_structure.h"
#endif

namespace qlix {
namespace {

struct SweepCase {
    const char* name;
    const char* file;  // nullptr: no settings file at all
    std::uint32_t seeds;
};

std::optional<std::string> ReadSettingsBytes(const char* file) {
    if (file == nullptr) return std::nullopt;
    return ReadFileBytes(file);
}

// map_prev.txt: the name, the seed and 64 lines of 64 bytes, each ending CR LF.
::testing::AssertionResult PreviewIsWellFormed(const std::string& text, const std::string& name,
                                               std::uint32_t seed) {
    const std::string head = name + "\r\nseed: " + std::to_string(seed) + "\r\n";
    if (text.rfind(head, 0) != 0) return ::testing::AssertionFailure() << "bad first lines";
    if (text.size() != head.size() + 64 * 66) {
        return ::testing::AssertionFailure() << "size " << text.size();
    }
    for (std::size_t line = 0; line < 64; ++line) {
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
    std::uint32_t without_start = 0;
    for (std::uint32_t seed = 1; seed <= sweep.seeds; ++seed) {
        const LevelTexts texts = GenerateLevelTexts(settings.wad, settings.settings, seed, {});
        if (!texts.has_start) {
            ++without_start;
            continue;
        }
        const std::string name = "gen" + std::to_string(seed) + ".map";
        ASSERT_TRUE(PreviewIsWellFormed(texts.preview_file, name, seed)) << "seed " << seed;
        ASSERT_EQ(texts.console_preview.size(), 64u * 66u) << "seed " << seed;
#ifdef QLIX_HAVE_MAP_STRUCTURE
        const std::vector<std::string> problems = CheckMapStructure(texts.map_file);
        ASSERT_TRUE(problems.empty()) << "seed " << seed << ": " << problems.front();
#endif
    }
    const double per_thousand = 1000.0 * without_start / sweep.seeds;
    std::cout << sweep.name << ": " << without_start << " of " << sweep.seeds
              << " seeds have no start (" << per_thousand << " per thousand)\n";
    RecordProperty("without_start", static_cast<int>(without_start));
}

#define SETTINGS(file) QLIX_TEST_DATA_DIR "/settings/" file

INSTANTIATE_TEST_SUITE_P(
    Settings, SweepTest,
    testing::Values(SweepCase{"Default", QLIX_DEFAULT_DOFILE, 5000},
                    SweepCase{"Zeros", SETTINGS("zeros.txt"), 300},
                    SweepCase{"MaxInt", SETTINGS("max_int.txt"), 300},
                    SweepCase{"TenDigits", SETTINGS("ten_digits.txt"), 300},
                    SweepCase{"Nothing", SETTINGS("nothing.txt"), 300},
                    SweepCase{"Realistic", SETTINGS("realistic.txt"), 300},
                    SweepCase{"Missing", nullptr, 300},
                    SweepCase{"Empty", SETTINGS("empty.txt"), 300},
                    SweepCase{"Garbage", SETTINGS("garbage.txt"), 300}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qlix
