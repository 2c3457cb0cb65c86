// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/process_launcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <utility>

#include "pipeline_test_programs.h"
#include "process_test_support.h"

namespace qlix {
namespace {

using testing_support::ReadWhole;
using testing_support::WaitForFile;
using testing_support::WaitUntil;
using testing_support::WriteExecutable;

ProcessRequest Request(bool shows_console) {
    ProcessRequest request;
    request.program = QStringLiteral("/q/qlix_gen");
    request.arguments = {QStringLiteral("0"), QStringLiteral("a b.map")};
    request.working_dir = QStringLiteral("/q");
    request.shows_console = shows_console;
    return request;
}

// A terminal and a log path are passed in although Windows uses neither, so the test shows that
// the platform decides and not the presence of those paths.
TEST(PlanLaunch, WindowsStartsTheRequestAsItIs) {
    const LaunchPlan plan =
        PlanLaunch(Request(true), Platform::Windows, "/usr/bin/xterm", "/q/quellix.log");
    EXPECT_EQ(plan.program, QStringLiteral("/q/qlix_gen"));
    EXPECT_EQ(plan.arguments, QStringList({"0", "a b.map"}));
    EXPECT_TRUE(plan.output_file.isEmpty());
    EXPECT_FALSE(plan.show_log);
}

// Asking for a copy of the output changes nothing on Windows: neither the copy file nor the output
// file is set, and the program is not wrapped in another command.
TEST(PlanLaunch, WindowsKeepsACopiedConsoleInItsOwnWindowWithoutALog) {
    ProcessRequest request = Request(true);
    request.log_output = true;
    const LaunchPlan plan =
        PlanLaunch(request, Platform::Windows, "/usr/bin/xterm", "/q/quellix.log");
    EXPECT_EQ(plan.program, QStringLiteral("/q/qlix_gen"));
    EXPECT_EQ(plan.arguments, QStringList({"0", "a b.map"}));
    EXPECT_TRUE(plan.copy_file.isEmpty());
    EXPECT_TRUE(plan.output_file.isEmpty());
}

TEST(PlanLaunch, AWatchedConsoleRunsInTheTerminalInItsFolder) {
    const LaunchPlan plan =
        PlanLaunch(Request(true), Platform::Posix, "/usr/bin/xterm", "/q/quellix.log");
    EXPECT_EQ(plan.program, QStringLiteral("/usr/bin/xterm"));
    // Nine arguments: -e, /bin/sh and -c, then the script text at index 3, then sh as the script's
    // $0, the folder, the program and its two arguments.
    ASSERT_EQ(plan.arguments.size(), 9);
    EXPECT_EQ(plan.arguments.mid(0, 3), QStringList({"-e", "/bin/sh", "-c"}));
    // Folder, program and arguments travel as separate words behind the script and not inside its
    // text. That is why "a b.map" needs no quoting and stays one argument.
    EXPECT_EQ(plan.arguments.mid(4), QStringList({"sh", "/q", "/q/qlix_gen", "0", "a b.map"}));
    EXPECT_TRUE(plan.output_file.isEmpty());
}

// An empty terminal path means that there is none. The program is then started directly, its
// output goes to the log, and show_log marks that log as the place to watch.
TEST(PlanLaunch, AWatchedConsoleWithoutTerminalGoesToTheShownLog) {
    const LaunchPlan plan = PlanLaunch(Request(true), Platform::Posix, "", "/q/quellix.log");
    EXPECT_EQ(plan.program, QStringLiteral("/q/qlix_gen"));
    EXPECT_EQ(plan.output_file, QStringLiteral("/q/quellix.log"));
    // Without a terminal nobody can answer a prompt, so the program gets an empty input and cannot
    // hang waiting for one.
    EXPECT_TRUE(plan.null_input);
    EXPECT_TRUE(plan.show_log);
}

// The request decides here: with shows_console false the terminal is left alone even though one is
// available, and the log is written without being shown.
TEST(PlanLaunch, OtherOutputGoesToTheLogUnshownEvenWithATerminal) {
    const LaunchPlan plan =
        PlanLaunch(Request(false), Platform::Posix, "/usr/bin/xterm", "/q/quellix.log");
    EXPECT_EQ(plan.program, QStringLiteral("/q/qlix_gen"));
    EXPECT_EQ(plan.output_file, QStringLiteral("/q/quellix.log"));
    EXPECT_FALSE(plan.show_log);
}

// Arguments a shell would split, expand or run.
const QStringList kAwkwardArguments = {"two words", "it's", "$(touch pwned)", "a;b",
                                       "\"q\"",     "",     "`touch pwned`"};

class LauncherTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The blank and the apostrophe in the folder name test the handling of the working folder
        // in the same way as the awkward arguments test that of the arguments.
        work = root.path() + QStringLiteral("/work dir's");
        ASSERT_TRUE(QDir().mkpath(work));
        log = root.path() + QStringLiteral("/quellix.log");
    }

    // Fields that are not set here, such as the window style and log_output, keep their defaults;
    // a test that needs them changes the returned request.
    ProcessRequest FakeTool(const QStringList& arguments, bool shows_console = false) const {
        ProcessRequest request;
        request.program = QStringLiteral(QLIX_FAKE_TOOL_PATH);
        request.arguments = arguments;
        request.working_dir = work;
        request.shows_console = shows_console;
        return request;
    }

    // The record starts with the working folder in the platform's own notation, followed by each
    // argument on a line of its own, --record and its file name included. An empty argument shows
    // up as an empty line, so one that was dropped on the way is noticed.
    QByteArray ExpectedRecord() const {
        QByteArray record =
            QDir::toNativeSeparators(work).toLocal8Bit() + "\n--record\nrecord.txt\n";
        for (const QString& argument : kAwkwardArguments) record += argument.toLocal8Bit() + '\n';
        return record;
    }

    QTemporaryDir root;
    QString work;
    QString log;
};

// Runs on either platform, because no terminal is given and the host's own platform is passed. The
// request does not ask for a console, so no log path is reported back.
TEST_F(LauncherTest, ProgramGetsItsArgumentsWholeInItsFolder) {
    QtProcessLauncher launcher("", log, HostPlatform());
    const StartOutcome outcome =
        launcher.Start(FakeTool(QStringList{"--record", "record.txt"} + kAwkwardArguments));
    ASSERT_TRUE(outcome.started) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.log_path.isEmpty());
    const QString record_file = work + QStringLiteral("/record.txt");
    // Waiting for the full contents and not merely for the file avoids reading a record that is
    // only half written.
    EXPECT_TRUE(WaitUntil([&] { return ReadWhole(record_file) == ExpectedRecord(); }))
        << ReadWhole(record_file).toStdString();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/pwned")));
}

TEST_F(LauncherTest, WatchedConsoleRunsInTheTerminalWithArgumentsAndFolderIntact) {
#ifdef _WIN32
    GTEST_SKIP() << "a terminal emulator and shell scripts are Linux; Windows gives each console "
                    "program its own console window (WindowsStartsEachWithItsWindowStyle)";
#endif
    // A terminal stand-in that runs its -e command from somewhere else.
    const QString terminal = root.path() + QStringLiteral("/terminal");
    WriteExecutable(terminal, "#!/bin/sh\n[ \"$1\" = -e ] || exit 2\nshift\ncd /\nexec \"$@\"\n");
    QtProcessLauncher launcher(terminal, log, Platform::Posix);
    const StartOutcome outcome =
        launcher.Start(FakeTool(QStringList{"--record", "record.txt"} + kAwkwardArguments, true));
    ASSERT_TRUE(outcome.started) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.log_path.isEmpty());
    const QString record_file = work + QStringLiteral("/record.txt");
    EXPECT_TRUE(WaitUntil([&] { return ReadWhole(record_file) == ExpectedRecord(); }))
        << ReadWhole(record_file).toStdString();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/pwned")));
}

TEST_F(LauncherTest, OutputInTheTerminalIsCopiedToTheLogWhenAsked) {
#ifdef _WIN32
    GTEST_SKIP() << "the copy of a terminal's output to the log is for Linux desktops; on "
                    "Windows the compile's output stays in its console window and no log is "
                    "written (PlanLaunch.WindowsStartsTheRequestAsItIs)";
#endif
    const QString terminal = root.path() + QStringLiteral("/terminal");
    WriteExecutable(terminal, "#!/bin/sh\n[ \"$1\" = -e ] || exit 2\nshift\ncd /\nexec \"$@\"\n");
    QtProcessLauncher launcher(terminal, log, Platform::Posix);
    // The extra --print-args makes the program print its arguments as well, which gives the log
    // something to copy. It is an argument itself and therefore adds one more line to the expected
    // record.
    const QStringList arguments =
        QStringList{"--record", "record.txt"} + kAwkwardArguments + QStringList{"--print-args"};
    ProcessRequest request = FakeTool(arguments, true);
    request.log_output = true;
    // The copy runs the program under stdbuf, whose preloaded library a sanitizer build of the
    // stand-in would refuse to start after.
    const bool had_options = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    // qgetenv returns empty bytes both for an unset and for an empty variable, so whether it was
    // set is kept separately for the restoring below.
    const QByteArray sanitizer_options = qgetenv("ASAN_OPTIONS");
    // The variable is changed in this process because the started programs inherit its
    // environment. The colon separates the new option from those already there and is left out
    // when the variable was not set.
    qputenv("ASAN_OPTIONS",
            sanitizer_options + (had_options ? ":" : "") + "verify_asan_link_order=0");
    const StartOutcome outcome = launcher.Start(request);
    // The old state is restored before the first assertion, because a failing ASSERT_TRUE leaves
    // the test at once and would carry the changed variable into later tests.
    if (had_options) {
        qputenv("ASAN_OPTIONS", sanitizer_options);
    } else {
        qunsetenv("ASAN_OPTIONS");
    }
    ASSERT_TRUE(outcome.started) << outcome.error.toStdString();
    // The terminal shows it; the log gets the same lines, for the window to follow.
    EXPECT_TRUE(outcome.log_path.isEmpty());
    const QString record_file = work + QStringLiteral("/record.txt");
    EXPECT_TRUE(WaitUntil([&] {
        return ReadWhole(record_file) == ExpectedRecord() + "--print-args\n";
    })) << ReadWhole(record_file).toStdString();
    QByteArray printed;
    for (const QString& argument : arguments) printed += argument.toLocal8Bit() + '\n';
    // The header line comes first in the log, so only its end is compared with the printed
    // arguments.
    ASSERT_TRUE(WaitUntil([&] { return ReadWhole(log).endsWith(printed); }))
        << ReadWhole(log).toStdString();
    // The check stops after the first two arguments, so it leaves open how the header shows the
    // awkward ones.
    EXPECT_TRUE(ReadWhole(log).startsWith("> " QLIX_FAKE_TOOL_PATH " --record record.txt"));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/pwned")));
}

TEST_F(LauncherTest, OutputGoesToTheLogAfterAHeaderAndInputIsEmpty) {
#ifdef _WIN32
    GTEST_SKIP() << "the log is for Linux desktops without a console; on Windows the output "
                    "stays in the program's console window";
#endif
    // The request below asks for a console, but the terminal path is empty, so this takes the way
    // through the shown log and its path is returned.
    QtProcessLauncher launcher("", log, Platform::Posix);
    // --read-input would wait for ever on an open terminal; it must see end of input at once.
    const StartOutcome outcome =
        launcher.Start(FakeTool({"--read-input", "--print-args", "hello"}, true));
    ASSERT_TRUE(outcome.started) << outcome.error.toStdString();
    EXPECT_EQ(outcome.log_path, log);
    const QByteArray header = "> " QLIX_FAKE_TOOL_PATH " --read-input --print-args hello\n";
    const QByteArray expected = header + "--read-input\n--print-args\nhello\n";
    // The whole log is compared: exactly one header, then one line for each argument. Output that
    // came before the header would fail here too.
    ASSERT_TRUE(WaitUntil([&] { return ReadWhole(log) == expected; }))
        << ReadWhole(log).toStdString();
}

#ifdef _WIN32
// Normal with focus for the generator and compile.bat, minimised with focus for temp.bat
// and the game.
TEST_F(LauncherTest, WindowsStartsEachWithItsWindowStyle) {
    QtProcessLauncher launcher("", log);
    for (const auto& [style, shown] : {std::pair{WindowStyle::NormalFocus, "show 1"},
                                       std::pair{WindowStyle::MinimisedFocus, "show 2"}}) {
        QFile::remove(work + QStringLiteral("/window.txt"));
        ProcessRequest request = FakeTool({"--window", "window.txt"});
        request.style = style;
        ASSERT_TRUE(launcher.Start(request).started);
        // Under wine a file just renamed into place may not open at once: wait for its text.
        const QString window_file = work + QStringLiteral("/window.txt");
        EXPECT_TRUE(WaitUntil([&] { return ReadWhole(window_file) == QByteArray(shown); }))
            << ReadWhole(window_file).toStdString();
    }
}

// cmd.exe is the system's, never one that lies in the program's or the current folder.
TEST_F(LauncherTest, WindowsTakesTheCommandInterpreterFromTheSystemFolder) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QLIX_FAKE_TOOL_PATH), work + QStringLiteral("/cmd.exe")));
    QtProcessLauncher launcher("", log);
    ProcessRequest request;
    request.program = QStringLiteral("cmd.exe");
    // There is no blank before the > because echo would write it to the file, and the comparison
    // with "ran" and its line end would fail.
    request.arguments = {QStringLiteral("/c"), QStringLiteral("echo ran> interpreter.txt")};
    request.working_dir = work;
    // The front end makes the program folder current before it starts anything.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    const bool started = launcher.Start(request).started;
    // Restored before the result is asserted, so a failed start does not leave later tests in this
    // folder; Windows also refuses to remove a folder that is current.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    const QString written = work + QStringLiteral("/interpreter.txt");
    EXPECT_TRUE(WaitUntil([&] { return ReadWhole(written) == "ran\r\n"; }))
        << ReadWhole(written).toStdString();
}
#endif

TEST_F(LauncherTest, LogPastItsLimitStartsAfresh) {
    {
        // The inner block closes the file at its end, so all its bytes are on disk before the
        // launcher looks at the size.
        QFile big(log);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte above the limit is the smallest size that counts as past it.
        big.write(QByteArray(kMaxLogBytes + 1, 'x'));
    }
    QtProcessLauncher launcher("", log, Platform::Posix);
    // The program ends with status 3, yet this is a successful start: started tells whether the
    // process came up, not how it ended.
    ASSERT_TRUE(launcher.Start(FakeTool({"--exit", "3"})).started);
    // Had the launcher appended, the log would still begin with the x bytes. There is no polling
    // here, so the header has to be in the file by the time Start returns.
    EXPECT_TRUE(ReadWhole(log).startsWith("> "));
}

// The failure is reported in the outcome, with a text for the player, and not by an exception.
TEST_F(LauncherTest, MissingProgramIsReportedAsNotStarted) {
    QtProcessLauncher launcher("", log, Platform::Posix);
    ProcessRequest request = FakeTool({});
    request.program = root.path() + QStringLiteral("/no such program");
    const StartOutcome outcome = launcher.Start(request);
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.error.isEmpty());
}

TEST_F(LauncherTest, MissingFolderIsReportedAsNotStarted) {
    QtProcessLauncher launcher("", log, Platform::Posix);
    ProcessRequest request = FakeTool({});
    // The program itself exists, so the missing folder is the only thing that can make this start
    // fail.
    request.working_dir = root.path() + QStringLiteral("/gone");
    EXPECT_FALSE(launcher.Start(request).started);
}

}  // namespace
}  // namespace qlix
