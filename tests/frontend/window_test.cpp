// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "fake_prompts.h"
#include "frontend/app/about_box.h"
#include "frontend/app/folder_browser.h"
#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/app/settings_dialog.h"
#include "frontend/core/app_info.h"
#include "frontend/core/presets.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// The parent folder is made before the file, since a file can't be created in a folder that isn't
// there. With no bytes given the file is empty, which is enough where just its presence matters.
// ASSERT_TRUE leaves this helper on failure, not the calling test, so the test is marked as failed
// but runs on.
void MakeFile(const QString& path, const QByteArray& bytes = {}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

// A file that can't be read comes back as "<missing>" and an existing file of length zero as an
// empty array, so a test can tell the two apart when it compares the result.
QByteArray FileBytes(const QString& path) { return ReadWholeFile(path).value_or("<missing>"); }

// Puts the window's model in the state a test starts from; the window shows it.
void Arrange(MainWindow& window, const std::function<void(FrontEndState&)>& change) {
    // The notification has to come after the change: listeners read the model when they are told,
    // and told earlier they would show the old state.
    change(window.Model().MutableState());
    window.Model().NotifyChanged();
}

// The windows work with folders the way this platform writes them.
const Platform kPlatform = HostPlatform();
// Folders are compared as plain strings in these tests, so a path built by QTemporaryDir with
// forward slashes has to be put into the platform's form first. On Windows "C:/t/program" becomes
// "C:\t\program"; elsewhere the path is returned as it is.
QString Native(const QString& path) {
    return kPlatform == Platform::Windows ? QDir::toNativeSeparators(path) : path;
}

// A program folder that also holds the game and the compile tools, so EnsureFolders passes
// without asking.
class WindowTest : public ::testing::Test {
protected:
    // files_dir_ has to be set before GameFile() and JoinPath() are used, as both programs are
    // placed in it. The "home" folder is left without programs, and later tests use it as an
    // existing folder in which neither the game nor the tools can be found.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        files_dir_ = Native(root_.filePath(QStringLiteral("program")));
        ASSERT_TRUE(QDir().mkpath(files_dir_));
        ASSERT_TRUE(QDir().mkpath(root_.filePath(QStringLiteral("home"))));
        MakeFile(GameFile());
        MakeFile(JoinPath(kPlatform, files_dir_, ToolsExecutableName(kPlatform)));
    }

    // Builds the path from files_dir_ with the platform's own separator, so the result can be
    // compared directly with paths the window hands out.
    QString File(const char* name) const {
        return JoinPath(kPlatform, files_dir_, QString::fromLatin1(name));
    }
    QString GameFile() const {
        return JoinPath(kPlatform, files_dir_, GameExecutableName(kPlatform));
    }

    // Makes a window over the fixture's folder without calling Load(), so a test chooses whether
    // to look at the window as constructed or as loaded. Two windows made in one test share the
    // folder and prompts_, so the second reads what the first wrote. The window gets a pointer to
    // prompts_, a fixture member, and must not outlive the fixture.
    std::unique_ptr<MainWindow> MakeWindow() {
        MainWindowEnvironment environment;
        environment.files_dir = files_dir_;
        environment.home_dir = root_.filePath(QStringLiteral("home"));
        environment.platform = kPlatform;
        // With an empty list no tool folder of the machine running the test is passed in, and the
        // tools to be found are those placed by SetUp.
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts_;
        return std::make_unique<MainWindow>(environment);
    }

    // Looks a child up by both its type and its object name, so changing either in the window
    // breaks the tests that ask for it. The failure is recorded with the name before null is
    // returned, which leaves the name in the log whatever the caller does next.
    template <typename T>
    static T* Find(const QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Deletes the folder and its contents when the fixture is destroyed. GoogleTest builds a new
    // fixture for each test, so files written by one test aren't seen by another.
    QTemporaryDir root_;
    // Kept in the platform's form, because it is compared with model folders and with the bytes of
    // config.txt.
    QString files_dir_;
    // Stands in for the real message boxes and dialogs and records what was asked or shown. Its
    // lists grow over a whole test, so a test clears them before it checks a later step by itself.
    FakePrompts prompts_;
};

TEST_F(WindowTest, ShowsItsControlsAsDesigned) {
    // Load() isn't called here, so these are the values the controls get from construction alone.
    // That is also why the timer is expected to be idle; it runs once Load() has been called.
    auto window = MakeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quellix Front-End"));
    // Resizable: smaller than its controls (they scroll then) and larger.
    EXPECT_NE(window->minimumSize(), window->maximumSize());

    auto* limit = Find<QLineEdit>(*window, "Text1_0");
    EXPECT_EQ(limit->text(), QStringLiteral("100"));
    // alignment() also carries the vertical flag, so the horizontal one is masked out rather than
    // compared for equality.
    EXPECT_TRUE(limit->alignment() & Qt::AlignRight);
    // The texts as designed, with the letter of their mnemonic marked.
    EXPECT_EQ(Find<QLabel>(*window, "Label1_9")->text(), QStringLiteral("Huma&n Assassins:"));
    EXPECT_EQ(Find<QLineEdit>(*window, "Text1_1")->text(), QStringLiteral("5"));
    EXPECT_EQ(Find<QLineEdit>(*window, "Text1_13")->text(), QStringLiteral("30"));
    EXPECT_FALSE(Find<QLineEdit>(*window, "Text1_10")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(*window, "Text1_11")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(*window, "Text1_12")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(*window, "Text2")->text(), QStringLiteral("100"));
    EXPECT_EQ(Find<QCheckBox>(*window, "Check1_12")->text(), QStringLiteral("Tripmine"));
    EXPECT_FALSE(Find<QCheckBox>(*window, "Check1_0")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*window, "Option1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*window, "Option4")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(*window, "Text3")->text(), QStringLiteral("123456789"));
    EXPECT_EQ(Find<QLineEdit>(*window, "Text4")->text(), QStringLiteral("quellix"));
    EXPECT_FALSE(Find<QCheckBox>(*window, "Check2")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(*window, "Check3")->isChecked());
    EXPECT_EQ(Find<QPushButton>(*window, "Command3")->text(), QStringLiteral(" PLAY!"));
    auto* status = Find<QLineEdit>(*window, "Text6");
    EXPECT_TRUE(status->isReadOnly());
    EXPECT_TRUE(status->alignment() & Qt::AlignHCenter);
    for (int i = 1; i <= 10; ++i) {
        // The name is put together at run time, "Line1" to "Line10", so findChild is called
        // directly; Find takes a fixed C string.
        EXPECT_NE(window->findChild<QFrame*>(QStringLiteral("Line%1").arg(i)), nullptr) << i;
    }
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 4000);
    EXPECT_FALSE(timer->isActive());
    // The three columns, left to right.
    EXPECT_LT(Find<QWidget>(*window, "Frame2")->x(), Find<QWidget>(*window, "Frame1")->x());
    // x() counts from the left edge of the parent widget, so comparing the frames says something
    // about their order as long as they share a parent.
    EXPECT_LT(Find<QWidget>(*window, "Frame1")->x(), Find<QWidget>(*window, "Frame3")->x());
}

// A folder unpacked without dofile.txt starts with what the shipped one holds, and says
// nothing; the file is written at the first GENERATE or the close.
TEST_F(WindowTest, FirstStartWithoutDoFileShowsTheShippedSettings) {
    auto window = MakeWindow();
    window->Load();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(FileBytes(File("dofile.txt")), QByteArray("<missing>"));
    // Expecting an empty array rather than "<missing>" means that config.txt exists after Load()
    // with nothing in it, while dofile.txt has not been created at all.
    EXPECT_EQ(FileBytes(File("config.txt")), QByteArray());
    EXPECT_EQ(window->Model().State().folders.game_dir, files_dir_);
    // The expected settings come from the Default preset applied to a fresh SettingsTexts. The
    // comparison of the whole struct covers the settings that are not looked at through a control
    // below.
    SettingsTexts shipped;
    ApplyPreset(PresetKind::Default, shipped);
    EXPECT_EQ(window->Model().State().settings, shipped);
    EXPECT_EQ(window->Controls().frequency_box->text(), QStringLiteral("100"));
    EXPECT_EQ(window->Controls().monster_boxes[1]->text(), QStringLiteral("10"));
    EXPECT_TRUE(window->Controls().weapon_boxes[3]->isChecked());
    EXPECT_EQ(window->Controls().map_name_box->text(), QStringLiteral("quellix"));
    EXPECT_TRUE(window->Controls().tick_timer->isActive());
}

TEST_F(WindowTest, AnEmptyDoFileIsReported) {
    // A file of length zero takes another path than an absent one. It is reported, and the boxes
    // don't get the shipped settings: the frequency shows -2 instead of 100, and the map name is a
    // single blank instead of "quellix".
    MakeFile(File("dofile.txt"));
    auto window = MakeWindow();
    window->Load();
    EXPECT_EQ(prompts_.messages,
              std::vector<QString>{
                  QStringLiteral("Error in dofile.txt, the file could not be read completely.")});
    EXPECT_EQ(window->Controls().monster_boxes[5]->text(), QStringLiteral("100"));
    EXPECT_EQ(window->Controls().frequency_box->text(), QStringLiteral("-2"));
    EXPECT_TRUE(window->Controls().weapon_boxes[3]->isChecked());
    EXPECT_EQ(window->Controls().map_name_box->text(), QStringLiteral(" "));
}

TEST_F(WindowTest, LoadingRestoresASavedStateExactly) {
    // The values differ from the shipped ones in many places, and the weapon flags are mixed, so a
    // setting that is dropped or moved to a neighbouring slot makes the comparison with the loaded
    // state fail. There are 14 monster boxes and 13 weapons.
    SettingsTexts saved;
    saved.monster_boxes = {"250", "1", "0", "7", "3", "0", "12",
                           "0",   "9", "4", "6", "8", "2", "99"};
    saved.frequency_box = "40";
    saved.weapons = {true,  false, true,  false, false, true, false,
                     false, true,  false, true,  false, true};
    saved.seed_specified = true;
    saved.seed_text = "31337";
    saved.name_specified = false;
    saved.map_name = "arena";
    saved.console_preview = true;
    saved.notepad_preview = false;
    // The file is produced by DoFileText, so the test covers writing and reading together: what
    // one puts down the other must understand. The folder "/x" has no influence on the settings
    // compared below.
    MakeFile(File("dofile.txt"), QByteArray::fromStdString(DoFileText(saved, "/x", kPlatform)));

    auto window = MakeWindow();
    window->Load();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(window->Model().State().settings, saved);
    EXPECT_EQ(window->Controls().monster_boxes[0]->text(), QStringLiteral("250"));
    EXPECT_EQ(window->Controls().monster_boxes[13]->text(), QStringLiteral("99"));
    EXPECT_EQ(window->Controls().frequency_box->text(), QStringLiteral("40"));
    EXPECT_TRUE(window->Controls().weapon_boxes[0]->isChecked());
    EXPECT_FALSE(window->Controls().weapon_boxes[1]->isChecked());
    EXPECT_EQ(window->Controls().seed_box->text(), QStringLiteral("31337"));
    EXPECT_EQ(window->Controls().map_name_box->text(), QStringLiteral("arena"));
    EXPECT_TRUE(window->Controls().console_preview_box->isChecked());
    EXPECT_FALSE(window->Controls().notepad_preview_box->isChecked());
    // One flag drives a pair of radio buttons, so both halves are checked: seed_specified being
    // true selects the one and clears the other. With name_specified false, the name follows the
    // seed.
    EXPECT_TRUE(window->Controls().specified_seed_option->isChecked());
    EXPECT_FALSE(window->Controls().random_seed_option->isChecked());
    EXPECT_TRUE(window->Controls().name_after_seed_option->isChecked());
}

// The first window lives in its own block and is destroyed before the second is made, so the files
// are the one way the settings can reach the second window.
TEST_F(WindowTest, PresetAndCloseAreShownAgainAtTheNextStart) {
    {
        auto window = MakeWindow();
        window->Load();
        // Typed before the preset is chosen, this name also shows that a preset leaves the map
        // name alone: it is still "mymap" after the restart.
        window->Controls().map_name_box->setText(QStringLiteral("mymap"));
        window->findChild<QAction*>(QStringLiteral("mnuRealistic"))->trigger();
        EXPECT_EQ(window->Controls().monster_boxes[8]->text(), QStringLiteral("100"));
        EXPECT_FALSE(window->Controls().weapon_boxes[4]->isChecked());
        EXPECT_TRUE(window->Controls().weapon_boxes[10]->isChecked());
        // setText() isn't checked by a validator, so letters can get into a number box this way
        // although a player could not type them. The box is saved as 0, and the next window shows
        // "0".
        window->Controls().monster_boxes[3]->setText(QStringLiteral("many"));
        window->show();
        EXPECT_TRUE(window->close());
    }
    const std::string written = FileBytes(File("dofile.txt")).toStdString();
    EXPECT_NE(written.find("\r\n0\t// monster_barnacle\r\n"), std::string::npos);  // letters: 0
    EXPECT_NE(written.find("\r\n100\t// monster_human_grunt\r\n"), std::string::npos);
    EXPECT_NE(written.find(WadLine(files_dir_.toStdString(), kPlatform)), std::string::npos);
    // config.txt holds two lines, both files_dir_ because the game and the tools lie in the same
    // folder. The lines are joined by CR LF on every platform, nothing follows the second, and the
    // text is in the local 8-bit encoding.
    EXPECT_EQ(FileBytes(File("config.txt")), (files_dir_ + "\r\n" + files_dir_).toLocal8Bit());

    // prompts_ is shared by both windows, so what the first one said has to be dropped before the
    // silence of the second can be checked.
    prompts_.messages.clear();
    auto again = MakeWindow();
    again->Load();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(again->Controls().monster_boxes[9]->text(), QStringLiteral("15"));
    EXPECT_EQ(again->Controls().monster_boxes[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(again->Controls().map_name_box->text(), QStringLiteral("mymap"));
    EXPECT_FALSE(again->Controls().weapon_boxes[11]->isChecked());
}

TEST_F(WindowTest, ShowsItsModelAndPutsTheUsersEditsIntoIt) {
    auto window = MakeWindow();
    const MainWindowControls& c = window->Controls();
    // The spy is attached before the first edit, because signals sent earlier would not be
    // counted.
    QSignalSpy changed(&window->Model(), &FrontEndModel::changed);

    // Typed and clicked: the model holds what the user did.
    QTest::keyClicks(c.monster_boxes[2], QStringLiteral("7"));
    c.specified_seed_option->click();
    c.name_after_seed_option->click();
    c.weapon_boxes[4]->click();
    c.console_preview_box->click();
    const FrontEndState& state = window->Model().State();
    EXPECT_EQ(state.settings.monster_boxes[2], "307");
    EXPECT_TRUE(state.settings.seed_specified);
    EXPECT_FALSE(state.settings.name_specified);
    EXPECT_TRUE(state.settings.weapons[4]);
    EXPECT_TRUE(state.settings.console_preview);
    // One key and four clicks make five edits, and each is expected to announce itself once. A
    // control that reported twice, or a radio pair in which both buttons reported, would raise the
    // count.
    EXPECT_EQ(changed.count(), 5);

    // Changed in the model: the controls show it, the buttons and status boxes included.
    Arrange(*window, [](FrontEndState& model) {
        model.settings.map_name = "arena";
        model.settings.seed_specified = false;
        model.settings.weapons[4] = false;
        model.pipeline.generate_enabled = false;
        model.pipeline.generated_map = QStringLiteral("gen.map");
        model.pipeline.compiled_level = QStringLiteral("old.bsp");
    });
    EXPECT_EQ(c.map_name_box->text(), QStringLiteral("arena"));
    EXPECT_TRUE(c.random_seed_option->isChecked());
    EXPECT_FALSE(c.weapon_boxes[4]->isChecked());
    EXPECT_FALSE(c.generate_button->isEnabled());
    EXPECT_EQ(c.generated_map_box->text(), QStringLiteral("gen.map"));
    EXPECT_EQ(c.compiled_level_box->text(), QStringLiteral("old.bsp"));
    // Showing the model is not an edit of the user's: the model stays as it was set.
    EXPECT_FALSE(window->Model().State().settings.seed_specified);
    EXPECT_EQ(window->Model().State().settings.monster_boxes[2], "307");

    // A box whose text already means the model's bytes keeps it, and the cursor with it.
    c.seed_box->setText(QStringLiteral("42"));
    // setText() leaves the cursor at the end, position 2 for "42". It is moved to 1 so that a
    // needless second setText() during the next refresh would show up as a jump back to 2.
    c.seed_box->setCursorPosition(1);
    // The change has nothing to do with the seed, but the notification makes the window show its
    // model again, which is the moment the cursor could be lost.
    Arrange(*window, [](FrontEndState& model) { model.pipeline.generate_enabled = true; });
    EXPECT_EQ(c.seed_box->cursorPosition(), 1);
}

TEST_F(WindowTest, PresetsSetOnlyTheBoxes) {
    auto window = MakeWindow();
    // 64 and 12 are values that none of the checks expects from a preset, so finding them again
    // after mnuNothing shows that the first box and the frequency were not overwritten. Boxes 10
    // and 13, by contrast, go to 0.
    window->Controls().monster_boxes[0]->setText(QStringLiteral("64"));
    window->Controls().frequency_box->setText(QStringLiteral("12"));
    window->Controls().specified_seed_option->setChecked(true);
    // The generated map is a result of the pipeline and not a setting, so it is put into the model
    // directly; choosing a preset must not wipe it.
    Arrange(*window, [](FrontEndState& state) { state.pipeline.generated_map = "quellix.map"; });
    window->findChild<QAction*>(QStringLiteral("mnuNothing"))->trigger();
    EXPECT_EQ(window->Controls().monster_boxes[0]->text(), QStringLiteral("64"));
    EXPECT_EQ(window->Controls().frequency_box->text(), QStringLiteral("12"));
    EXPECT_EQ(window->Controls().monster_boxes[10]->text(), QStringLiteral("0"));
    EXPECT_EQ(window->Controls().monster_boxes[13]->text(), QStringLiteral("0"));
    EXPECT_TRUE(window->Controls().specified_seed_option->isChecked());
    EXPECT_EQ(window->Controls().generated_map_box->text(), QStringLiteral("quellix.map"));
    window->findChild<QAction*>(QStringLiteral("mnuDefault"))->trigger();
    EXPECT_EQ(window->Controls().monster_boxes[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(window->Controls().monster_boxes[9]->text(), QStringLiteral("5"));
    for (QCheckBox* weapon : window->Controls().weapon_boxes) EXPECT_TRUE(weapon->isChecked());
}

TEST_F(WindowTest, ClosingDuringACompileAsksAndNoKeepsEverythingUnwritten) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    window->findChild<QAction*>(QStringLiteral("mnuDefault"))->trigger();
    // A disabled compile button is how the state tells that a compile is running, so no real tool
    // has to be started for this test.
    Arrange(*window, [](FrontEndState& state) { state.pipeline.compile_enabled = false; });
    EXPECT_FALSE(window->Controls().compile_button->isEnabled());  // a compile runs

    // The first close is answered with No. It must then return false, leave the window visible and
    // write nothing: dofile.txt is still absent, and config.txt is as empty as Load() left it.
    prompts_.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts_.questions, std::vector<QString>{kExitLosesCompilingMap});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FileBytes(File("dofile.txt")), QByteArray("<missing>"));
    EXPECT_EQ(FileBytes(File("config.txt")), QByteArray());

    // With Yes the same close goes through, and just now are both files written and the timer
    // stopped.
    prompts_.answers = {true};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Controls().tick_timer->isActive());
    // The header comment is 48 characters long, so left(48) cuts the file right after it and the
    // settings below don't matter here.
    EXPECT_EQ(FileBytes(File("dofile.txt")).left(48),
              QByteArray("// Quellix DoFile - read help.txt before editing"));
    EXPECT_EQ(FileBytes(File("config.txt")), (files_dir_ + "\r\n" + files_dir_).toLocal8Bit());
}

// The level stays in the game and among the player's levels, and the next start offers it
// again: nothing to ask about. A compile running still asks.
TEST_F(WindowTest, ClosingWithACompiledMapWaitingAsksNothingButARunningCompileDoes) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    // A finished level and a running compile are set together. The single question expected is the
    // one about the compile, which shows that the level adds none of its own.
    Arrange(*window, [](FrontEndState& state) {
        state.pipeline.compiled_level = "quellix.bsp";
        state.pipeline.compile_enabled = false;
    });
    prompts_.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts_.questions, std::vector<QString>{kExitLosesCompilingMap});

    // The compile ends but compiled_level stays set, so the second close meets a waiting level
    // alone.
    Arrange(*window, [](FrontEndState& state) { state.pipeline.compile_enabled = true; });
    // The question from the first close is removed, or the list could not be empty at the end.
    prompts_.questions.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(WindowTest, ExitMenuClosesThroughTheSameQuestions) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    Arrange(*window, [](FrontEndState& state) { state.pipeline.compile_enabled = false; });
    prompts_.answers = {false};
    // The menu entry has to go through the same closing path as the window's own close. The count
    // of exactly one also catches a question asked once by the menu and again by the window.
    window->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts_.questions.size(), 1u);
}

TEST_F(WindowTest, ButtonsStopWhenTheFoldersAreMissing) {
    auto window = MakeWindow();
    window->Load();
    // The game is removed after Load() has already found it, so the button has to look at the disk
    // again when pressed and can't rely on the folder stored in the model.
    QFile::remove(GameFile());
    prompts_.messages.clear();
    QSignalSpy clicked(window->Controls().generate_button, &QPushButton::clicked);
    window->Controls().generate_button->click();
    // The click itself arrives; it is the action behind it that stops. A message and a dialog
    // follow, and the folder that no longer holds the game is taken out of the model.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(prompts_.messages, std::vector<QString>{kGameFolderMissing});
    EXPECT_EQ(prompts_.dialogs, std::vector<QString>{QStringLiteral("Form2")});
    EXPECT_TRUE(window->Model().State().folders.game_dir.isEmpty());
}

TEST_F(WindowTest, SettingsDialogStoresItsBoxesWhenClosedWithEsc) {
    const QString other_game = Native(root_.filePath(QStringLiteral("other")));
    MakeFile(JoinPath(kPlatform, other_game, GameExecutableName(kPlatform)));
    auto window = MakeWindow();
    // The callback runs while trigger() is still being handled, so the locals it captures by
    // reference are alive. It plays the part of the user in front of the dialog. A failed ASSERT
    // inside ends the callback and not the test.
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto* settings_dialog = qobject_cast<SettingsDialog*>(&dialog);
        ASSERT_NE(settings_dialog, nullptr);
        EXPECT_EQ(settings_dialog->windowTitle(), QStringLiteral("Settings"));
        // Its texts as the player reads them, in the platform's terms, the download page's
        // address included.
        if (kPlatform == Platform::Windows) {
            EXPECT_EQ(Find<QLabel>(*settings_dialog, "Label1")->text(),
                      QStringLiteral("Game Directory: (location of HL.EXE)"));
            EXPECT_EQ(
                Find<QLabel>(*settings_dialog, "Label3")->text(),
                QStringLiteral("You need to have Zoner's Half-Life Compile Tools to compile maps "
                               "so that they can be played in Half-Life. If you need to get "
                               "them, go to https://github.com/seedee/SDHLT/releases"));
        } else {
            EXPECT_EQ(Find<QLabel>(*settings_dialog, "Label1")->text(),
                      QStringLiteral("Game Directory: (location of hl_linux)"));
            // The window's program folder holds the classic tools.
            EXPECT_EQ(Find<QLabel>(*settings_dialog, "Label2")->text(),
                      QStringLiteral("Compile Directory: (location of hlcsg)"));
            EXPECT_EQ(Find<QLabel>(*settings_dialog, "Label3")->text(),
                      QStringLiteral("You need the map compile tools (hlcsg, hlbsp, hlvis, "
                                     "hlrad) to compile maps so that they can be played in "
                                     "Half-Life. If you need to get them, go to "
                                     "https://github.com/seedee/SDHLT/releases"));
        }
        settings_dialog->GameFolderBox()->setText(other_game);
        // An empty tools box is accepted and stored as an empty folder, unlike a folder that lacks
        // its program.
        settings_dialog->ToolsFolderBox()->setText(QString());
        // reject() is what Esc calls in a QDialog. It usually means that input is thrown away, but
        // this dialog stores its boxes then too, as the checks after the trigger show.
        dialog.reject();  // Esc
    };
    window->findChild<QAction*>(QStringLiteral("mnuSettings"))->trigger();
    EXPECT_EQ(window->Model().State().folders.game_dir, other_game);
    EXPECT_EQ(window->Model().State().folders.tools_dir, QString());
}

// A folder that is not there, or does not hold its program, is refused with a word: taken, it
// would be passed over at the next action for whatever the search finds.
TEST_F(WindowTest, SettingsRefusesAFolderWithoutItsProgram) {
    const QString empty = Native(root_.filePath(QStringLiteral("home")));
    // This folder is not created, so the first case is about a folder that doesn't exist and the
    // second about one that exists without the game. The two give different messages.
    const QString missing = JoinPath(kPlatform, empty, QStringLiteral("Half-Life"));
    struct Typed {
        QString game;
        QString tools;
        QString message;
    };
    // In each case one box is wrong and the other holds files_dir_, so the message must name the
    // box at fault. For the tools, three file names are listed, since a folder with one of those
    // builds would do.
    const std::vector<Typed> cases = {
        {missing, files_dir_,
         QStringLiteral("The game folder ") + missing + QStringLiteral(" does not exist.")},
        {empty, files_dir_,
         QStringLiteral("The game folder ") + empty + QStringLiteral(" holds no ") +
             GameExecutableName(kPlatform) + u'.'},
        {files_dir_, empty,
         QStringLiteral("The compile tools folder ") + empty +
             QStringLiteral(" holds no compile tools (") + ToolFileName("hlcsg", kPlatform) +
             QStringLiteral(", ") + ToolFileName("hlcsg_x64", kPlatform) + QStringLiteral(", ") +
             ToolFileName("sdHLCSG", kPlatform) + QStringLiteral(").")},
    };
    for (const Typed& typed : cases) {
        // Declared before the dialog because the dialog writes into it on closing. It is made anew
        // for each case, so an earlier case can't affect the comparison.
        Folders folders{files_dir_, files_dir_};
        prompts_.messages.clear();
        SettingsDialog dialog(folders, kPlatform, files_dir_, prompts_);
        dialog.show();
        dialog.GameFolderBox()->setText(typed.game);
        dialog.ToolsFolderBox()->setText(typed.tools);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.accept();
        // A refused accept() leaves the dialog open, so finished isn't sent, one message is shown,
        // and the folders keep their old values.
        EXPECT_EQ(finished.count(), 0) << typed.message.toStdString();
        EXPECT_EQ(prompts_.messages, std::vector<QString>{typed.message});
        EXPECT_EQ(folders, (Folders{files_dir_, files_dir_}));
        // Emptied, the box is searched for at the next action.
        (typed.game == files_dir_ ? dialog.ToolsFolderBox() : dialog.GameFolderBox())->clear();
        // The box that was refused has been cleared: the tools box in the third case, where the
        // game folder was files_dir_, and the game box in the first two. An empty box passes, and
        // finished comes for the first time.
        dialog.accept();
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(WindowTest, SettingsBrowseFillsTheBoxOfTheFolderFound) {
    Folders folders{files_dir_, QString()};
    SettingsDialog dialog(folders, kPlatform, files_dir_, prompts_);
    prompts_.on_dialog = [&](QDialog& shown) {
        auto* browser = qobject_cast<FolderBrowser*>(&shown);
        ASSERT_NE(browser, nullptr);
        // Shows that this button opened the browser in its tools mode; with the game mode the
        // result would have to land in the other box.
        EXPECT_TRUE(browser->LooksForTools());
        // The folder holds the tools, so choosing it is enough for the browser to finish, and its
        // result goes into the tools box. The game box must stay as it was.
        browser->SetFolder(files_dir_);
    };
    dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(dialog.ToolsFolderBox()->text(), files_dir_);
    EXPECT_EQ(dialog.GameFolderBox()->text(), files_dir_);
    EXPECT_EQ(folders.tools_dir, QString());  // stored only when it closes
    dialog.accept();
    EXPECT_EQ(folders.tools_dir, files_dir_);
}

TEST_F(WindowTest, FolderBrowserForTheToolsKnowsTheOtherBuildsNames) {
    const QString sd_tools = root_.filePath(QStringLiteral("sd"));
    MakeFile(JoinPath(kPlatform, sd_tools,
                      kPlatform == Platform::Windows ? QStringLiteral("sdHLCSG.exe")
                                                     : QStringLiteral("sdHLCSG")));
    // The first argument selects what is searched for: true for the compile tools, false for the
    // game. The folder holds nothing but the sdHLCSG program, so the browser can close just by
    // knowing that name.
    FolderBrowser browser(true, kPlatform, root_.path());
    QSignalSpy finished(&browser, &QDialog::finished);
    browser.SetFolder(sd_tools);
    EXPECT_EQ(finished.count(), 1);
    // The folder was given with Qt's forward slashes, but the result is in the platform's form,
    // ready to be stored.
    EXPECT_EQ(browser.FoundFolder(), Native(sd_tools));
}

TEST_F(WindowTest, FolderBrowserStaysOpenUntilTheGameIsFound) {
    const QString without = root_.filePath(QStringLiteral("home"));
    FolderBrowser browser(false, kPlatform, root_.path());
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Browse"));
    EXPECT_GE(browser.DriveList()->count(), 1);
    // The drive list starts at the root, or on Windows lists the drive of the start folder.
    if (kPlatform == Platform::Posix) {
        EXPECT_EQ(browser.DriveList()->itemText(0), QStringLiteral("/"));
    } else {
        // The first two characters of the path are the drive, so "C:/Users/t" gives "C:" and, with
        // the separator added, "C:\". The folder list begins with the same text.
        EXPECT_EQ(browser.DriveList()->currentText(), root_.path().left(2) + QStringLiteral("\\"));
        EXPECT_EQ(browser.FolderList()->item(0)->text(), browser.DriveList()->currentText());
    }
    QSignalSpy finished(&browser, &QDialog::finished);

    // This folder exists but lacks the game. The browser moves there and stays open, and
    // FoundFolder() is empty until a folder with the program is reached.
    browser.SetFolder(without);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(browser.CurrentFolder(), without);
    EXPECT_TRUE(browser.FoundFolder().isEmpty());

    // The folder list offers the program folder as a subfolder of the start.
    browser.SetFolder(root_.path());
    // Entries are matched by their ending, so text placed in front of the folder name doesn't
    // disturb the search.
    const auto items =
        browser.FolderList()->findItems(QStringLiteral("program"), Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    // Sends the signal a double click or Enter on the entry would give. The browser then enters
    // "program", finds the game there and closes itself as accepted.
    emit browser.FolderList()->itemActivated(items.front());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.FoundFolder(), files_dir_);
}

TEST_F(WindowTest, AboutBoxShowsTitleAndVersion) {
    AboutBox about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Half-Life Quellix"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Half-Life Quellix"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version 1.0.0"));
    EXPECT_NE(about.findChild<QLabel*>(QStringLiteral("lblDisclaimer")), nullptr);

    auto window = MakeWindow();
    // The window opens the box through its prompts, so the fake can record it by name and no modal
    // dialog blocks the test.
    window->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_EQ(prompts_.dialogs, std::vector<QString>{QStringLiteral("Form3")});
}

TEST_F(WindowTest, AboutBoxShowsTheProgramsIcon) {
    AboutBox about;
    const QLabel* image = about.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    // Without this check a missing icon could pass, as two null images compare equal.
    ASSERT_FALSE(ProgramIcon().isNull());
    const QImage shown = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // The icon is drawn at the size of the label's pixmap, and both images are brought to the same
    // format, because QImage counts images of different size or format as unequal.
    const QImage icon =
        ProgramIcon().pixmap(shown.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, icon);
}

// Alone, --version and --help answer on standard output and open no window: with no display
// to open one on, the program still ends at once with status 0.
TEST(ProgramTest, VersionAndHelpAnswerWithoutAWindow) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"--version", QStringLiteral("Quellix %1\n").arg(QString::fromLatin1(kVersion))},
        {"-v", QStringLiteral("Quellix %1\n").arg(QString::fromLatin1(kVersion))},
        {"--help", "usage: Quellix [--help | -h | --version | -v]\n"},
        {"-h", "usage: Quellix [--help | -h | --version | -v]\n"}};
    for (const auto& [argument, answer_start] : cases) {
        QProcess process;
        // Starts from the real environment so that the program still finds its libraries, then
        // takes the display away. With xcb demanded and no display, creating a GUI application
        // would abort, so an exit code of 0 shows that the answer came before that.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QLIX_FRONTEND_PATH), {argument});
        ASSERT_TRUE(process.waitForFinished(60000)) << argument.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << argument.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << argument.toStdString();
        // Windows writes its console lines with CR LF.
        const QString output =
            QString::fromLocal8Bit(process.readAllStandardOutput()).remove(QLatin1Char('\r'));
        // Just the beginning is compared, since more lines may follow the first, as with the usage
        // text.
        EXPECT_TRUE(output.startsWith(answer_start)) << output.toStdString();
    }
}

TEST_F(WindowTest, HelpOpensHelpTxtOfTheProgramFolder) {
    auto window = MakeWindow();
    window->findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(prompts_.documents.size(), 1u);
    EXPECT_EQ(Native(prompts_.documents.front()), File("help.txt"));
}

// Answers the next message box with `button` once it is shown; records its caption and text.
struct MessageBoxAnswer {
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Has to be called before the box is opened, because opening it blocks the caller. The timer then
// fires inside the box's own event loop. `seen` is held by reference and must live until the box
// has been answered.
void AnswerNextMessageBox(QMessageBox::StandardButton button, MessageBoxAnswer& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until a message box is the active modal widget, the timer just tries again 10 ms later.
        if (!box) return;
        // Everything is copied before the click, because the click closes the box and it may be
        // gone afterwards.
        seen = {box->windowTitle(), box->text(), box->standardButtons()};
        box->button(button)->click();
        poll->stop();
        // The timer is in the middle of its own signal here, so it can't be deleted directly.
        // deleteLater() waits until control is back in the event loop.
        poll->deleteLater();
    });
    poll->start(10);
}

TEST(QtPromptsTest, MessageBoxesCarryTheApplicationTitle) {
    QtPrompts prompts;
    MessageBoxAnswer seen;
    // This test uses the real prompts, so the answer has to be prepared before each call;
    // AskYesNo() would otherwise wait for a user. No must come back as false.
    AnswerNextMessageBox(QMessageBox::No, seen);
    EXPECT_FALSE(prompts.AskYesNo(nullptr, kExitLosesCompilingMap));
    EXPECT_EQ(seen.caption, QStringLiteral("Half-Life Quellix"));
    EXPECT_EQ(seen.text, kExitLosesCompilingMap);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);

    AnswerNextMessageBox(QMessageBox::Ok, seen);
    prompts.ShowMessage(nullptr, kGameFolderMissing);
    EXPECT_EQ(seen.caption, QStringLiteral("Half-Life Quellix"));
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

// What a player types into a number box is what dofile.txt gives back: digits only, 0 to
// 32767; a box left empty shows what is saved for it.
TEST_F(WindowTest, NumberBoxesTakeOnlyWhatTheFileGivesBack) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    QLineEdit* grunts = window->Controls().monster_boxes[1];
    QLineEdit* limit = window->Controls().monster_boxes[0];
    // Keys are judged one by one against the text so far. For "-1" the minus is refused and the 1
    // stays. For the row of nines, "9999" is accepted, but a fifth would make 99999, above 32767,
    // so it and those after it are dropped. In "3.5" the point is lost, which leaves 35.
    const std::vector<std::pair<QString, QString>> typed = {
        {"-1", "1"},        {"12abc", "12"}, {"abc", ""}, {"99999999999", "9999"},
        {"32767", "32767"}, {"3.5", "35"}};
    for (const auto& [keys, shown] : typed) {
        // The text is emptied before each case, or the keys would be added to the previous result.
        grunts->clear();
        QTest::keyClicks(grunts, keys);
        EXPECT_EQ(grunts->text(), shown) << keys.toStdString();
    }
    EXPECT_EQ(grunts->toolTip(), QStringLiteral("A whole number from 0 to 32767"));
    // Left empty (Enter, or the cursor leaving it), a box says what it will be saved as.
    grunts->clear();
    QTest::keyClick(grunts, Qt::Key_Return);
    EXPECT_EQ(grunts->text(), QStringLiteral("0"));
    limit->clear();
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_EQ(limit->text(), QStringLiteral("100"));
    // A line break pasted into the seed box is refused.
    window->Controls().seed_box->clear();
    // insert() has its result checked by the validator, which setText() would skip. The text is
    // refused as a whole, so the box stays empty instead of keeping the "12".
    window->Controls().seed_box->insert(QStringLiteral("12\n34"));
    EXPECT_EQ(window->Controls().seed_box->text(), QString());
}

// Enter on the focused button presses it, as Space does.
TEST_F(WindowTest, EnterPressesTheFocusedButton) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    for (QPushButton* button :
         {window->Controls().generate_button, window->Controls().compile_button,
          window->Controls().play_button}) {
        // A disabled button ignores keys, and the action of the button before may have disabled
        // this one, so it is enabled directly on the control.
        button->setEnabled(true);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        // The click may come at once or a little later. wait() notices signals that arrive while
        // it waits, so one already sent before it is caught by the count instead.
        EXPECT_TRUE(clicked.wait(1000) || clicked.count() == 1) << button->text().toStdString();
        if (button == window->Controls().play_button) break;  // PLAY! may close the window
        // Has the window show its model again before the next button is tried, after setEnabled()
        // changed a control without the model knowing.
        window->Model().NotifyChanged();
    }
}

// Each number box is reached by Alt and the underlined letter of its label.
TEST_F(WindowTest, EveryNumberBoxHasItsMnemonic) {
    auto window = MakeWindow();
    QSet<QChar> letters;
    // The frequency box has a label of its own beside the monster labels, so it is added to the
    // list to take part in the check for duplicates.
    std::vector<QLabel*> labels(window->Controls().monster_labels.begin(),
                                window->Controls().monster_labels.end());
    labels.push_back(window->Controls().frequency_label);
    for (QLabel* label : labels) {
        const qsizetype mark = label->text().indexOf(u'&');
        ASSERT_GE(mark, 0) << label->text().toStdString();
        // The marked letter follows the ampersand: in "Huma&n Assassins:" the mark is at index 4
        // and the letter is N. It is put in upper case because Alt shortcuts don't distinguish
        // case.
        const QChar letter = label->text()[mark + 1].toUpper();
        EXPECT_FALSE(letters.contains(letter)) << label->text().toStdString();
        letters.insert(letter);
        // A label has no focus of its own; Qt passes its shortcut on to the buddy, so without one
        // the underlined letter would do nothing.
        EXPECT_NE(label->buddy(), nullptr);
    }
    // The menus keep theirs.
    for (const QChar menu : {u'F', u'P', u'V', u'H'}) EXPECT_FALSE(letters.contains(menu));
}

// Smaller than the window's normal size, the screen still holds all of it: its controls
// scroll, the status bar stays at its bottom.
TEST_F(WindowTest, TheWindowFitsTheScreen) {
    auto window = MakeWindow();
    window->Load();
    window->show();
    const QRect available = window->screen()->availableGeometry();
    EXPECT_LE(window->height(), available.height());
    EXPECT_LE(window->width(), available.width());
    window->resize(400, 300);
    // Getting exactly the size asked for shows that no minimum size of the controls holds the
    // window larger.
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_TRUE(window->statusBar()->isVisible());
    EXPECT_LE(window->statusBar()->geometry().bottom(), window->height());
}

TEST(MessageTextTest, LongPathsMayBreakAfterTheirSeparators) {
    // This path has two separators, one after the drive and one before "maps", with 60 letters
    // between them, so two break marks are expected.
    const QString path = QStringLiteral("C:\\") + QString(60, u'a') + QStringLiteral("\\maps");
    const QString broken = WithBreakablePaths(QStringLiteral("Could not write ") + path + u'.');
    // U+200B is a zero-width space: it allows a line break without being seen. Once the marks are
    // taken out, the message has to be the original text. remove() edits in place, so it works on
    // a copy and `broken` keeps its marks for the count.
    EXPECT_EQ(QString(broken).remove(QChar(0x200B)),
              QStringLiteral("Could not write ") + path + u'.');
    EXPECT_EQ(broken.count(QChar(0x200B)), 2);
    // A short path gets no marks at all, although it has separators too.
    EXPECT_EQ(WithBreakablePaths(QStringLiteral("Short C:\\a\\b words")),
              QStringLiteral("Short C:\\a\\b words"));
}

TEST_F(WindowTest, SettingsDialogClosesOnEnterAndEscAndStoresBoth) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        Folders folders;
        SettingsDialog dialog(folders, kPlatform, files_dir_, prompts_);
        dialog.show();
        dialog.GameFolderBox()->setText(files_dir_);
        dialog.ToolsFolderBox()->setText(files_dir_);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The key goes to a line edit and not to the dialog, as it would with the cursor in a box.
        // The dialog must still close once, and both folders must be stored for either key.
        QTest::keyClick(dialog.ToolsFolderBox(), key);
        EXPECT_EQ(finished.count(), 1) << key;
        EXPECT_EQ(folders.game_dir, files_dir_) << key;
        EXPECT_EQ(folders.tools_dir, files_dir_) << key;
    }
}

}  // namespace
}  // namespace qlix
