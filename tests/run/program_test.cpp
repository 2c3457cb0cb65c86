// Runs the real qlix_gen in a scratch folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) { return qlix::ReadFileBytes(path).value_or(""); }

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

#ifdef _WIN32
// The pause is the command interpreter's own, and so is its prompt's ending ("continue . . . "
// in Windows' cmd.exe, "continue... " in wine's).
const std::string kPausePrompt = "Press any key to continue";
#else
const std::string kPausePrompt = "Press any key to continue . . . ";
#endif

class GeneratorProgram : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("qlix_run_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void UseDefaultSettings() { fs::copy_file(QLIX_DEFAULT_DOFILE, folder_ / "dofile.txt"); }

    // Arguments are fixed texts of the test itself.
    int Run(const std::string& arguments) {
#ifdef _WIN32
        // cmd.exe /c takes the outer pair of quotes off the line and runs the rest.
        const std::string command = "\"cd /d \"" + folder_.string() + "\" && \"" QLIX_GEN_PATH "\" " +
                                    arguments + " < NUL > console.txt\"";
#else
        const std::string command = "cd '" + folder_.string() + "' && '" QLIX_GEN_PATH "' " +
                                    arguments + " < /dev/null > console.txt";
#endif
        return std::system(command.c_str());
    }

    fs::path folder_;
};

TEST_F(GeneratorProgram, SeedOneWritesPreviewAndMap) {
    UseDefaultSettings();
    ASSERT_EQ(Run("1"), 0);
    const std::string preview = ReadBytes(folder_ / "map_prev.txt");
    const std::vector<std::string> lines = SplitCrLf(preview);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[0], "gen1.map");
    EXPECT_EQ(lines[1], "seed: 1");
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 64u) << i;
    EXPECT_EQ(preview.substr(preview.size() - 2), "\r\n");
    EXPECT_TRUE(fs::exists(folder_ / "gen1.map"));
    // No settings warning, and the console shows the 64 picture lines.
    const std::string console = ReadBytes(folder_ / "console.txt");
    EXPECT_EQ(console.find("Error in dofile.txt"), std::string::npos);
    EXPECT_EQ(console.size(), 64u * 66u);
}

TEST_F(GeneratorProgram, SameSeedSameBytes) {
    UseDefaultSettings();
    ASSERT_EQ(Run("987 first.map"), 0);
    ASSERT_EQ(Run("987 second.map"), 0);
    EXPECT_EQ(ReadBytes(folder_ / "first.map"), ReadBytes(folder_ / "second.map"));
}

TEST_F(GeneratorProgram, MissingSettingsWarnsAndPausesWithoutHanging) {
    ASSERT_EQ(Run("5"), 0);  // standard input is empty: the pause must not wait
    const std::string console = ReadBytes(folder_ / "console.txt");
    EXPECT_EQ(console.rfind("Error in dofile.txt, using defaults where necessary.\r\n" + kPausePrompt,
                            0),
              0u);
    EXPECT_TRUE(fs::exists(folder_ / "gen5.map"));
}

TEST_F(GeneratorProgram, ThirdArgumentPausesAtTheEnd) {
    UseDefaultSettings();
    ASSERT_EQ(Run("5 x.map preview"), 0);
    const std::string console = ReadBytes(folder_ / "console.txt");
    EXPECT_NE(console.find(kPausePrompt), std::string::npos);
    ASSERT_EQ(Run("5 x.map"), 0);
    EXPECT_EQ(ReadBytes(folder_ / "console.txt").find("Press any key"), std::string::npos);
}

TEST_F(GeneratorProgram, ClockSeedForZero) {
    UseDefaultSettings();
    ASSERT_EQ(Run("0"), 0);
    const std::vector<std::string> lines = SplitCrLf(ReadBytes(folder_ / "map_prev.txt"));
    ASSERT_GE(lines.size(), 2u);
    const long long seed = std::atoll(lines[1].substr(6).c_str());
    const long long now = static_cast<long long>(std::time(nullptr)) & 0xFFFFFFFFLL;
    EXPECT_LE(std::llabs(now - seed), 5);
    EXPECT_EQ(lines[0], "gen" + std::to_string(seed) + ".map");
}

}  // namespace
