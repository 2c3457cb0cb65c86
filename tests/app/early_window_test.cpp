// SPDX-License-Identifier: GPL-3.0-or-later
// The main window answers when a step ends, not on its next tick: the tick timer is stopped here,
// so only the file watcher and the process ends can tell the window. With the real process start,
// stand-in tools and the real generator, the status bar names the running tool and a failed compile
// quotes the tool's last lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>

#include "frontend/app/log_window.h"
#include "frontend/app/main_window.h"
#include "frontend/app/main_window_pipeline.h"
#include "frontend/app/prompts.h"
#include "frontend/core/window_placement.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "frontend/pipeline/step_watcher.h"
#include "pipeline_test_programs.h"
#include "player_window.h"
#include "test_paths.h"
#include "tests/pipeline/pipeline_fakes.h"
#include "tests/pipeline/process_test_support.h"
#include "tests/pipeline/stand_ins.h"
#include "tests/pipeline/windows_stand_ins.h"
#include "window_fixture.h"

namespace qlix {
namespace {

using testing_support::AnsweringPrompts;
using testing_support::CompleteMapBytes;
using testing_support::EventsUntil;
using testing_support::FakeLauncher;
using testing_support::kPlatform;
using testing_support::kWindows;
using testing_support::PreviewBytes;
using testing_support::ReadWhole;
using testing_support::WriteBytes;
using testing_support::WriteExecutable;

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Where the window was put: on the screen, and where PlaceBeside puts it for this screen
// (the offscreen screen is small; PlaceBeside's own tests show the larger ones).
void ExpectBeside(const MainWindow& main, const QWidget& opened, const std::vector<QRect>& others) {
    const QRect screen = main.screen()->availableGeometry();
    const QRect placed = opened.frameGeometry();
    EXPECT_TRUE(screen.contains(placed)) << Describe(placed) << " on " << Describe(screen);
    EXPECT_EQ(placed.topLeft(), PlaceBeside(main.frameGeometry(), main.PipelineButtonsArea(),
                                            placed.size(), screen, others))
        << Describe(placed) << " main " << Describe(main.frameGeometry());
}

// GENERATE with the timer stopped and no preview opened: the window offers quellix.map, and
// the map at map_path is whole.
void GenerateWithoutTicks(MainWindow& window, const QString& map_path) {
    const MainWindowControls& c = window.Controls();
    c.tick_timer->stop();
    c.notepad_preview_box->setChecked(false);
    c.generate_button->click();
    ASSERT_TRUE(EventsUntil([&] { return c.generate_button->isEnabled(); }));
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));
    ASSERT_TRUE(EventsUntil([&] { return ReadWhole(map_path).trimmed().endsWith('}'); }));
}

class EarlyWindowTest : public testing_support::WindowInItsFolder {
protected:
    void SetUp() override {
        WindowInItsFolder::SetUp();
        if (HasFatalFailure()) return;
        window->activateWindow();
        // Only events can end a step now.
        window->Controls().tick_timer->stop();
    }
};

TEST_F(EarlyWindowTest, PreviewAppearingShowsTheNameAndThePictureBesideTheWindow) {
    Controls().notepad_preview_box->setChecked(false);
    Controls().generate_button->click();
    ASSERT_FALSE(Controls().generate_button->isEnabled());
    WriteBytes(File("gen5.map"), CompleteMapBytes());
    WriteBytes(File("map_prev.txt"), PreviewBytes("gen5.map"));
    ASSERT_TRUE(EventsUntil([&] { return Controls().generate_button->isEnabled(); }));
    EXPECT_EQ(Controls().generated_map_box->text(), QStringLiteral("gen5.map"));
    auto* picture = window->findChild<LevelPictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    // Opened without taking the keyboard from the main window, beside it on the screen.
    EXPECT_TRUE(picture->testAttribute(Qt::WA_ShowWithoutActivating));
    ExpectBeside(*window, *picture, {});
    EXPECT_EQ(window->Pipeline().State().temp_script_ticks, 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(EarlyWindowTest, MarkerGoneShowsTheCompiledNameWithoutWaitingForTheFifthTick) {
    Arrange([](FrontEndState& state) { state.pipeline.generated_map = "quellix.map"; });
    Controls().compile_button->click();
    ASSERT_FALSE(Controls().compile_button->isEnabled());
    EXPECT_TRUE(Controls().compile_progress->text().startsWith("Compiling"));
    WriteBytes(CompileFile("quellix.bsp"), testing_support::LevelBytes());
    ASSERT_TRUE(QDir().mkpath(File("valve/maps")));
    WriteBytes(File("valve/maps/quellix.bsp"), testing_support::LevelBytes());
    ASSERT_TRUE(QFile::remove(File("batch.tmp")));
    ASSERT_TRUE(EventsUntil([&] { return Controls().compile_button->isEnabled(); }));
    EXPECT_EQ(Controls().compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    EXPECT_EQ(testing_support::DelayTicks(window->Pipeline().State()), 0);
    EXPECT_TRUE(Controls().compile_progress->text().startsWith("Compiled quellix.bsp after 0:"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(EarlyWindowTest, LogWindowOpensBesideTheMainWindowAndPictureToo) {
    launcher.log_path = File("quellix.log");
    WriteBytes(File("quellix.log"), "> qlix_gen 0 quellix.map\n");
    Controls().notepad_preview_box->setChecked(false);
    Controls().generate_button->click();
    auto* log = window->findChild<LogWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(log, nullptr);
    WriteBytes(File("gen5.map"), CompleteMapBytes());
    WriteBytes(File("map_prev.txt"), PreviewBytes("gen5.map"));
    ASSERT_TRUE(EventsUntil([&] { return Controls().generate_button->isEnabled(); }));
    auto* picture = window->findChild<LevelPictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(picture, nullptr);
    ExpectBeside(*window, *log, {});
    ExpectBeside(*window, *picture, {log->frameGeometry()});
}

// The watcher says "look" for a file coming and going in the folder, for map_prev.txt being
// written, and for a started process ending.
TEST(StepWatcherTest, LooksWhenFilesComeAndGoAndWhenAProcessEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int looks = 0;
    StepWatcher watcher(dir.path(), [&] { ++looks; });
    const QString preview = dir.filePath("map_prev.txt");

    WriteBytes(preview, "gen1.map\r\n");
    ASSERT_TRUE(EventsUntil([&] { return looks > 0; }));
    // Written again after it was first seen.
    QCoreApplication::processEvents();
    looks = 0;
    {
        QFile file(preview);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("seed: 1\r\n");
    }
    ASSERT_TRUE(EventsUntil([&] { return looks > 0; }));

    WriteBytes(dir.filePath("batch.tmp"), "");
    QCoreApplication::processEvents();
    looks = 0;
    ASSERT_TRUE(QFile::remove(dir.filePath("batch.tmp")));
    ASSERT_TRUE(EventsUntil([&] { return looks > 0; }));

#ifdef __linux__
    // A process that waits for a file outside the watched folder, so only its end can tell.
    QTemporaryDir other;
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached(
        "/bin/sh", {"-c", "while [ ! -f \"$1\" ]; do sleep 0.01; done", "sh", other.filePath("go")},
        QString(), &pid));
    watcher.WatchProcess(pid);
    QCoreApplication::processEvents();
    looks = 0;
    WriteBytes(other.filePath("go"), "");
    ASSERT_TRUE(EventsUntil([&] { return looks > 0; }));
    // A process already gone is looked at once.
    looks = 0;
    watcher.WatchProcess(pid);
    ASSERT_TRUE(EventsUntil([&] { return looks > 0; }));
#endif
}

// The whole way with real processes: the real generator, stand-in tools of which hlvis takes
// a moment and hlrad fails with a leak, and the real process start (its output in the log).
TEST(EarlyWindowEndToEnd, StepsEndWithoutTicksAndTheStatusBarFollowsTheTools) {
    if (kWindows) {
        GTEST_SKIP()
            << "shell-script stand-ins and the compile's output in the log are Linux; "
               "EarlyWindowEndToEnd.WindowsStepsEndWithoutTicksAndTheStatusBarCountsTheTime";
    }
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(
        testing_support::MakePlayerFolders(Platform::Posix, root.path(), folders));
    const QString& files_dir = folders.files_dir;
    const QString& game_dir = folders.game_dir;
    const QString& tools_dir = folders.tools_dir;
    // hlvis waits until the test has seen it named, then the light tool fails.
    WriteExecutable(tools_dir + "/hlvis",
                    "#!/bin/sh\necho hlvis running\n"
                    "while [ ! -f go.txt ]; do sleep 0.02; done\n");
    WriteExecutable(tools_dir + "/hlrad",
                    "#!/bin/sh\necho 'hlrad v3.4'\necho 'Error: LEAK in hull 0' >&2\n"
                    "rm -f \"$3.bsp\"\nexit 1\n");

    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> shown =
        testing_support::OpenPlayersWindow(Platform::Posix, folders, prompts);
    MainWindow& window = *shown;
    const MainWindowControls& c = window.Controls();
    ASSERT_NO_FATAL_FAILURE(GenerateWithoutTicks(window, files_dir + "/quellix.map"));

    c.compile_button->click();
    ASSERT_TRUE(EventsUntil([&] {
        return c.compile_progress->text().startsWith("Compiling: hlvis (3 of 4), ");
    })) << c.compile_progress->text().toStdString();
    WriteBytes(files_dir + "/compile/go.txt", "");
    ASSERT_TRUE(EventsUntil([&] { return c.compile_button->isEnabled(); }));
    EXPECT_TRUE(c.compiled_level_box->text().isEmpty());
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));  // offered again
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0],
              "hlrad failed (exit status 1), so the compile stopped.\n\nError: LEAK in hull 0");
    // Nothing reached the game.
    EXPECT_FALSE(QFile::exists(game_dir + "/valve/maps/quellix.bsp"));
    EXPECT_TRUE(c.compile_progress->text().startsWith("No level: hlrad failed after 0:"))
        << c.compile_progress->text().toStdString();
    EXPECT_EQ(testing_support::DelayTicks(window.Pipeline().State()), 0);
}

#ifdef _WIN32
// The same on Windows: the real generator, compile.bat run by cmd.exe with stand-in tools, in
// folders with blanks: a compile that makes no level, then one that does. The compile's output
// is its console's, so the status bar counts the time only; the files coming and going end the
// steps.
TEST(EarlyWindowEndToEnd, WindowsStepsEndWithoutTicksAndTheStatusBarCountsTheTime) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(
        testing_support::MakePlayerFolders(Platform::Windows, root.path(), folders));
    const QString& files_dir = folders.files_dir;
    const QString& game_dir = folders.game_dir;
    const QString& tools_dir = folders.tools_dir;

    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> shown =
        testing_support::OpenPlayersWindow(Platform::Windows, folders, prompts);
    MainWindow& window = *shown;
    const MainWindowControls& c = window.Controls();
    ASSERT_NO_FATAL_FAILURE(GenerateWithoutTicks(window, files_dir + "\\quellix.map"));

    // A BSP tool that fails makes no level: the message quotes its error file.
    const QString bsp_failure = tools_dir + "\\fail_hlbsp";
    WriteBytes(bsp_failure, "LEAK in hull 0");
    c.compile_button->click();
    // No tool has written its log yet.
    EXPECT_TRUE(c.compile_progress->text().startsWith("Compiling: starting, 0:"))
        << c.compile_progress->text().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return c.compile_button->isEnabled(); }));
    EXPECT_TRUE(c.compiled_level_box->text().isEmpty());
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("quellix.map"));  // offered again
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("hlbsp failed.\n\nError: LEAK in hull 0"))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(c.compile_progress->text().startsWith("No level: hlbsp failed after 0:"))
        << c.compile_progress->text().toStdString();
    prompts.messages.clear();

    ASSERT_TRUE(QFile::remove(bsp_failure));
    c.compile_button->click();
    EXPECT_TRUE(c.compile_progress->text().startsWith("Compiling: starting, 0:"))
        << c.compile_progress->text().toStdString();
    ASSERT_TRUE(EventsUntil([&] { return c.compile_button->isEnabled(); }));
    EXPECT_EQ(c.compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(testing_support::AfterTheLevel(ReadWhole(game_dir + "\\valve\\maps\\quellix.bsp"))
                    .startsWith("compiled"));
    EXPECT_TRUE(ReadWhole(tools_dir + "\\calls.txt")
                    .endsWith("|hlrad " +
                              testing_support::PlannedArguments(3, "quellix").toLocal8Bit() +
                              "\n"));
    EXPECT_TRUE(c.compile_progress->text().startsWith("Compiled quellix.bsp after 0:"))
        << c.compile_progress->text().toStdString();
    EXPECT_EQ(testing_support::DelayTicks(window.Pipeline().State()), 0);
    EXPECT_EQ(window.Pipeline().State().temp_script_ticks, 0);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}
#endif

}  // namespace
}  // namespace qlix
