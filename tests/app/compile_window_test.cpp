// SPDX-License-Identifier: GPL-3.0-or-later
// The compile in the main window: Stop ends a hanging compile for real, the bar and Stop show
// only while it runs, the profile is chosen and kept, and a restart shows what the last run
// left on disk.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "frontend/app/main_window.h"
#include "frontend/app/main_window_pipeline.h"
#include "player_window.h"
#include "tests/pipeline/level_bytes.h"
#include "tests/pipeline/process_test_support.h"
#include "window_fixture.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>
#else
#include <csignal>
#endif

namespace qlix {

// The platform a window case runs for, by its name in a failure.
void PrintTo(Platform platform, std::ostream* out) {
    *out << (platform == Platform::Windows ? "Windows" : "Linux");
}
namespace {

using testing_support::AnsweringPrompts;
using testing_support::EventsUntil;
using testing_support::LevelBytes;
using testing_support::ReadWhole;
using testing_support::WriteBytes;
using testing_support::WriteExecutable;

// Whether a process of this name runs (Windows), or this process runs and is no zombie
// (Linux).
#ifdef _WIN32
bool ProcessRuns(qint64) { return false; }
// Walks a snapshot of the running processes and compares executable names without regard to case.
// It matches by name alone, so it needs no pid from the tool. A snapshot that can't be taken reads
// as "not running".
bool ProgramRuns(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the structure's size beforehand.
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        found = _wcsicmp(entry.szExeFile, name) == 0;
    }
    CloseHandle(snapshot);
    return found;
}
#else
// Each platform gets a stub for the other's query, so the tests can name both in one conditional
// expression and still build. The windows flag picks the real one.
bool ProgramRuns(const wchar_t*) { return false; }
bool ProcessRuns(qint64 pid) {
    // Signal 0 delivers nothing and only asks whether the pid can be signalled. A zombie still
    // passes this until its parent reaps it, hence the look at its state below.
    if (kill(static_cast<pid_t>(pid), 0) != 0) return false;
    const QByteArray stat = ReadWhole(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program name stands in parentheses and may itself hold blanks or a ')', so the last ')'
    // is the one to search for. In "412 (hlvis) Z 1" it is at index 10, and the state letter is at
    // 12.
    const qsizetype name_end = stat.lastIndexOf(')');
    // Without a ')' to go by, for example when the process went away after the signal check, the
    // answer is "runs"; a polling caller simply asks again.
    return name_end < 0 || stat.mid(name_end + 2, 1) != "Z";
}
#endif

// The added tail sets this level apart from bare LevelBytes(), so comparing whole files tells
// whether the old level was kept or replaced.
QByteArray GoodLevelBytes() { return LevelBytes() + "the good level"; }

// A complete level in the game's maps folder, there before COMPILE.
void PutGoodLevel(Platform platform, const testing_support::PlayerFolders& folders,
                  QString& level) {
    const QString maps =
        JoinPath(platform, JoinPath(platform, folders.game_dir, "valve"), QStringLiteral("maps"));
    // A fatal assertion leaves only this helper, with level not yet set, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(QDir().mkpath(maps));
    level = JoinPath(platform, maps, QStringLiteral("quellix.bsp"));
    WriteBytes(level, GoodLevelBytes());
}

// GENERATE with the timer stopped and no preview opened, until quellix.map is whole.
void GenerateTheMap(const MainWindowControls& c, Platform platform,
                    const testing_support::PlayerFolders& folders) {
    // With the ticks off, events have to carry the step to its end.
    c.tick_timer->stop();
    c.notepad_preview_box->setChecked(false);
    c.generate_button->click();
    ASSERT_TRUE(EventsUntil([&] { return c.generate_button->isEnabled(); }));
    const QString map = JoinPath(platform, folders.files_dir, QStringLiteral("quellix.map"));
    // The button coming back does not prove that the map is fully written, so this waits for the
    // closing brace too. Trimming lets a final line break follow it.
    ASSERT_TRUE(EventsUntil([&] { return ReadWhole(map).trimmed().endsWith('}'); }));
}

// Both platforms are parameters, but a case does its work only on the matching host and is
// reported as skipped on the other.
class CompileWindowStop : public testing::TestWithParam<Platform> {};

// VIS hangs; Stop ends the batch or script and the tool it runs, and the level in the game is
// the one that was there.
TEST_P(CompileWindowStop, EndsAHangingCompileAndKeepsTheLevelInTheGame) {
    if (GetParam() != HostPlatform()) GTEST_SKIP() << "this platform's case runs on it";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(testing_support::MakePlayerFolders(GetParam(), root.path(), folders));
    const bool windows = GetParam() == Platform::Windows;
    QString level;
    ASSERT_NO_FATAL_FAILURE(PutGoodLevel(GetParam(), folders, level));
    const QByteArray good = GoodLevelBytes();
    // The folder the tools work in differs by platform: the tools' own folder on Windows, a
    // compile folder under the files folder on Linux. vis.pid and calls.txt are looked for there.
    const QString compile_dir =
        windows ? folders.tools_dir : folders.files_dir + QStringLiteral("/compile");
    if (windows) {
        WriteBytes(folders.tools_dir + QStringLiteral("\\hang_hlvis"), "");
    } else {
        // The pid is written under another name and then renamed, so the test can't read half a
        // number. The exec keeps the shell's pid for sleep, so vis.pid names the very process that
        // hangs. The 60 seconds bound what is left over if Stop does not end it.
        WriteExecutable(
            folders.tools_dir + "/hlvis",
            "#!/bin/sh\necho $$ > vis.pid.part\nmv vis.pid.part vis.pid\nexec sleep 60\n");
    }

    // Declared before the window and so destroyed after it, because the window is opened with a
    // reference to these prompts.
    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> shown =
        testing_support::OpenPlayersWindow(GetParam(), folders, prompts);
    MainWindow& window = *shown;
    const MainWindowControls& c = window.Controls();
    ASSERT_NO_FATAL_FAILURE(GenerateTheMap(c, GetParam(), folders));

    c.compile_button->click();
    // No events run between the click and these two checks, so the click itself has to show Stop
    // and the bar.
    EXPECT_TRUE(c.stop_compile_button->isVisible());
    EXPECT_TRUE(c.compile_progress_bar->isVisible());
    qint64 vis_pid = 0;
    if (windows) {
        // Stop is pressed only once VIS is really running; earlier, the test would stop a compile
        // that had nothing hanging yet.
        ASSERT_TRUE(EventsUntil([&] { return ProgramRuns(L"hlvis.exe"); }));
    } else {
        ASSERT_TRUE(EventsUntil([&] { return QFile::exists(compile_dir + "/vis.pid"); }));
        vis_pid = ReadWhole(compile_dir + "/vis.pid").trimmed().toLongLong();
        ASSERT_TRUE(ProcessRuns(vis_pid));
        EXPECT_TRUE(EventsUntil([&] {
            return c.compile_progress->text().startsWith("Compiling: hlvis (3 of 4), ");
        })) << c.compile_progress->text().toStdString();
    }

    // Stop's click itself ends the compile: the model says so before any event runs (how fast
    // is pipeline_latency_bench's to measure).
    c.stop_compile_button->click();
    EXPECT_EQ(testing_support::EndOf(window.Model().State().pipeline), CompileEnd::Stopped);
    EXPECT_EQ(ReadWhole(level), good);
    EXPECT_TRUE(
        EventsUntil([&] { return windows ? !ProgramRuns(L"hlvis.exe") : !ProcessRuns(vis_pid); }));
    EXPECT_EQ(c.compile_progress->text(), QStringLiteral("Compile stopped"));
    EXPECT_FALSE(c.stop_compile_button->isVisible());
    EXPECT_FALSE(c.compile_progress_bar->isVisible());
    EXPECT_TRUE(c.compile_button->isEnabled());
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));
    EXPECT_FALSE(QFile::exists(JoinPath(GetParam(), folders.files_dir, kCompileMarkerFile)));
    // Read a second time now that the tool is gone, to catch a level copied in after the first
    // look.
    EXPECT_EQ(ReadWhole(level), good);
    // RAD comes after VIS. Had Stop ended only the tool, the batch or script could have gone on to
    // hlrad, and calls.txt would show it.
    EXPECT_FALSE(ReadWhole(JoinPath(GetParam(), compile_dir, "calls.txt")).contains("hlrad"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// RAD fails. On Linux compile.sh stops there; on Windows the batch goes on and copies the unlit
// level, which the window replaces by the good one. Either way the box names RAD and its error.
TEST_P(CompileWindowStop, AFailingRadKeepsTheGoodLevelAndSaysWhy) {
    if (GetParam() != HostPlatform()) GTEST_SKIP() << "this platform's case runs on it";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(testing_support::MakePlayerFolders(GetParam(), root.path(), folders));
    const bool windows = GetParam() == Platform::Windows;
    QString level;
    ASSERT_NO_FATAL_FAILURE(PutGoodLevel(GetParam(), folders, level));
    const QByteArray good = GoodLevelBytes();
    if (windows) {
        WriteBytes(folders.tools_dir + QStringLiteral("\\fail_hlrad"), "LEAK in hull 0");
    } else {
        WriteExecutable(folders.tools_dir + "/hlrad",
                        "#!/bin/sh\necho 'hlrad v3.4'\necho 'Error: LEAK in hull 0'\nexit 1\n");
    }

    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> shown =
        testing_support::OpenPlayersWindow(GetParam(), folders, prompts);
    MainWindow& window = *shown;
    const MainWindowControls& c = window.Controls();
    ASSERT_NO_FATAL_FAILURE(GenerateTheMap(c, GetParam(), folders));
    c.compile_button->click();
    ASSERT_TRUE(EventsUntil([&] { return c.compile_button->isEnabled(); }));

    EXPECT_EQ(ReadWhole(level), good);
    // The copy of the earlier level set aside for the compile must not stay behind once that level
    // is back in place.
    EXPECT_FALSE(QFile::exists(JoinPath(GetParam(), folders.files_dir, kPreviousLevelFile)));
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString message = prompts.messages[0];
    EXPECT_TRUE(message.startsWith(windows ? "The compile did not make a complete level: "
                                           : "hlrad failed (exit status 1)"))
        << message.toStdString();
    EXPECT_TRUE(message.contains(windows ? "hlrad failed.\n\nError: LEAK in hull 0"
                                         : "\n\nError: LEAK in hull 0"))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith("The level that was in the game before, " + level + ", is kept."))
        << message.toStdString();
    // Nothing new to play; the map waits for another COMPILE.
    EXPECT_TRUE(c.compiled_level_box->text().isEmpty());
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));
}

// The window closes while VIS works (Yes to the question, which says the compile goes on); the
// next window shows that compile running, follows it to its end and offers its level, and
// nothing of it is left behind.
TEST_P(CompileWindowStop, ANewWindowFollowsTheCompileTheClosedOneLeftRunning) {
    if (GetParam() != HostPlatform()) GTEST_SKIP() << "this platform's case runs on it";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(testing_support::MakePlayerFolders(GetParam(), root.path(), folders));
    const bool windows = GetParam() == Platform::Windows;
    QString level;
    ASSERT_NO_FATAL_FAILURE(PutGoodLevel(GetParam(), folders, level));
    // VIS works for as long as this file exists, so the test decides when the compile may finish
    // instead of relying on a time.
    const QString hang = windows ? folders.tools_dir + QStringLiteral("\\hang_hlvis")
                                 : root.path() + QStringLiteral("/hang");
    WriteBytes(hang, "");
    const QString vis_began = root.path() + QStringLiteral("/vis_began");
    if (!windows) {
        // The script reports that it began, waits for the hang file to go, then appends VIS to the
        // level. The empty for loop leaves the last argument in base: called with "-fast quellix",
        // it writes to quellix.bsp.
        WriteExecutable(folders.tools_dir + "/hlvis",
                        "#!/bin/sh\ntouch '" + vis_began.toLocal8Bit() + "'\nwhile [ -f '" +
                            hang.toLocal8Bit() +
                            "' ]; do sleep 0.05; done\nfor base; do :; done\nprintf 'VIS' >> "
                            "\"$base.bsp\"\n");
    }
    const QString previous = JoinPath(GetParam(), folders.files_dir, kPreviousLevelFile);

    {
        // The block destroys the first window and its prompts before the next window opens, so the
        // two never share the folder.
        AnsweringPrompts prompts;
        const std::unique_ptr<MainWindow> first =
            testing_support::OpenPlayersWindow(GetParam(), folders, prompts);
        const MainWindowControls& c = first->Controls();
        ASSERT_NO_FATAL_FAILURE(GenerateTheMap(c, GetParam(), folders));
        c.compile_button->click();
        ASSERT_TRUE(EventsUntil(
            [&] { return windows ? ProgramRuns(L"hlvis.exe") : QFile::exists(vis_began); }));
        EXPECT_TRUE(first->close());
        EXPECT_EQ(prompts.questions, QStringList{kExitCompileGoesOn});
        EXPECT_TRUE(QFile::exists(previous));
    }

    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> next =
        testing_support::OpenPlayersWindow(GetParam(), folders, prompts);
    const MainWindowControls& c = next->Controls();
    // Checked before any further events are run: opening the window must by itself find the
    // compile still going.
    EXPECT_TRUE(CompileRunning(next->Model().State().pipeline));
    EXPECT_FALSE(c.compile_button->isEnabled());
    EXPECT_TRUE(c.stop_compile_button->isVisible());
    EXPECT_TRUE(c.compile_progress->text().startsWith("Compiling"))
        << c.compile_progress->text().toStdString();
    // VIS is released only after the running state has been checked, so a quick compile can't
    // finish before those checks.
    QFile::remove(hang);
    ASSERT_TRUE(EventsUntil([&] { return c.compile_button->isEnabled(); }));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    EXPECT_EQ(c.compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    // Differing from the good level shows that the finished compile really put its own level in
    // the game.
    EXPECT_NE(ReadWhole(level), GoodLevelBytes());
    EXPECT_FALSE(QFile::exists(previous));
    EXPECT_FALSE(QFile::exists(JoinPath(GetParam(), folders.files_dir, kCompileMarkerFile)));
    EXPECT_FALSE(QFile::exists(
        JoinPath(GetParam(), folders.files_dir, QStringLiteral("compile_running.txt"))));
}

INSTANTIATE_TEST_SUITE_P(Platforms, CompileWindowStop,
                         testing::Values(Platform::Posix, Platform::Windows),
                         [](const testing::TestParamInfo<Platform>& param_info) {
                             // The suffix makes the cases show up as Linux and Windows instead of
                             // by index; Platform::Posix goes by Linux.
                             return std::string(param_info.param == Platform::Windows ? "Windows"
                                                                                      : "Linux");
                         });

// Cases that run on either platform. The fixture's launcher records the requests, which lets a
// test check what Play would start.
class CompileWindowTest : public testing_support::WindowInItsFolder {
protected:
    // In these cases the game's valve folder lies directly in the files folder.
    QString Maps() const {
        return JoinPath(testing_support::kPlatform,
                        JoinPath(testing_support::kPlatform, files_dir, "valve"), "maps");
    }
    // Destroys the old window first, then opens another on the same folders, prompts and launcher,
    // so what it shows comes from disk while recorded messages and requests carry over. The
    // fixture's window is null until the caller stores the result, and references to the old
    // controls are dead.
    std::unique_ptr<MainWindow> Restart() {
        window.reset();
        MainWindowEnvironment environment;
        environment.files_dir = files_dir;
        environment.home_dir = root.filePath(QStringLiteral("home"));
        environment.platform = testing_support::kPlatform;
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts;
        environment.launcher = &launcher;
        auto started = std::make_unique<MainWindow>(environment);
        started->Load();
        started->show();
        return started;
    }
};

TEST_F(CompileWindowTest, ARestartShowsTheWaitingMapAndItsLevelSoPlayStartsIt) {
    WriteBytes(File("map_prev.txt"), testing_support::PreviewBytes("quellix.map"));
    WriteBytes(File("quellix.map"), testing_support::CompleteMapBytes());
    ASSERT_TRUE(QDir().mkpath(Maps()));
    // Keeps the two file times apart, so that the level is clearly newer than the map it belongs
    // to.
    QThread::msleep(20);
    WriteBytes(JoinPath(testing_support::kPlatform, Maps(), "quellix.bsp"), LevelBytes());
    window = Restart();
    const MainWindowControls& c = window->Controls();
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));
    EXPECT_EQ(c.compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    c.play_button->click();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(launcher.requests.empty());
    EXPECT_EQ(launcher.requests.back().arguments, QStringList({"-console", "+map", "quellix"}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

TEST_F(CompileWindowTest, TheProfileChosenIsKeptBesideConfigTxtAndUsedByCompile) {
    QComboBox* profile = Controls().compile_profile_box;
    EXPECT_EQ(profile->currentText(), QStringLiteral("Normal"));
    profile->setCurrentIndex(profile->findText(QStringLiteral("Quick")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to stand for that choice.
    emit profile->activated(profile->currentIndex());
    EXPECT_EQ(ReadWhole(File("compile_profile.txt")), "Quick\r\n");
    window = Restart();
    // The box is fetched anew, since profile points into the window that Restart destroyed.
    EXPECT_EQ(window->Controls().compile_profile_box->currentText(), QStringLiteral("Quick"));
    // Puts a map in the state directly, so COMPILE has something to work on without a GENERATE
    // run.
    Arrange(
        [](FrontEndState& state) { state.pipeline.generated_map = QStringLiteral("quellix.map"); });
    window->Controls().compile_button->click();
    const QByteArray script =
        ReadWhole(File(testing_support::kWindows ? "compile.bat" : "compile.sh"));
    // The script must carry the Quick options, which shows that the restored profile reaches the
    // compile and not just the box.
    EXPECT_TRUE(
        script.contains(testing_support::PlannedOptions(3, CompileProfile::Quick).toLocal8Bit()))
        << script.toStdString();
}

}  // namespace
}  // namespace qlix
