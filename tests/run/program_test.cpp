// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real qlix_gen in a scratch folder.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "generator/run.h"
#include "generator/seed.h"
#include "tests/support/case_names.h"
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

    // Arguments are fixed texts of the test itself. Gives the program's exit status; its
    // standard output lands in console.txt, its error stream in errors.txt.
    int Run(const std::string& arguments) {
#ifdef _WIN32
        // cmd.exe /c takes the outer pair of quotes off the line and runs the rest.
        const std::string command = "\"cd /d \"" + folder_.string() +
                                    "\" && \"" QLIX_GEN_PATH "\" " + arguments +
                                    " < NUL > console.txt 2> errors.txt\"";
        return std::system(command.c_str());
#else
        const std::string command = "cd '" + folder_.string() + "' && '" QLIX_GEN_PATH "' " +
                                    arguments + " < /dev/null > console.txt 2> errors.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }

    std::string Console() { return ReadBytes(folder_ / "console.txt"); }
    // The error stream is a text stream: Windows ends its lines with CR LF.
    std::string Errors() {
        std::string errors = ReadBytes(folder_ / "errors.txt");
#ifdef _WIN32
        for (std::size_t at; (at = errors.find("\r\n")) != std::string::npos;) errors.erase(at, 1);
#endif
        return errors;
    }

    // The files the run left, besides the ones the test itself made.
    std::vector<std::string> OutputFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name != "dofile.txt" && name != "console.txt" && name != "errors.txt") {
                names.push_back(name);
            }
        }
        return names;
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
    EXPECT_EQ(
        console.rfind("Error in dofile.txt, using defaults where necessary.\r\n" + kPausePrompt, 0),
        0u);
    EXPECT_EQ(Errors(), "qlix_gen: cannot read dofile.txt: No such file or directory\n");
    EXPECT_TRUE(fs::exists(folder_ / "gen5.map"));
}

TEST_F(GeneratorProgram, UnreadableSettingsNameTheCauseAndReadAsMissing) {
    ASSERT_EQ(Run("5 missing.map"), 0);
    const std::string missing_console = Console();
    const std::string missing_map = ReadBytes(folder_ / "missing.map");
    fs::create_directory(folder_ / "dofile.txt");  // there, but no file to read

    ASSERT_EQ(Run("5 missing.map"), 0);
#ifdef _WIN32
    const std::string reason = "Permission denied";  // what Windows says of a folder
#else
    const std::string reason = "Is a directory";
#endif
    EXPECT_EQ(Errors(), "qlix_gen: cannot read dofile.txt: " + reason + "\n");
    EXPECT_EQ(Console(), missing_console);
    EXPECT_EQ(ReadBytes(folder_ / "missing.map"), missing_map);
}

TEST_F(GeneratorProgram, ReadableSettingsSayNothingOnTheErrorStream) {
    UseDefaultSettings();
    ASSERT_EQ(Run("5"), 0);
    EXPECT_EQ(Errors(), "");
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

// No seed is known whose first stage finds no start cell, so the end of such a run is
// taken in the program's own process, in the scratch folder.
TEST_F(GeneratorProgram, ALevelWithoutAStartPrintsTheFatalMessageAndWritesNothing) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    testing::internal::CaptureStdout();
    const int status = qlix::ShowAndWriteLevel(qlix::LevelTexts{}, false);
    std::string console = testing::internal::GetCapturedStdout();
    fs::current_path(before);
#ifdef _WIN32
    // GoogleTest reads its capture back in text mode, which takes the CR out of CR LF.
    std::string restored;
    for (char ch : console) restored += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    console = restored;
#endif
    EXPECT_EQ(status, qlix::kExitNoStartCell);
    EXPECT_EQ(console,
              "FATAL ERROR!FATAL ERROR!FATAL ERROR!Failed to generate homing zone!\r\n\r\n\r\n");
    EXPECT_TRUE(OutputFiles().empty());
}

// The program writes exactly the level GenerateLevelTexts makes in memory, which every
// content test and the pins look at: one path from the settings to the files.
struct SameLevelCase {
    const char* name;
    const char* settings;  // under tests/data/settings, "default" for the shipped one, or none
    const char* seed;
};

void PrintTo(const SameLevelCase& c, std::ostream* os) { *os << c.name; }

class SameLevelAsInMemory : public GeneratorProgram,
                            public testing::WithParamInterface<SameLevelCase> {};

TEST_P(SameLevelAsInMemory, FilesAndConsoleAreTheTextsOfTheLevel) {
    const SameLevelCase& c = GetParam();
    std::optional<std::string> settings;
    if (c.settings != nullptr) {
        const fs::path source = std::string(c.settings) == "default"
                                    ? fs::path(QLIX_DEFAULT_DOFILE)
                                    : fs::path(QLIX_TEST_DATA_DIR) / "settings" / c.settings;
        fs::copy_file(source, folder_ / "dofile.txt");
        settings = ReadBytes(source);
    }
    ASSERT_EQ(Run(std::string(c.seed) + " level.map"), 0);

    const qlix::DoFileContent content = qlix::ReadDoFileText(settings);
    const qlix::LevelTexts texts = qlix::GenerateLevelTexts(
        content.wad, content.settings, qlix::SeedFromText(c.seed), "level.map");
    ASSERT_TRUE(texts.has_start);
    EXPECT_TRUE(ReadBytes(folder_ / "map_prev.txt") == texts.preview_file);
    EXPECT_TRUE(ReadBytes(folder_ / "level.map") == texts.map_file);
    const std::string console = Console();
    ASSERT_GE(console.size(), texts.console_preview.size());
    EXPECT_TRUE(console.substr(console.size() - texts.console_preview.size()) ==
                texts.console_preview);
    if (!content.damaged) {
        EXPECT_EQ(console.size(), texts.console_preview.size());
    }
}

INSTANTIATE_TEST_SUITE_P(SettingsAndSeeds, SameLevelAsInMemory,
                         testing::Values(SameLevelCase{"default_1", "default", "1"},
                                         SameLevelCase{"default_1234", "default", "1234"},
                                         SameLevelCase{"default_wraps", "default", "4294967295"},
                                         SameLevelCase{"realistic_5", "realistic.txt", "5"},
                                         SameLevelCase{"max_int_42", "max_int.txt", "42"},
                                         SameLevelCase{"zeros_7", "zeros.txt", "7"},
                                         SameLevelCase{"garbage_3", "garbage.txt", "3"},
                                         SameLevelCase{"missing_777", nullptr, "777"},
                                         SameLevelCase{"letters_as_seed", "default", "12a"}),
                         qlix::test::NameByField());

// The usage as a user reads it: every spelling the program answers is on its second line.
constexpr char kUsageText[] =
    "usage: qlix_gen [seed [output-name [pause]]]\n"
    "       qlix_gen -h | --help | -v | --version\n"
    "Makes one level from dofile.txt in the current folder: prints its picture and writes\n"
    "map_prev.txt and the .map file there.\n"
    "  seed         any text; none or 0 takes the seed from the clock\n"
    "  output-name  the .map file's name (two characters or more), else gen<seed>.map\n"
    "  pause        any third argument waits for a key at the end\n"
    "Exit status: 0 level written, 1 no start cell, 2 a file could not be written.\n";

// --help and --version (and their short forms) answer only as the one argument; with more
// arguments they are seed texts, since the front end passes whatever seed its user typed.
struct OnlyArgumentCase {
    const char* name;
    const char* argument;
    const char* answer;  // the whole console output
};

void PrintTo(const OnlyArgumentCase& c, std::ostream* os) { *os << c.name; }

class OnlyArgument : public GeneratorProgram,
                     public testing::WithParamInterface<OnlyArgumentCase> {};

TEST_P(OnlyArgument, AloneAnswersAndMakesNoLevel) {
    UseDefaultSettings();
    EXPECT_EQ(Run(GetParam().argument), 0);
    EXPECT_EQ(Console(), GetParam().answer);
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(OutputFiles().empty());
}

TEST_P(OnlyArgument, WithMoreArgumentsIsASeedLikeAnyOther) {
    UseDefaultSettings();
    EXPECT_EQ(Run(std::string(GetParam().argument) + " named.map"), 0);
    EXPECT_EQ(SplitCrLf(ReadBytes(folder_ / "map_prev.txt")).at(0), "named.map");
    EXPECT_TRUE(fs::exists(folder_ / "named.map"));
    EXPECT_EQ(Console().find("usage"), std::string::npos);
    EXPECT_EQ(Console().find("qlix_gen 1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OnlyArgument,
    testing::Values(OnlyArgumentCase{"HelpLong", "--help", kUsageText},
                    OnlyArgumentCase{"HelpShort", "-h", kUsageText},
                    OnlyArgumentCase{"VersionLong", "--version", "qlix_gen 1.0.0\n"},
                    OnlyArgumentCase{"VersionShort", "-v", "qlix_gen 1.0.0\n"}),
    qlix::test::NameByField());

// The map and its preview are one level: when the map cannot be written, the preview of the
// level before stays, naming the map it belongs to.
TEST_F(GeneratorProgram, AMapInAMissingFolderIsReportedAndThePreviousPreviewStays) {
    UseDefaultSettings();
    ASSERT_EQ(Run("5 sound.map"), 0);
    const std::string sound_console = Console();
    const std::string sound_preview = ReadBytes(folder_ / "map_prev.txt");

    EXPECT_EQ(Run("5 /nonexistent/dir/x.map"), 2);
    EXPECT_EQ(Errors(),
              "qlix_gen: cannot write /nonexistent/dir/x.map: No such file or directory\n");
    EXPECT_EQ(Console(), sound_console);
    EXPECT_EQ(ReadBytes(folder_ / "map_prev.txt"), sound_preview);
}

TEST_F(GeneratorProgram, AFailedWriteIsReportedBeforeThePause) {
    UseDefaultSettings();
    EXPECT_EQ(Run("5 /nonexistent/dir/x.map preview"), 2);
    EXPECT_NE(Errors().find("/nonexistent/dir/x.map"), std::string::npos);
    // Wine's cmd ends the prompt with "continue... ", Windows with "continue . . . ".
    EXPECT_NE(Console().find("Press any key to continue"), std::string::npos);
}

TEST_F(GeneratorProgram, AFullDiskIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    UseDefaultSettings();
    EXPECT_EQ(Run("5 /dev/full"), 2);
    EXPECT_EQ(Errors(), "qlix_gen: cannot write /dev/full: No space left on device\n");
}

// A preview that cannot be written keeps the map of the level before as well.
TEST_F(GeneratorProgram, AnUnwritablePreviewIsReportedAndThePreviousMapStays) {
    UseDefaultSettings();
    ASSERT_EQ(Run("5"), 0);
    const std::string sound_map = ReadBytes(folder_ / "gen5.map");
    const std::string sound_console = Console();
    fs::remove(folder_ / "map_prev.txt");
    fs::create_directory(folder_ / "map_prev.txt");  // a folder in its place: it cannot be created

    // Another level under the same name.
    EXPECT_EQ(Run("6 gen5.map"), 2);
#ifdef _WIN32
    const std::string reason = "Permission denied";  // what Windows says of a folder
#else
    const std::string reason = "Is a directory";
#endif
    EXPECT_EQ(Errors(), "qlix_gen: cannot write map_prev.txt: " + reason + "\n");
    EXPECT_EQ(ReadBytes(folder_ / "gen5.map"), sound_map);
}

// A level made read-only by its player stays as it is, on every system, and the run says so.
TEST_F(GeneratorProgram, AReadOnlyOutputIsKeptAndReported) {
    UseDefaultSettings();
    std::ofstream(folder_ / "quellix.map", std::ios::binary) << "the player's level";
    fs::permissions(folder_ / "quellix.map",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Run("5 quellix.map"), 2);
    EXPECT_EQ(Errors(), "qlix_gen: cannot write quellix.map: Permission denied\n");
    EXPECT_EQ(ReadBytes(folder_ / "quellix.map"), "the player's level");
    fs::permissions(folder_ / "quellix.map", fs::perms::owner_all);
}

// A name as long as a folder holds (255 bytes) has room for its temporary beside it.
TEST_F(GeneratorProgram, ANameOfTheLongestLengthIsWritten) {
    UseDefaultSettings();
    const std::string name = std::string(251, 'n') + ".map";
    ASSERT_EQ(Run("5 " + name), 0) << Errors();
    EXPECT_NE(ReadBytes(folder_ / name).find("\"mapversion\" \"220\""), std::string::npos);
}

#ifndef _WIN32
// A number no process has now: that of a child that has ended and been waited for.
long long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Temporaries left by writers that were killed are removed by the next run; names of other
// programs, and temporaries of writers still running, stay.
TEST_F(GeneratorProgram, TemporariesOfKilledWritersAreRemovedByTheNextRun) {
    UseDefaultSettings();
    const std::string gone = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> stale = {".qlix-" + gone + "-100.tmp",
                                            ".quellix.map." + gone + "-1-0-4711-tmp"};
    const std::vector<std::string> kept = {".qlix-" + running + "-100.tmp", ".qlix-notes.tmp",
                                           ".quellix.map.tmp"};
    for (const std::string& name : stale) std::ofstream(folder_ / name) << "part of a level";
    for (const std::string& name : kept) std::ofstream(folder_ / name) << "not ours to remove";
    ASSERT_EQ(Run("5 quellix.map"), 0) << Errors();
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

// A FIFO named dofile.txt is not waited on: the run goes on as without the file.
TEST_F(GeneratorProgram, AFifoNamedDoFileDoesNotHoldTheRun) {
    ASSERT_EQ(::mkfifo((folder_ / "dofile.txt").c_str(), 0644), 0);
    const std::string command = "cd '" + folder_.string() +
                                "' && timeout 60 '" QLIX_GEN_PATH
                                "' 5 quellix.map < /dev/null > console.txt 2> errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Errors();
    EXPECT_EQ(Errors(), "qlix_gen: cannot read dofile.txt: Not a regular file\n");
    EXPECT_TRUE(fs::exists(folder_ / "quellix.map"));
}
#endif

// tools/generate.sh on this build's programs, from a scratch folder, writing into out/ there.
class GenerateScript : public GeneratorProgram {
protected:
    void SetUp() override {
        GeneratorProgram::SetUp();
#ifdef _WIN32
        GTEST_SKIP() << "generate.sh is the clone's POSIX shell script; Windows has none";
#endif
    }

    int RunScript(const std::string& arguments) {
#ifdef _WIN32
        (void)arguments;
        return -1;
#else
        const std::string command = "cd '" + folder_.string() +
                                    "' && QLIX_BUILD='" QLIX_BUILD_DIR
                                    "' QLIX_OUT=out '" QLIX_SOURCE_DIR "/tools/generate.sh' " +
                                    arguments + " < /dev/null > console.txt 2> errors.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }
};

TEST_F(GenerateScript, ShowsThePictureAndTheStatusAndKeepsEditedSettings) {
    ASSERT_EQ(RunScript("7"), 0) << Errors();
    const std::string console = Console();
    EXPECT_NE(console.find("qlix_gen exit status: 0\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Level: " + (folder_ / "out" / "gen7.map").string()), std::string::npos);
    // The picture's 64 lines come before the status line.
    EXPECT_GT(console.find("qlix_gen exit status"), 64u * 64u);
    EXPECT_TRUE(fs::exists(folder_ / "out" / "gen7.map"));
    if (fs::exists(QLIX_BUILD_DIR "/frontend/levelpicture/qlix_render_preview")) {
        EXPECT_TRUE(fs::exists(folder_ / "out" / "level.png"));
    }

    // A second run uses the same folder and leaves the settings there as the user left them.
    const std::string edited = ReadBytes(QLIX_DEFAULT_DOFILE) + "\r\n// my note";
    { std::ofstream(folder_ / "out" / "dofile.txt", std::ios::binary) << edited; }
    ASSERT_EQ(RunScript("8"), 0) << Errors();
    EXPECT_EQ(ReadBytes(folder_ / "out" / "dofile.txt"), edited);
    EXPECT_TRUE(fs::exists(folder_ / "out" / "gen8.map"));
}

TEST_F(GenerateScript, GivesANameWithoutExtensionItsMapExtension) {
    ASSERT_EQ(RunScript("42 mylevel"), 0) << Errors();
    EXPECT_TRUE(fs::exists(folder_ / "out" / "mylevel.map"));
    EXPECT_FALSE(fs::exists(folder_ / "out" / "mylevel"));
    EXPECT_EQ(SplitCrLf(ReadBytes(folder_ / "out" / "map_prev.txt")).at(0), "mylevel.map");

    ASSERT_EQ(RunScript("42 Named.MAP"), 0) << Errors();
    EXPECT_TRUE(fs::exists(folder_ / "out" / "Named.MAP"));
    // A name the generator would not take stays as it is: the level is named after the seed.
    ASSERT_EQ(RunScript("42 x"), 0) << Errors();
    EXPECT_EQ(SplitCrLf(ReadBytes(folder_ / "out" / "map_prev.txt")).at(0), "gen42.map");
    // The third argument still reaches the generator: it pauses.
    ASSERT_EQ(RunScript("42 mylevel pause"), 0) << Errors();
    EXPECT_NE(Console().find(kPausePrompt), std::string::npos);
}

TEST_F(GenerateScript, StopsWithTheGeneratorsStatus) {
    EXPECT_EQ(RunScript("5 /nonexistent/dir/x.map"), 2);
    EXPECT_NE(Console().find("qlix_gen exit status: 2\n"), std::string::npos) << Console();
    EXPECT_NE(Errors().find("qlix_gen: cannot write /nonexistent/dir/x.map"), std::string::npos)
        << Errors();
    EXPECT_EQ(Console().find("Level:"), std::string::npos);
}

}  // namespace
