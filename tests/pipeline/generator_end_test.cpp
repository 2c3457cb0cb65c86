// SPDX-License-Identifier: GPL-3.0-or-later
// How a generation ended: the generator's exit and the completeness of its two files.

#include "frontend/pipeline/generator_end.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frontend/pipeline/generator_process.h"
#include "pipeline_test_programs.h"
#include "test_paths.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Builds the smallest preview the checker accepts: a name line, a seed line and 64 picture lines
// of 64 bytes each. With CR LF ends that is 13 + 12 + 64 * 66 = 4249 bytes. The broken cases below
// are cut from this, so a change to its layout also moves what their chopped() and mid() counts
// remove.
QByteArray SoundPreview() {
    QByteArray preview = "quellix.map\r\nseed: 1234\r\n";
    for (int row = 0; row < 64; ++row) preview += QByteArray(64, '\xdb') + "\r\n";
    return preview;
}

// One file content and the verdict expected for it. The preview and the map suites share this
// type; each passes the bytes to its own checker.
struct FileCase {
    const char* name;
    QByteArray bytes;
    bool complete;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FileCase.
// It makes a failure show the case's name and not the contents of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class PreviewCompleteness : public testing::TestWithParam<FileCase> {};

TEST_P(PreviewCompleteness, NeedsTheNameTheSeedAndEveryPictureLine) {
    EXPECT_EQ(PreviewIsComplete(GetParam().bytes), GetParam().complete);
}

// Each broken case spoils one thing. chopped(3) takes the last line end and one picture byte,
// leaving a row of 63; chopped(2) takes the line end alone, so all 64 rows are there and the file
// still counts as cut. mid(11) drops the 11 letters of "quellix.map" but keeps its line end, which
// leaves an empty name line. "seeds " is as long as "seed: ", so only the label differs.
INSTANTIATE_TEST_SUITE_P(
    Files, PreviewCompleteness,
    testing::Values(FileCase{"Sound", SoundPreview(), true},
                    FileCase{"LfLineEnds", QByteArray(SoundPreview()).replace("\r\n", "\n"), true},
                    FileCase{"Empty", QByteArray(), false},
                    FileCase{"OnlyTheName", "quellix.map\r\n", false},
                    FileCase{"LastLineCut", SoundPreview().chopped(3), false},
                    FileCase{"LastLineEndMissing", SoundPreview().chopped(2), false},
                    FileCase{"ALineTooMany", SoundPreview() + QByteArray(64, ' ') + "\r\n", false},
                    FileCase{"NoName", SoundPreview().mid(11), false},
                    FileCase{"NoSeed", QByteArray(SoundPreview()).replace("seed: ", "seeds "),
                             false}),
    test::NameByField());

// A worldspawn with one brush, then a point entity. The texture name {BLUE opens with a brace that
// is no block: counting characters gives four opening braces against three closing ones, so a
// checker that counts them would reject this sound map. Keep that name when editing the sample.
const QByteArray kSmallMap =
    "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) {BLUE [ 1 0 0 0 ] "
    "[ 0 -1 0 0 ] 0 1 1\r\n}\r\n}\r\n{\r\n\"classname\" \"info_player_start\"\r\n}\r\n";

class MapCompleteness : public testing::TestWithParam<FileCase> {};

TEST_P(MapCompleteness, NeedsEveryBlockClosedAndTheLastEntityEnded) {
    EXPECT_EQ(MapIsComplete(GetParam().bytes), GetParam().complete);
}

// left(60) stops inside the third point of the face, with the brush and the worldspawn both open.
// The cut after a brush is harder to see: the first "}\r\n" closes the brush, so the file ends in
// a tidy brace line while the worldspawn is still open. In the last case the braces balance, but a
// key stands outside any entity.
INSTANTIATE_TEST_SUITE_P(
    Files, MapCompleteness,
    testing::Values(FileCase{"Sound", kSmallMap, true},
                    FileCase{"LfLineEnds", QByteArray(kSmallMap).replace("\r\n", "\n"), true},
                    FileCase{"Empty", QByteArray(), false},
                    // Cut mid-brush, after a brush, and before the last line end.
                    FileCase{"CutInABrush", kSmallMap.left(60), false},
                    FileCase{"CutAfterABrush", kSmallMap.left(kSmallMap.indexOf("}\r\n") + 3),
                             false},
                    FileCase{"LastLineEndMissing", kSmallMap.chopped(2), false},
                    FileCase{"ABraceTooMany", kSmallMap + "}\r\n", false},
                    FileCase{"TextAfterTheLastEntity", kSmallMap + "\"x\" \"y\"\r\n", false}),
    test::NameByField());

// MapWithWad returns the whole new map, or nullopt when there is nothing to change. The caller
// gives the complete value of the key, with its closing semicolon.
TEST(MapWithWad, SetsTheWorldspawnsTextureLineAndNothingElse) {
    const QByteArray map =
        "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"\\old\\valve\\halflife.wad;\"\r\n{\r\n"
        "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) {BLUE [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\r\n}\r\n}\r\n";
    const auto updated = MapWithWad(map, "/home/me/Half-Life/valve/halflife.wad;");
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(*updated, QByteArray(map).replace("\\old\\valve\\halflife.wad;",
                                                "/home/me/Half-Life/valve/halflife.wad;"));
    // Already right: nothing to write.
    EXPECT_EQ(MapWithWad(*updated, "/home/me/Half-Life/valve/halflife.wad;"), std::nullopt);
    // A map without the key in its worldspawn is left alone, even if an entity has one.
    const QByteArray without =
        "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n}\r\n}\r\n{\r\n\"wad\" \"x\"\r\n}\r\n";
    // The only "wad" key here belongs to the second entity, so a plain search for the key through
    // the whole file would wrongly change it.
    EXPECT_EQ(MapWithWad(without, "y"), std::nullopt);
    EXPECT_EQ(MapWithWad(QByteArray(), "y"), std::nullopt);
}

// The exits are written as crashed, status, error output and, where given, a fourth text with the
// generator's other output. The same status can lead to different advice, so the checks look at
// the wording as well as at the status.
TEST(GeneratorFailure, SaysWhatHappenedInTheGeneratorsOwnWords) {
    // Status 0 without a crash is success, whatever stands in the error output.
    EXPECT_EQ(GeneratorFailureText({false, 0, "anything"}), std::nullopt);
    const QString full =
        GeneratorFailureText({false, 2,
                              "qlix_gen: cannot write quellix.map: No space left on "
                              "device\n"})
            .value_or(QString());
    EXPECT_TRUE(full.contains("could not write the level")) << full.toStdString();
    EXPECT_TRUE(full.contains("qlix_gen: cannot write quellix.map: No space left on device"));
    // A full disk is said so, with what to do: GENERATE alone would fail the same way.
    EXPECT_TRUE(full.endsWith("The disk is full: make room on it, then GENERATE again."))
        << full.toStdString();
    // The same status 2 as the full disk above, but another reason in the error line, so the
    // closing advice changes.
    EXPECT_TRUE(GeneratorFailureText({false, 2, "qlix_gen: cannot write x.map: Is a directory\n"})
                    ->endsWith("GENERATE again once the file named above can be written."));
    // The level before it, when it is still whole, is named.
    EXPECT_TRUE(GeneratorFailureText({false, 2, {}}, "quellix.map")
                    ->contains("The level before it, quellix.map, is kept with its preview"));
    // The fatal message is in the fourth field, not in the error output. It is what tells a failed
    // layout from any other end with status 1.
    EXPECT_TRUE(
        GeneratorFailureText({false, 1, {}, "FATAL ERROR!Failed to generate homing zone!\r\n"})
            ->contains("found no place to start"));
    // Status 1 without the fatal message (a process ended from outside) is no layout failure.
    EXPECT_TRUE(GeneratorFailureText({false, 1, {}})->contains("status 1"));
    // Here 9 is an exit status, as crashed is false. With crashed true on Posix the same number is
    // a signal and reads as "Killed".
    EXPECT_TRUE(GeneratorFailureText({false, 9, {}})->contains("status 9"));
    // A long error stream is cut to its last lines.
    QByteArray many;
    for (int i = 0; i < 100; ++i) many += "line " + QByteArray::number(i) + "\n";
    const QString cut = *GeneratorFailureText({false, 2, many});
    EXPECT_FALSE(cut.contains("line 93"));
    EXPECT_TRUE(cut.contains("line 94\nline 95"));
}

// A way for the generator to end and how the message must begin. The platform belongs to the case,
// so the Windows codes are tested on Linux too, and the reverse.
struct CrashCase {
    const char* name;
    Platform platform;
    // With crashed set, the status is a signal number on Posix and an exception code on Windows;
    // otherwise it is the exit status.
    GeneratorExit exit;
    // Only the start of the message is compared, so a headline may stop before the text does.
    const char* headline;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class GeneratorCrash : public testing::TestWithParam<CrashCase> {};

// A crash is told by its signal's or exception code's name, not by a bare number.
TEST_P(GeneratorCrash, IsToldByItsName) {
    const CrashCase& c = GetParam();
    const std::optional<QString> text = GeneratorFailureText(c.exit, QString(), c.platform);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->startsWith(QString::fromUtf8(c.headline))) << text->toStdString();
}

// Exception codes such as 0xC0000005 do not fit a positive int, so the cast is needed inside the
// braces and the stored status is negative; the message must still print it as eight hex digits.
// The shell case is 139 = 128 + 11, the signal of the first case, though crashed is false. Signal
// 0 has no name, so the text leaves out the brackets.
INSTANTIATE_TEST_SUITE_P(
    Ends, GeneratorCrash,
    testing::Values(CrashCase{"Segfault",
                              Platform::Posix,
                              {true, 11, {}},
                              "The generator crashed (Segmentation fault): no new level was made."},
                    CrashCase{"Killed",
                              Platform::Posix,
                              {true, 9, {}},
                              "The generator was stopped before it finished (Killed)"},
                    CrashCase{"UnknownSignal",
                              Platform::Posix,
                              {true, 0, {}},
                              "The generator crashed: no new level was made."},
                    // Through a shell, whose status is 128 and the signal.
                    CrashCase{"SegfaultThroughAShell",
                              Platform::Posix,
                              {false, 139, {}},
                              "The generator crashed (Segmentation fault, exit status 139)"},
                    CrashCase{
                        "AccessViolation",
                        Platform::Windows,
                        {true, static_cast<int>(0xC0000005u), {}},
                        "The generator crashed (Access violation, exception code 0xc0000005)"},
                    CrashCase{"StackOverflow",
                              Platform::Windows,
                              {true, static_cast<int>(0xC00000FDu), {}},
                              "The generator crashed (Stack overflow, exception code 0xc00000fd)"},
                    CrashCase{"UnknownException",
                              Platform::Windows,
                              {true, static_cast<int>(0xC0000135u), {}},
                              "The generator crashed (exception code 0xc0000135)"},
                    CrashCase{"StoppedOnWindows",
                              Platform::Windows,
                              {true, 0xf291, {}},
                              "The generator was stopped before it finished"}),
    test::NameByField());

// The real generator, run as the window runs it: its status and its error lines arrive.
class GeneratorProcessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), folder_.filePath("dofile.txt"));
    }
    // Runs a program in the test's folder and returns its end, or nullopt if none was reported
    // within the wait; callers therefore assert has_value() first. The callback writes to a local
    // variable, so `ended` must be declared before `process` and outlive it.
    std::optional<GeneratorExit> Run(const QString& program, const QStringList& arguments) {
        std::optional<GeneratorExit> ended;
        GeneratorProcess process([&](const GeneratorExit& exit) { ended = exit; });
        ProcessRequest request;
        request.program = program;
        request.arguments = arguments;
        request.working_dir = folder_.path();
        const std::optional<StartOutcome> outcome =
            process.Start(request, HostPlatform(), QString(), folder_.filePath("log.txt"));
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(outcome && outcome->started);
        process.WaitForEnd(60000);
        return ended;
    }
    // gtest builds a new fixture for each test, so files and folders one test leaves here cannot
    // disturb the next.
    QTemporaryDir folder_;
};

TEST_F(GeneratorProcessTest, AGoodRunEndsWithStatusZero) {
    const auto ended = Run(QStringLiteral(QLIX_GEN_PROGRAM_PATH), {"1234", "quellix.map"});
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(ended->crashed);
    EXPECT_EQ(ended->status, kGeneratorMadeTheLevel);
    EXPECT_TRUE(ended->error_output.isEmpty());
    // The exit tells only the status, so the map is read back from disk to show that it is whole.
    QFile map(folder_.filePath("quellix.map"));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly));
    EXPECT_TRUE(MapIsComplete(map.readAll()));
}

TEST_F(GeneratorProcessTest, AFailedWriteArrivesWithTheGeneratorsErrorLine) {
    // A folder with the map's name stops the write for every user, root included, which taking
    // away permissions would not.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("quellix.map"));
    const auto ended = Run(QStringLiteral(QLIX_GEN_PROGRAM_PATH), {"1234", "quellix.map"});
    ASSERT_TRUE(ended.has_value());
    EXPECT_FALSE(ended->crashed);
    EXPECT_EQ(ended->status, kGeneratorCouldNotWrite);
    // The check ends at the colon because the reason after it is the system's own wording.
    EXPECT_TRUE(ended->error_output.startsWith("qlix_gen: cannot write quellix.map: "))
        << ended->error_output.toStdString();
}

TEST_F(GeneratorProcessTest, AKilledGeneratorIsSeenKilled) {
    if (HostPlatform() != Platform::Posix) GTEST_SKIP() << "killed by a POSIX shell";
    // $$ is the shell's own process id, so the started process itself dies by the signal and no
    // shell turns it into status 137.
    const auto ended = Run(QStringLiteral("/bin/sh"), {"-c", "kill -9 $$"});
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->crashed);
    EXPECT_EQ(ended->status, 9);
}

TEST_F(GeneratorProcessTest, ACrashArrivesWithItsSignal) {
    if (HostPlatform() != Platform::Posix) GTEST_SKIP() << "a POSIX signal";
    const auto ended = Run(QStringLiteral("/bin/sh"), {"-c", "kill -SEGV $$"});
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->crashed);
    EXPECT_TRUE(GeneratorFailureText(*ended)->startsWith(
        "The generator crashed (Segmentation fault): no new level was made."));
}

// On Windows the console the user watches is the generator's own window, shown normally; its
// end is reported all the same.
TEST_F(GeneratorProcessTest, AConsoleOnWindowsIsItsOwnWindowAndItsEndIsReported) {
    if (HostPlatform() != Platform::Windows) GTEST_SKIP() << "a Windows console";
    std::optional<GeneratorExit> ended;
    GeneratorProcess process([&](const GeneratorExit& exit) { ended = exit; });
    ProcessRequest request;
    request.program = QStringLiteral(QLIX_FAKE_TOOL_PATH);
    // The tool writes window.txt under a temporary name, renames it and only then ends, so the
    // file is whole once the end is reported. Status 3 cannot be mistaken for a default of 0.
    request.arguments = {"--window", "window.txt", "--exit", "3"};
    request.working_dir = folder_.path();
    request.shows_console = true;
    const std::optional<StartOutcome> outcome =
        process.Start(request, Platform::Windows, QString(), QString());
    ASSERT_TRUE(outcome && outcome->started);
    process.WaitForEnd(60000);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->status, 3);
    QFile window(folder_.filePath("window.txt"));
    ASSERT_TRUE(window.open(QIODevice::ReadOnly));
    // The tool writes "default" if the start did not ask for a way to show the window, so this
    // also proves that it was asked.
    EXPECT_EQ(window.readAll(), QByteArray("show 1"));  // SW_SHOWNORMAL
}

TEST_F(GeneratorProcessTest, AConsoleInATerminalIsLeftToTheUsualStart) {
    GeneratorProcess process([](const GeneratorExit&) {});
    ProcessRequest request;
    request.program = QStringLiteral(QLIX_GEN_PROGRAM_PATH);
    request.shows_console = true;
    // nullopt differs from an outcome whose `started` is false: nothing was tried here. Nothing is
    // run, so the callback can be empty and the test works on both platforms.
    EXPECT_EQ(process.Start(request, Platform::Posix, "/usr/bin/x-terminal-emulator", {}),
              std::nullopt);
}

}  // namespace
}  // namespace qlix
