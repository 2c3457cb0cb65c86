// SPDX-License-Identifier: GPL-3.0-or-later
// The pipeline wired into the main window: its buttons, the tick timer, the status boxes, the level
// picture and the log window, over a real program folder with process start faked.
#include "frontend/app/main_window_pipeline.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "frontend/app/levels_window.h"
#include "frontend/app/log_window.h"
#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/core/level_library.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "frontend/pipeline/level_keeping.h"
#include "pipeline_test_programs.h"
#include "player_window.h"
#include "test_paths.h"
#include "tests/pipeline/pipeline_fakes.h"
#include "tests/pipeline/process_test_support.h"
#include "tests/pipeline/stand_ins.h"
#include "tests/pipeline/windows_stand_ins.h"
#include "tests/support/case_names.h"
#include "window_fixture.h"

namespace qlix {
namespace {

using testing_support::AnsweringPrompts;
using testing_support::CompleteMapBytes;
using testing_support::FakeLauncher;
using testing_support::kPlatform;
using testing_support::kWindows;
using testing_support::PreviewBytes;
using testing_support::ReadWhole;
using testing_support::WaitForFile;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

// Drives the main window in two ways. One set of tests works over a temporary program folder with
// process start faked: a test presses a button or arranges the model, writes or removes the files
// a real program would have touched, calls the tick handler, and then checks the boxes, the
// recorded launches and the collected messages. The window learns of progress through those files,
// so a tick finds only what the test has put there. The parameterized tests at the end start real
// programs instead, and so have to wait for each step rather than count ticks.
class PipelineWindowTest : public testing_support::WindowInItsFolder {
protected:
    // An ASSERT that fails in the base SetUp returns from that function only, so the failure is
    // asked for here; going on could use a window that was never made. The last check makes sure
    // loading raised no message, since later tests compare the whole message list.
    void SetUp() override {
        WindowInItsFolder::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    }

    QString GameFile() const { return kWindows ? WindowsGameProgram(files_dir) : File("hl_linux"); }
    // Calls the timer's handler directly, so a test decides exactly how many ticks have passed and
    // never waits on the clock.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) window->TimerTicked();
    }
    // An empty name matches any object name, so the type alone finds the window among the direct
    // children. The result is null until a picture has been opened, and several tests rely on that
    // to show that none was.
    LevelPictureWindow* Picture() const {
        return window->findChild<LevelPictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(PipelineWindowTest, GenerateThenTheTickThatFindsThePreview) {
    // The name is trimmed and cut at its first inner blank: " my map " becomes "my" in the box,
    // "my" on the last line of dofile.txt and "my.map" in the generator's arguments.
    Controls().map_name_box->setText(QStringLiteral(" my map "));
    Controls().generate_button->click();

    EXPECT_EQ(Controls().map_name_box->text(), QStringLiteral("my"));
    EXPECT_FALSE(Controls().generate_button->isEnabled());
    EXPECT_TRUE(Controls().generated_map_box->text().isEmpty());
    // The name ends the file with no line break after it, so endsWith also proves that nothing
    // follows.
    EXPECT_TRUE(ReadWhole(File("dofile.txt")).endsWith("\r\nmy"));
    // An ASSERT, because the next lines index the list; a failed EXPECT would go on and read past
    // its end.
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, File(kWindows ? "qlix_gen.exe" : "qlix_gen"));
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({"0", "my.map"}));

    Ticks(3);  // the generator has not written its preview yet
    EXPECT_FALSE(Controls().generate_button->isEnabled());

    // The preview is written before the level it names, to show that a preview alone does not
    // finish the generate step. Only when my.map is there with its blocks closed does a tick fill
    // the box and free the button.
    WriteBytes(File("map_prev.txt"), PreviewBytes("my.map"));
    Ticks(1);  // the level it names is not there yet
    EXPECT_FALSE(Controls().generate_button->isEnabled());
    WriteBytes(File("my.map"), CompleteMapBytes());
    Ticks(1);
    EXPECT_EQ(Controls().generated_map_box->text(), QStringLiteral("my.map"));
    EXPECT_TRUE(Controls().generate_button->isEnabled());
    // "In Notepad" is ticked: the preview opens through temp.bat (temp.sh), and its picture is
    // shown.
    if (kWindows) {
        EXPECT_EQ(ReadWhole(File("temp.bat")), "@echo off\r\nstart map_prev.txt");
    } else {
        // A desktop's text viewer gets the preview in UTF-8.
        EXPECT_EQ(ReadWhole(File("temp.sh")), "#!/bin/sh\nxdg-open 'map_prev_utf8.txt'\n");
        // The expected text is made from map_prev.txt by ReadablePreview, so this checks that the
        // copy is that function's result, not that the conversion itself is right.
        EXPECT_EQ(ReadWhole(File("map_prev_utf8.txt")),
                  ReadablePreview(ReadWhole(File("map_prev.txt"))));
    }
    // Request 0 was the generator; request 1 is the script that opens the preview, run through the
    // command interpreter's /c on Windows and handed over by its full path elsewhere.
    ASSERT_EQ(launcher.requests.size(), 2u);
    EXPECT_EQ(launcher.requests[1].arguments,
              kWindows ? QStringList({"/c", "temp.bat"}) : QStringList({File("temp.sh")}));
    ASSERT_NE(Picture(), nullptr);
    EXPECT_TRUE(Picture()->isVisible());
    EXPECT_EQ(Picture()->Picture().map_name, QStringLiteral("my.map"));
    // The script is only a means to open the preview: two ticks later it must be gone from the
    // program folder.
    Ticks(2);
    EXPECT_FALSE(QFile::exists(File(kWindows ? "temp.bat" : "temp.sh")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// After GENERATE the new level's seed is on the status bar and its code in the File menu.
TEST_F(PipelineWindowTest, TheGeneratedLevelsSeedShowsAndItsCodeIsCopied) {
    const QAction* copy = window->findChild<QAction*>(object_names::kCopyGeneratedCodeCommand);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isEnabled());
    // With the box unticked no script is written to open the preview, which keeps this test to the
    // seed and the code.
    Controls().notepad_preview_box->setChecked(false);
    Controls().generate_button->click();
    WriteBytes(File("map_prev.txt"), PreviewBytes("quellix.map"));
    WriteBytes(File("quellix.map"), CompleteMapBytes());
    // One tick is enough here because the preview and the complete level are both in place before
    // it.
    Ticks(1);
    ASSERT_EQ(Controls().generated_map_box->text(), QStringLiteral("quellix.map"));
    // The 5 comes from the test's own files: PreviewBytes writes "seed: 5" and CompleteMapBytes
    // carries "Seed: 5" in its chapter title.
    EXPECT_EQ(Controls().generated_level_line->text(), QStringLiteral("Seed 5"));
    // The code is read from the model and only its "QLX1-" prefix is pinned, so the clipboard
    // check below compares against whatever code the window really holds.
    const QString code = window->Model().State().pipeline.generated_code;
    EXPECT_TRUE(code.startsWith(QStringLiteral("QLX1-")));
    ASSERT_TRUE(copy->isEnabled());
    window->CopyGeneratedLevelCode();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), code);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Play in the Levels window: the kept level goes into the game under its name and the game
// starts on it, the window closing as PLAY! closes it.
TEST_F(PipelineWindowTest, PlayInTheLevelsWindowStartsTheGameOnTheKeptLevel) {
    WriteBytes(File("kept.bsp"), testing_support::LevelBytes());
    WriteBytes(File("kept_prev.txt"), PreviewBytes("castle.map"));
    // The two files written above are the sources; the name "castle" is what the level must later
    // have in the game, whatever the source file is called.
    const auto kept = KeepLevel(
        LevelsDir(files_dir),
        {File("kept.bsp"), File("kept_prev.txt"), QStringLiteral("castle"), SettingsTexts{},
         LevelSeed{std::uint32_t{5}}, CompileProfile::Normal, QDateTime::currentDateTimeUtc()});
    // KeepLevel returns a variant. This has to hold before std::get below, which throws when
    // another alternative is held.
    ASSERT_TRUE(std::holds_alternative<KeptLevel>(kept));
    LevelsWindow& levels = window->ShowLevels();
    // The signal is emitted by hand with the kept level's folder, so the test covers what the main
    // window does with the request, not the button that sends it.
    emit levels.PlayRequested(std::get<KeptLevel>(kept).folder);
    // kept.bsp must arrive as castle.bsp with its bytes unchanged. The test makes no valve/maps
    // folder itself, so playing has to cope with its absence.
    EXPECT_EQ(ReadWhole(File("valve/maps/castle.bsp")), testing_support::LevelBytes());
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].arguments, GameArguments(QStringLiteral("castle")));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// A preview still being written shows no name and no picture; the whole one shows both.
TEST_F(PipelineWindowTest, APreviewHalfWrittenIsNotShownUntilItIsWhole) {
    Controls().notepad_preview_box->setChecked(false);
    Controls().generate_button->click();
    WriteBytes(File("quellix.map"), CompleteMapBytes());
    // Name and seed are there but none of the 64 rows. As the level is already complete, the
    // missing rows are the only thing that can hold the tick back.
    WriteBytes(File("map_prev.txt"), "quellix.map\r\nseed: 5\r\n");
    Ticks(1);
    EXPECT_EQ(Picture(), nullptr);
    EXPECT_TRUE(Controls().generated_map_box->text().isEmpty());
    WriteBytes(File("map_prev.txt"), PreviewBytes("quellix.map"));
    Ticks(1);
    ASSERT_NE(Picture(), nullptr);
    EXPECT_TRUE(Picture()->Picture().problems.isEmpty());
    EXPECT_EQ(Controls().generated_map_box->text(), QStringLiteral("quellix.map"));
}

TEST_F(PipelineWindowTest, CompileIsReportedUnderPlayOnTheFifthTick) {
    // Puts a generated map straight into the model, so the test can start at COMPILE without going
    // through GENERATE.
    Arrange([](FrontEndState& state) { state.pipeline.generated_map = "quellix.map"; });
    Controls().compile_button->click();
    EXPECT_FALSE(Controls().compile_button->isEnabled());
    // The map leaves the queue when its compile starts; from then on the model answers for it as
    // the level being compiled, quellix.map having become quellix.bsp.
    EXPECT_TRUE(Controls().generated_map_box->text().isEmpty());
    EXPECT_EQ(CompilingLevel(window->Model().State().pipeline), QStringLiteral("quellix.bsp"));
    // batch.tmp marks a running compile. As no script really runs here, the test removes the
    // marker itself further down to play the script's end.
    EXPECT_TRUE(QFile::exists(File("batch.tmp")));
    if (kWindows) {
        EXPECT_TRUE(ReadWhole(File("compile.bat")).startsWith("@echo off\r\n"));
    } else {
        EXPECT_TRUE(ReadWhole(File("compile.sh")).startsWith("#!/bin/sh\n"));
    }
    EXPECT_EQ(ReadWhole(CompileFile("quellix.rad")), "LITEPANEL1      240 250 220 4000");

    // The script's work: the level in its work folder and in the game (the program folder
    // here), then the marker goes.
    WriteBytes(CompileFile("quellix.bsp"), testing_support::LevelBytes());
    ASSERT_TRUE(QDir().mkpath(File("valve/maps")));
    WriteBytes(File("valve/maps/quellix.bsp"), testing_support::LevelBytes());
    ASSERT_TRUE(QFile::remove(File("batch.tmp")));
    // No tick has run since the compile began, so the count starts at zero: after four ticks the
    // box is still empty although the level is ready, and the fifth reports it.
    Ticks(4);
    EXPECT_TRUE(Controls().compiled_level_box->text().isEmpty());
    Ticks(1);
    EXPECT_EQ(Controls().compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(CompilingLevel(window->Model().State().pipeline).isEmpty());
    EXPECT_TRUE(Controls().compile_button->isEnabled());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(PipelineWindowTest, CompileThatMadeNoLevelSaysSoAndOffersTheMapAgain) {
    Arrange([](FrontEndState& state) { state.pipeline.generated_map = "quellix.map"; });
    Controls().compile_button->click();
    // The marker goes but no quellix.bsp was written, which is how a failed compile looks to the
    // window.
    ASSERT_TRUE(QFile::remove(File("batch.tmp")));
    Ticks(5);
    EXPECT_EQ(prompts.messages,
              QStringList({"The compile did not make " + File("valve/maps/quellix.bsp") +
                           ". hlcsg or hlbsp failed."}));
    EXPECT_TRUE(Controls().compiled_level_box->text().isEmpty());
    // The map is back in the queue, so the player can press COMPILE again without generating anew.
    EXPECT_EQ(Controls().generated_map_box->text(), QStringLiteral("quellix.map"));
    EXPECT_TRUE(Controls().compile_button->isEnabled());
}

TEST_F(PipelineWindowTest, CompileBeforeThePreviewArrivesGivesTheGenerateMessage) {
    // No preview is written and no tick runs, so the queue is still empty when COMPILE is pressed.
    // No compile starts, and its button stays usable.
    Controls().generate_button->click();
    Controls().compile_button->click();
    EXPECT_EQ(prompts.messages,
              QStringList({"No map in queue, please GENERATE a map and try again."}));
    EXPECT_TRUE(Controls().compile_button->isEnabled());
}

TEST_F(PipelineWindowTest, PlayClosesTheWindowAfterWritingConfigAndDoFile) {
    // Removed first, so that finding the file again at the end proves PLAY! wrote it.
    ASSERT_TRUE(QFile::remove(File("dofile.txt")));
    OfferCompiledLevel("quellix");
    Controls().play_button->click();

    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, GameFile());
    // The level is offered as quellix.bsp but passed to the game without its extension.
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({"-console", "+map", "quellix"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(prompts.questions.isEmpty());  // no map waits, no compile runs
    // The two lines are the game folder and the tools folder. The fixture puts both in the program
    // folder, hence the same path twice, with no line break after the second.
    EXPECT_EQ(ReadWhole(File("config.txt")), (files_dir + "\r\n" + files_dir).toLocal8Bit());
    EXPECT_TRUE(ReadWhole(File("dofile.txt")).startsWith("// Quellix DoFile"));
}

TEST_F(PipelineWindowTest, GameThatCannotStartKeepsTheWindowOpen) {
    // Set before the click, so the start itself fails. The window must then stay open with the
    // level still offered, ready for another try.
    launcher.fail = true;
    OfferCompiledLevel("quellix");
    Controls().play_button->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Controls().compiled_level_box->text(), QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(Controls().play_button->isEnabled());
    ASSERT_EQ(prompts.messages.size(), 1);
    // Only the start of the message is pinned; what follows the program's name is left open.
    EXPECT_TRUE(prompts.messages[0].startsWith("Could not start " + GameFile() + "."));
}

TEST_F(PipelineWindowTest, ViewMenuShowsTheLastPreview) {
    QAction* item = window->findChild<QAction*>(QStringLiteral("mnuLevelPicture"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(prompts.messages,
              QStringList({"No preview yet, please GENERATE a map and try again."}));
    EXPECT_EQ(Picture(), nullptr);

    // Only the preview is written, not gen5.map: the View menu shows a preview without its level,
    // where the tick after GENERATE waits for both.
    WriteBytes(File("map_prev.txt"), PreviewBytes("gen5.map"));
    item->trigger();
    ASSERT_NE(Picture(), nullptr);
    EXPECT_TRUE(Picture()->isVisible());
    EXPECT_EQ(Picture()->Picture().map_name, QStringLiteral("gen5.map"));
}

TEST_F(PipelineWindowTest, OutputWithoutConsoleShowsInTheLogWindow) {
    // The path must be set before GENERATE is clicked, since the log window is opened as part of
    // that start.
    launcher.log_path = File("quellix.log");
    WriteBytes(File("quellix.log"), "> qlix_gen 0 quellix.map\n\xdb\xdb\n");
    Controls().generate_button->click();
    auto* log = window->findChild<LogWindow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    // Each \xdb byte of the program's output is shown as a full block, so the two in the file come
    // out as two such signs.
    EXPECT_EQ(log->Text(), QString::fromUtf8("> qlix_gen 0 quellix.map\n██\n"));

    QFile file(File("quellix.log"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Press any key to continue . . . \r\n");
    // Closing writes out what QFile still buffers; without it Poll could find nothing new in the
    // file.
    file.close();
    log->Poll();
    // The appended line ends in CR LF in the file and in a plain line feed in the window.
    EXPECT_TRUE(log->Text().endsWith("Press any key to continue . . . \n"));
}

// The window as the player drives it, with the real process start, the real generator and
// stand-ins for the compile tools and the game, on each platform as its players have it:
// compile.sh under /bin/sh with its output in the log window on Linux, compile.bat run by
// cmd.exe on Windows.
struct EndToEndCase {
    const char* name;
    Platform platform;
    // Where the tools compile, and how the stand-in light tool records its call there (before
    // the arguments the compile's plan gives it).
    const char* compile_folder;  // below the program folder; empty: the tools folder
    const char* light_call;
    // GoogleTest finds this by argument lookup and prints a case by its name instead of its raw
    // bytes.
    friend std::ostream& operator<<(std::ostream& out, const EndToEndCase& c) {
        return out << c.name;
    }
};

// Needs no shared set-up: each test builds its own folders and window, as the fixture above would
// put a fake launcher in place of the real one.
class WindowEndToEnd : public testing::TestWithParam<EndToEndCase> {};

TEST_P(WindowEndToEnd, GenerateCompileAndPlayThroughTheButtons) {
    const EndToEndCase& e2e = GetParam();
    if (e2e.platform != kPlatform) {
        GTEST_SKIP() << "the stand-ins and the scripts run on their own platform";
    }
    const Platform platform = e2e.platform;
    // Declared before the prompts and the window on purpose. Locals go in reverse order, so the
    // window is destroyed first, while the prompts it points to and the folder it works in still
    // exist.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    // MakePlayerFolders reports by ASSERT, which ends only that function, so the macro is needed
    // to end the test as well.
    ASSERT_NO_FATAL_FAILURE(testing_support::MakePlayerFolders(platform, root.path(), folders));
    const auto in = [&](const QString& dir, const char* name) {
        return JoinPath(platform, dir, QString::fromLatin1(name));
    };
    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> window =
        testing_support::OpenPlayersWindow(platform, folders, prompts);
    const MainWindowControls& c = window->Controls();
    c.specified_seed_option->setChecked(true);
    c.seed_box->setText(QStringLiteral("99"));
    // The first word names everything that follows: window.map, window.bsp and the game's argument
    // "window".
    c.map_name_box->setText(QStringLiteral("window level"));
    c.notepad_preview_box->setChecked(false);

    c.generate_button->click();
    // The generator's end arrives as an event.
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        window->TimerTicked();
        return c.generate_button->isEnabled();
    }));
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("window.map"));
    // The last entity's closing brace shows that the level is written to its end; the trim allows
    // for a line break after it.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadWhole(in(folders.files_dir, "window.map")).trimmed().endsWith('}'); }));

    c.compile_button->click();
    // Unlike the wait for the generator, this one handles no events: ticks alone must notice that
    // the compile has ended.
    ASSERT_TRUE(WaitUntil([&] {
        window->TimerTicked();
        return c.compile_button->isEnabled();
    }));
    EXPECT_EQ(c.compiled_level_box->text(), QStringLiteral("window.bsp"));
    const QString maps = in(in(folders.game_dir, "valve"), "maps");
    EXPECT_TRUE(
        testing_support::AfterTheLevel(ReadWhole(in(maps, "window.bsp"))).startsWith("compiled {"));
    // An empty compile_folder, as in the Windows case, means the tools folder; "compile" in the
    // Linux case means that folder below the program folder.
    const QString compile_dir =
        *e2e.compile_folder == '\0' ? folders.tools_dir : in(folders.files_dir, e2e.compile_folder);
    // Only the end of calls.txt is compared, so lines recorded earlier do not matter. On Linux the
    // last line must end with "/hlrad ", the planned arguments and a line feed.
    EXPECT_TRUE(ReadWhole(in(compile_dir, "calls.txt"))
                    .endsWith(e2e.light_call +
                              testing_support::PlannedArguments(3, "window").toLocal8Bit() + '\n'));
    if (platform == Platform::Posix) {
        // No terminal offscreen: the compile's output is in the log window.
        auto* log = window->findChild<LogWindow*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->isVisible());
        EXPECT_TRUE(log->Text().contains("/bin/sh -x " + in(folders.files_dir, "compile.sh")));
    }

    c.play_button->click();
    EXPECT_FALSE(window->isVisible());
    // The window closes without waiting for the game, a process of its own, so the test waits for
    // the file the game leaves.
    ASSERT_TRUE(WaitForFile(in(folders.game_dir, "game_args.txt")));
    // The game runs in its own folder on Linux, where it finds its libraries; on Windows in
    // the front end's, as it always did.
    const QString game_ran_in =
        platform == Platform::Windows ? folders.files_dir : folders.game_dir;
    EXPECT_EQ(ReadWhole(in(folders.game_dir, "game_args.txt")),
              game_ran_in.toLocal8Bit() + "\n-console\n+map\nwindow\n");
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    // Game and tools have separate folders here, so this also checks their order in the file: game
    // first, tools second.
    EXPECT_EQ(ReadWhole(in(folders.files_dir, "config.txt")),
              (folders.game_dir + "\r\n" + folders.tools_dir).toLocal8Bit());
}

// Ctrl+N from a fresh start: the level is generated, compiled into the game and played, the
// preview in the level picture only (no editor opens though "In Notepad" is ticked).
TEST_P(WindowEndToEnd, PlayANewLevelWithCtrlN) {
    const EndToEndCase& e2e = GetParam();
    if (e2e.platform != kPlatform) {
        GTEST_SKIP() << "the stand-ins and the scripts run on their own platform";
    }
    const Platform platform = e2e.platform;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    testing_support::PlayerFolders folders;
    ASSERT_NO_FATAL_FAILURE(testing_support::MakePlayerFolders(platform, root.path(), folders));
    const auto in = [&](const QString& dir, const char* name) {
        return JoinPath(platform, dir, QString::fromLatin1(name));
    };
    AnsweringPrompts prompts;
    const std::unique_ptr<MainWindow> window =
        testing_support::OpenPlayersWindow(platform, folders, prompts);
    const MainWindowControls& c = window->Controls();
    // Ticked on purpose: without it, the check at the end that no script for an editor is there
    // would prove nothing.
    c.notepad_preview_box->setChecked(true);
    ASSERT_NE(c.new_level_command, nullptr);
    EXPECT_EQ(c.new_level_command->text(), QStringLiteral("Play a &New Level"));
    EXPECT_EQ(c.new_level_command->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(c.new_level_button->isEnabled());

    c.new_level_command->trigger();
    // The one command holds both buttons from the moment it is triggered, so no second run can be
    // started from them while this one goes on.
    EXPECT_FALSE(c.new_level_button->isEnabled());
    EXPECT_FALSE(c.generate_button->isEnabled());
    const QString game_args = in(folders.game_dir, "game_args.txt");
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::processEvents();
        // The window closes itself when the game starts, perhaps before the file shows up. From
        // then on the loop only waits and ticks no more.
        if (window->isVisible()) window->TimerTicked();
        return QFile::exists(game_args);
    }));
    // The loop above stops once the file exists, which does not yet say that its content has been
    // written.
    ASSERT_TRUE(WaitForFile(game_args));
    EXPECT_FALSE(window->isVisible());
    // The test types no map name, and the level comes out as quellix. The folder line before the
    // arguments is left to the other test.
    EXPECT_TRUE(ReadWhole(game_args).endsWith("\n-console\n+map\nquellix\n"));
    const QString maps = in(in(folders.game_dir, "valve"), "maps");
    EXPECT_TRUE(testing_support::AfterTheLevel(ReadWhole(in(maps, "quellix.bsp")))
                    .startsWith("compiled {"));
    auto* picture = window->findChild<LevelPictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(picture, nullptr);
    EXPECT_FALSE(QFile::exists(in(folders.files_dir, kWindows ? "temp.bat" : "temp.sh")));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// Both cases are listed on every platform, and the one for the other platform skips itself at run
// time, so it still shows in the results under its name.
INSTANTIATE_TEST_SUITE_P(Platforms, WindowEndToEnd,
                         testing::Values(EndToEndCase{"Linux", Platform::Posix, "compile",
                                                      "/hlrad "},
                                         EndToEndCase{"Windows", Platform::Windows, "", "|hlrad "}),
                         test::NameByField());

}  // namespace
}  // namespace qlix
