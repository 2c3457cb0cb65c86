// SPDX-License-Identifier: GPL-3.0-or-later
// The Levels window over kept levels (stand-in .bsp files, previews drawn by hand), and
// "Enter Level Code…" in the main window.

#include "frontend/app/levels_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>

#include "fake_prompts.h"
#include "frontend/app/level_pictures.h"
#include "frontend/app/main_window.h"
#include "frontend/core/level_library.h"
#include "frontend/core/paths.h"
#include "frontend/core/presets.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

const Platform kPlatform = HostPlatform();

// A preview of walls around one open room.
QByteArray Preview(std::uint32_t seed) {
    // The seed goes into the header text, so previews made with different seeds differ even though
    // the picture below it is the same.
    QByteArray bytes = "quellix.map\r\nseed: " + QByteArray::number(seed) + "\r\n";
    for (int row = 0; row < 64; ++row) {
        QByteArray line(64, '\xDB');
        // Rows 11 to 49 get 40 zero bytes in columns 10 to 49, a room 40 wide and 39 high. The
        // length is given to QByteArray outright, since a zero byte would end an ordinary C
        // string.
        if (row > 10 && row < 50) line.replace(10, 40, QByteArray(40, '\0'));
        bytes += line + "\r\n";
    }
    return bytes;
}

// Shared ground for the tests below, main window ones included. Each test gets a new object, so no
// level or recorded prompt carries over from one test to the next.
class LevelsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a usable temporary folder the path would be empty or wrong, so the test stops
        // here before writing a file.
        ASSERT_TRUE(root_.isValid());
        files_dir_ = QDir::toNativeSeparators(root_.path());
    }
    QString In(const QString& name) const { return JoinPath(kPlatform, files_dir_, name); }

    // Keeps one level and returns its record. The hour sets the time it was made, which is what
    // the newest-first order rests on, so levels in one test take different hours from 0 to 23.
    KeptLevel Keep(const QString& name, int hour, std::uint32_t seed,
                   CompileProfile profile = CompileProfile::Normal) {
        // SaveWholeFile returns an error text, or nothing on success, hence EXPECT_FALSE. Both
        // source files are written anew on each call, so it does not matter whether KeepLevel
        // leaves the last ones in place.
        EXPECT_FALSE(SaveWholeFile(In(QStringLiteral("quellix.bsp")), QByteArray(2048, 'b')));
        EXPECT_FALSE(SaveWholeFile(In(QStringLiteral("map_prev.txt")), Preview(seed)));
        LevelToKeep keep;
        keep.bsp_path = In(QStringLiteral("quellix.bsp"));
        keep.preview_path = In(QStringLiteral("map_prev.txt"));
        keep.name = name;
        ApplyPreset(PresetKind::Default, keep.settings);
        keep.seed = seed;
        keep.profile = profile;
        // A fixed date in UTC keeps the order of the levels independent of the clock and time zone
        // of the machine.
        keep.made = QDateTime(QDate(2027, 1, 1), QTime(hour, 0), QTimeZone::utc());
        auto kept = KeepLevel(LevelsDir(files_dir_), keep);
        EXPECT_TRUE(std::holds_alternative<KeptLevel>(kept));
        // A failed KeepLevel has already been reported one line up; the empty record avoids the
        // exception std::get throws when the variant holds the other alternative.
        return std::holds_alternative<KeptLevel>(kept) ? std::get<KeptLevel>(kept) : KeptLevel{};
    }

    // The window keeps a pointer to prompts_, so it must not outlive the fixture; the tests hold
    // it in a local variable. ForGood is the removal mode the delete test relies on when it checks
    // that the folders are gone.
    std::unique_ptr<LevelsWindow> MakeWindow() {
        return std::make_unique<LevelsWindow>(
            LevelsWindowEnvironment{files_dir_, &prompts_, LevelRemoval::ForGood});
    }

    // Reads one column as displayed, from the top row down, so a comparison with a list checks the
    // texts, their order and the number of rows at once.
    static QStringList Column(LevelsWindow& window, int column) {
        QStringList texts;
        KeptLevelsTable& table = window.Table();
        for (int row = 0; row < table.rowCount(); ++row) {
            texts << table.data(table.index(row, column), Qt::DisplayRole).toString();
        }
        return texts;
    }
    // Looks a widget up by type and object name at any depth. It uses EXPECT because a gtest
    // ASSERT can only stand in a function returning void; the name is printed to tell which widget
    // was missing.
    template <typename T>
    static T* Find(QWidget& window, const QString& name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Declared first and so destroyed last: the folder is removed only after the other members are
    // gone.
    QTemporaryDir root_;
    QString files_dir_;
    FakePrompts prompts_;
};

TEST_F(LevelsWindowTest, ShowsTheKeptLevelsNewestFirst) {
    // Kept at 10, 12 and 11 o'clock, so newest first (crates, halls, pits) is neither the order of
    // keeping nor its reverse.
    Keep(QStringLiteral("pits"), 10, 300, CompileProfile::Quick);
    Keep(QStringLiteral("crates"), 12, 20, CompileProfile::Final);
    Keep(QStringLiteral("halls"), 11, 1000);
    auto window = MakeWindow();

    EXPECT_EQ(
        Column(*window, KeptLevelsTable::Name),
        QStringList({QStringLiteral("crates"), QStringLiteral("halls"), QStringLiteral("pits")}));
    EXPECT_EQ(Column(*window, KeptLevelsTable::Seed),
              QStringList({QStringLiteral("20"), QStringLiteral("1000"), QStringLiteral("300")}));
    EXPECT_EQ(
        Column(*window, KeptLevelsTable::Profile),
        QStringList({QStringLiteral("Final"), QStringLiteral("Normal"), QStringLiteral("Quick")}));
    // The cell shows local time, so the expected text is converted the same way: noon UTC reads
    // 14:00 on a machine two hours ahead, and the test passes in either zone.
    const QDateTime noon(QDate(2027, 1, 1), QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(Column(*window, KeptLevelsTable::Made).front(),
              noon.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(window->StatusText(), QStringLiteral("3 levels"));
}

// The picture is drawn once from the preview and kept beside the record: a window opened
// later shows it without the preview.
TEST_F(LevelsWindowTest, DrawsEachPictureOnceAndKeepsIt) {
    const KeptLevel level = Keep(QStringLiteral("crates"), 12, 20);
    {
        // The inner block destroys this window before the checks that follow, so they see only
        // what was left on disk.
        auto window = MakeWindow();
        KeptLevelsTable& table = window->Table();
        const QPixmap picture =
            table.data(table.index(0, KeptLevelsTable::Picture), Qt::DecorationRole)
                .value<QPixmap>();
        EXPECT_EQ(picture.size(), QSize(64, 64));
    }
    // The stored image is 128 by 128, twice the side of the 64 by 64 pixmap that the table hands
    // out.
    EXPECT_EQ(QImage(LevelPicturePath(level)).size(), QSize(128, 128));
    // With the preview gone, a picture that still loads can only come from the stored image.
    ASSERT_TRUE(QFile::remove(KeptPreviewPath(level)));
    EXPECT_FALSE(KeptLevelPicture(level).isNull());
}

TEST_F(LevelsWindowTest, FindsLevelsByATypedTextAndSortsByNameOrSeed) {
    Keep(QStringLiteral("pits"), 10, 300);
    Keep(QStringLiteral("crates"), 12, 20);
    Keep(QStringLiteral("crate hall"), 11, 1000);
    auto window = MakeWindow();

    // The rows start newest first: crates (12), crate hall (11), pits (10), so index 1 is crate
    // hall.
    window->Select({window->Table().Shown()[1].folder});  // crate hall
    // Upper case on purpose: the filter has to match both lower-case names and leave out pits.
    Find<QLineEdit>(*window, object_names::kLevelsFilterBox)->setText(QStringLiteral("CRATE"));
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name),
              QStringList({QStringLiteral("crates"), QStringLiteral("crate hall")}));
    EXPECT_EQ(window->StatusText(), QStringLiteral("2 levels"));
    // The selected level is still shown after filtering but has no longer the same guarantee of a
    // row, so the selection is checked by level name and not by row number.
    ASSERT_EQ(window->Selected().size(), 1u);
    EXPECT_EQ(window->Selected().front().name, QStringLiteral("crate hall"));

    Find<QLineEdit>(*window, object_names::kLevelsFilterBox)->clear();
    auto* order = Find<QComboBox>(*window, object_names::kLevelsOrderBox);
    order->setCurrentIndex(order->findText(QStringLiteral("By seed")));
    // Setting the index from code does not emit activated, which QComboBox keeps for a choice by
    // the user, so the test emits it itself.
    emit order->activated(order->currentIndex());
    // Seeds sort as numbers; sorted as text they would come out as 1000, 20, 300.
    EXPECT_EQ(Column(*window, KeptLevelsTable::Seed),
              QStringList({QStringLiteral("20"), QStringLiteral("300"), QStringLiteral("1000")}));

    // A click on a column's header sorts by it.
    auto* view = Find<QTableView>(*window, object_names::kLevelsTable);
    emit view->horizontalHeader()->sectionClicked(KeptLevelsTable::Name);
    // The two names share "crate"; the space that follows in "crate hall" sorts before the "s" of
    // "crates".
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name),
              QStringList({QStringLiteral("crate hall"), QStringLiteral("crates"),
                           QStringLiteral("pits")}));
    // The order box follows the header click, so the two ways of sorting never show different
    // orders here.
    EXPECT_EQ(order->currentText(), QStringLiteral("By name"));
}

TEST_F(LevelsWindowTest, PlaysShowsAndCopiesTheCodeOfTheSelectedLevel) {
    const KeptLevel level = Keep(QStringLiteral("crates"), 12, 20);
    Keep(QStringLiteral("pits"), 10, 300);
    auto window = MakeWindow();
    auto* play = Find<QPushButton>(*window, object_names::kPlayLevelButton);
    // Nothing is selected in a new window, so there is no level to play yet.
    EXPECT_FALSE(play->isEnabled());
    window->Select({level.folder});
    ASSERT_TRUE(play->isEnabled());

    // The spy records only signals emitted after it is connected, so it has to exist before the
    // click.
    QSignalSpy played(window.get(), &LevelsWindow::PlayRequested);
    play->click();
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0][0].toString(), level.folder);

    Find<QPushButton>(*window, object_names::kShowLevelFolderButton)->click();
    // The folder is opened through the prompts, so the test sees the path and no file manager
    // starts.
    EXPECT_EQ(prompts_.documents, std::vector<QString>{level.folder});

    Find<QPushButton>(*window, object_names::kCopyLevelCodeButton)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), level.code);
    EXPECT_TRUE(level.code.startsWith(QStringLiteral("QLX1-")));
    EXPECT_TRUE(window->StatusText().endsWith(level.code));
}

TEST_F(LevelsWindowTest, RenamesTheSelectedLevelAsAMapName) {
    const KeptLevel level = Keep(QStringLiteral("quellix"), 12, 20);
    auto window = MakeWindow();
    window->Select({level.folder});
    // Set before the click, because the dialog is opened and answered while click() is still
    // running.
    prompts_.on_dialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(object_names::kRenameLevelBox)
            ->setText(QStringLiteral("  crate|hall  "));
        dialog.accept();
    };
    Find<QPushButton>(*window, object_names::kRenameLevelButton)->click();
    EXPECT_EQ(prompts_.dialogs, std::vector<QString>{object_names::kRenameLevelDialog});
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name), QStringList{QStringLiteral("cratehall")});
    // Listed afresh from disk, which shows that the new name reached the stored record and not
    // just the table.
    EXPECT_EQ(ListKeptLevels(LevelsDir(files_dir_)).levels.front().name,
              QStringLiteral("cratehall"));

    // Cancel keeps the name.
    prompts_.on_dialog = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(object_names::kRenameLevelBox)->setText(QStringLiteral("x"));
        dialog.reject();
    };
    window->Select({level.folder});
    Find<QPushButton>(*window, object_names::kRenameLevelButton)->click();
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name), QStringList{QStringLiteral("cratehall")});
}

TEST_F(LevelsWindowTest, DeletesSeveralLevelsAfterAsking) {
    const KeptLevel a = Keep(QStringLiteral("a"), 10, 1);
    const KeptLevel b = Keep(QStringLiteral("b"), 11, 2);
    const KeptLevel c = Keep(QStringLiteral("c"), 12, 3);
    auto window = MakeWindow();
    window->Select({a.folder, c.folder});

    // The first click is answered with no, and all three levels have to stay.
    prompts_.answers = {false};
    Find<QPushButton>(*window, object_names::kDeleteLevelsButton)->click();
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name).size(), 3);

    prompts_.answers = {true};
    Find<QPushButton>(*window, object_names::kDeleteLevelsButton)->click();
    // The names come in table order, newest first: c from 12 o'clock before a from 10, although a
    // was selected first. back() takes the second question, as the refused click asked one too.
    EXPECT_EQ(prompts_.questions.back(), QStringLiteral("Delete these 2 levels: c, a?"));
    EXPECT_EQ(Column(*window, KeptLevelsTable::Name), QStringList{QStringLiteral("b")});
    EXPECT_FALSE(QFileInfo::exists(a.folder));
    EXPECT_TRUE(QFileInfo::exists(b.folder));
}

TEST_F(LevelsWindowTest, NamesTheFoldersItSkipped) {
    Keep(QStringLiteral("crates"), 12, 20);
    // An empty folder beside the kept level has no record, so it is left out of the count and
    // named with the reason.
    ASSERT_TRUE(QDir().mkpath(JoinPath(kPlatform, LevelsDir(files_dir_), QStringLiteral("mine"))));
    auto window = MakeWindow();
    EXPECT_EQ(window->StatusText(),
              QStringLiteral("1 level. Skipped, as no kept level: mine: no level record"));
}

// "Enter Level Code…" in the main window's File menu.
class EnterLevelCodeTest : public LevelsWindowTest {
protected:
    std::unique_ptr<MainWindow> MakeMainWindow() {
        MainWindowEnvironment environment;
        environment.files_dir = files_dir_;
        // Home lies inside the temporary root and the list of tool folders is empty, so the window
        // is not handed the user's own folders.
        environment.home_dir = root_.filePath(QStringLiteral("home"));
        environment.platform = kPlatform;
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts_;
        return std::make_unique<MainWindow>(environment);
    }
    // Prepares the answer to the next code dialog. Code and accept are captured by value, since
    // the handler runs after Type has returned. With accept false the text is entered but the
    // dialog is not accepted, which counts as cancelling.
    void Type(const QString& code, bool accept = true) {
        prompts_.on_dialog = [code, accept](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(object_names::kLevelCodeBox)->setText(code);
            if (accept) dialog.accept();
        };
    }
};

TEST_F(EnterLevelCodeTest, ASoundCodeSetsTheBoxesAndTheSeed) {
    auto window = MakeMainWindow();
    QAction* command = window->findChild<QAction*>(object_names::kEnterLevelCodeCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    SettingsTexts sent;
    ApplyPreset(PresetKind::Realistic, sent);
    // One box is set by hand, so the code has to carry this value as well as those of the preset.
    sent.monster_boxes[0] = "64";
    const QString code =
        QString::fromStdString(EncodeLevelCode(LevelCodeContentOf(sent, std::uint32_t{4711})));
    // Leading spaces, lower case and a trailing newline, as a pasted code may have, must not
    // change what is read from it.
    Type(QStringLiteral("  ") + code.toLower() + QStringLiteral("\n"));
    command->trigger();

    EXPECT_EQ(prompts_.dialogs, std::vector<QString>{object_names::kLevelCodeDialog});
    EXPECT_EQ(prompts_.messages,
              std::vector<QString>{QStringLiteral(
                  "The level code set the settings and the seed 4711. GENERATE makes its level.")});
    // The model is checked first and then the controls, since a code has to reach both. The seed
    // also has to switch on the specified-seed option, not just fill its box.
    const SettingsTexts& shown = window->Model().State().settings;
    EXPECT_EQ(shown.monster_boxes, sent.monster_boxes);
    EXPECT_EQ(shown.weapons, sent.weapons);
    EXPECT_EQ(window->Controls().monster_boxes[0]->text(), QStringLiteral("64"));
    EXPECT_EQ(window->Controls().seed_box->text(), QStringLiteral("4711"));
    EXPECT_TRUE(window->Controls().specified_seed_option->isChecked());
    EXPECT_EQ(window->Controls().map_name_box->text(), QStringLiteral("quellix"));
}

TEST_F(EnterLevelCodeTest, AnUnsoundCodeChangesNothingAndSaysWhy) {
    auto window = MakeMainWindow();
    // A copy, not a reference, so the later comparisons are with the settings as they stood before
    // a code was typed.
    const SettingsTexts before = window->Model().State().settings;
    const std::string code = EncodeLevelCode(LevelCodeContentOf(before, std::uint32_t{4711}));

    // Dropping the last three characters leaves the QLX1- beginning intact, so the complaint is
    // about length; "hello" lacks that beginning and gets the other message.
    Type(QString::fromStdString(code.substr(0, code.size() - 3)));
    window->EnterLevelCode();
    Type(QStringLiteral("hello"));
    window->EnterLevelCode();
    EXPECT_EQ(prompts_.messages,
              std::vector<QString>({QStringLiteral("The level code is cut short: characters are "
                                                   "missing. The settings are as they were."),
                                    QStringLiteral("This is not a level code: a level code begins "
                                                   "with QLX1-. The settings are as they were.")}));
    EXPECT_EQ(window->Model().State().settings, before);

    // Cancel says nothing.
    Type(QString::fromStdString(code), false);
    window->EnterLevelCode();
    // The code is sound this time, yet the count stays at the two earlier messages because the
    // dialog was not accepted.
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(window->Model().State().settings, before);
}

TEST_F(EnterLevelCodeTest, TheViewMenuOpensTheLevels) {
    Keep(QStringLiteral("crates"), 12, 20);
    auto window = MakeMainWindow();
    QAction* command = window->findChild<QAction*>(object_names::kLevelsCommand);
    ASSERT_NE(command, nullptr);
    command->trigger();
    auto* levels = window->findChild<LevelsWindow*>(object_names::kLevelsWindow);
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->isVisible());
    EXPECT_EQ(Column(*levels, KeptLevelsTable::Name), QStringList{QStringLiteral("crates")});
    // A second trigger has to reuse the window already open: the main window still owns just one
    // LevelsWindow.
    command->trigger();
    EXPECT_EQ(window->findChildren<LevelsWindow*>().size(), 1);
}

}  // namespace
}  // namespace qlix
