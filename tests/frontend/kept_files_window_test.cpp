// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps the player's files: other editors' line ends, damaged files kept aside,
// folders that are missing now, folder names the level cannot hold, a full disk, and a
// second window in the same folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fake_prompts.h"
#include "frontend/app/main_window.h"
#include "frontend/app/second_start.h"
#include "frontend/app/settings_dialog.h"
#include "frontend/core/presets.h"
#include "frontend/core/single_instance.h"
#include "frontend/core/text_files.h"
#include "tests/support/full_disk.h"

namespace qlix {
namespace {

const Platform kPlatform = HostPlatform();

QString Native(const QString& path) {
    return kPlatform == Platform::Windows ? QDir::toNativeSeparators(path) : path;
}

QByteArray Bytes(const QString& path) { return ReadWholeFile(path).value_or("<missing>"); }

void Put(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder holding the game and the tools, in a folder given by the test.
class KeptFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }

    void UseFolder(const QString& folder) {
        files_dir_ = Native(folder);
        ASSERT_TRUE(QDir().mkpath(files_dir_));
        Put(File(GameExecutableName(kPlatform)), "");
        Put(File(ToolsExecutableName(kPlatform)), "");
    }
    QString File(const QString& name) const { return JoinPath(kPlatform, files_dir_, name); }

    std::unique_ptr<MainWindow> MakeWindow() {
        MainWindowEnvironment environment;
        environment.files_dir = files_dir_;
        environment.home_dir = root_.filePath(QStringLiteral("home"));
        environment.platform = kPlatform;
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts_;
        return std::make_unique<MainWindow>(environment);
    }
    // The shipped settings with a value of the test's own, as the window writes them.
    QByteArray SettingsWithSevenAlienGrunts() const {
        SettingsTexts texts;
        // Not = "7": GCC 12 for Windows warns wrongly of overlap in that assignment.
        texts.monster_boxes[1] = std::string(1, '7');
        return QByteArray::fromStdString(
            DoFileText(texts, ToFileNameBytes(files_dir_).toStdString(), kPlatform));
    }

    QTemporaryDir root_;
    QString files_dir_;
    FakePrompts prompts_;
};

// A dofile.txt saved by a Linux editor (LF line ends) shows its values, and the close keeps
// them (in the window's own CR LF form).
TEST_F(KeptFilesTest, AnLfDoFileShowsItsValuesAndTheCloseKeepsThem) {
    UseFolder(root_.filePath("program"));
    QByteArray lf = SettingsWithSevenAlienGrunts();
    lf.replace("\r\n", "\n");
    Put(File("dofile.txt"), lf + "\n");
    {
        auto window = MakeWindow();
        window->Load();
        EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front().toStdString();
        EXPECT_EQ(window->Controls().monster_boxes[1]->text(), QStringLiteral("7"));
        EXPECT_EQ(window->Controls().map_name_box->text(), QStringLiteral("quellix"));
        window->show();
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(Bytes(File("dofile.txt")), SettingsWithSevenAlienGrunts());
    EXPECT_FALSE(QFile::exists(File("dofile.txt.bak")));
}

// A damaged dofile.txt is kept as dofile.txt.bak before anything is written over it.
TEST_F(KeptFilesTest, ADamagedDoFileIsKeptAsBakBeforeItIsWrittenOver) {
    UseFolder(root_.filePath("program"));
    const QByteArray damaged = "// my own notes\r\nmonsters: lots\r\n";
    Put(File("dofile.txt"), damaged);
    {
        auto window = MakeWindow();
        window->Load();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_TRUE(prompts_.messages[0].startsWith(QString::fromLatin1(kDoFileReadError)));
        EXPECT_TRUE(prompts_.messages[0].contains(QStringLiteral("kept as dofile.txt.bak")))
            << prompts_.messages[0].toStdString();
        EXPECT_EQ(Bytes(File("dofile.txt.bak")), damaged);
        window->show();
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(Bytes(File("dofile.txt.bak")), damaged);
    EXPECT_NE(Bytes(File("dofile.txt")), damaged);
}

TEST_F(KeptFilesTest, AConfigFileOfOtherContentIsKeptAsBak) {
    UseFolder(root_.filePath("program"));
    const QByteArray other = "[quellix]\ngame=/opt/hl\ntools=/opt/zhlt\n";
    Put(File("config.txt"), other);
    auto window = MakeWindow();
    window->Load();
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_TRUE(prompts_.messages[0].contains(QStringLiteral("kept as config.txt.bak")))
        << prompts_.messages[0].toStdString();
    EXPECT_EQ(Bytes(File("config.txt.bak")), other);
}

// A game folder on a drive that is not there now (unmounted) stays in config.txt; the tools
// folder found by the search is written as found.
TEST_F(KeptFilesTest, AGameFolderThatIsMissingNowStaysInConfigTxt) {
    UseFolder(root_.filePath("program"));
    QFile::remove(File(GameExecutableName(kPlatform)));
    const QString unmounted = Native(root_.filePath("unmounted/Half-Life"));
    Put(File("config.txt"), ToFileNameBytes(unmounted + "\r\n" + files_dir_));
    {
        auto window = MakeWindow();
        window->Load();  // asks for the game; the dialog is closed as by Esc
        ASSERT_EQ(prompts_.dialogs.size(), 1u);
        window->show();
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(Bytes(File("config.txt")), ToFileNameBytes(unmounted + "\r\n" + files_dir_));

    // The player's own choice in Settings replaces it.
    prompts_ = FakePrompts();
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& settings = dynamic_cast<SettingsDialog&>(dialog);
        settings.GameFolderBox()->setText(files_dir_);
        settings.accept();
    };
    Put(File(GameExecutableName(kPlatform)), "");
    {
        auto window = MakeWindow();
        window->Load();
        window->OpenSettingsDialog();
        window->show();
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(Bytes(File("config.txt")), ToFileNameBytes(files_dir_ + "\r\n" + files_dir_));
}

// A double quote or a line break in a folder would break the level's wad line and the
// compile script: Settings refuses it, saying why, and keeps the folder it had.
TEST_F(KeptFilesTest, SettingsRefusesFolderNamesTheLevelCannotHold) {
    UseFolder(root_.filePath("program"));
    auto window = MakeWindow();
    window->Load();
    prompts_.messages.clear();
    const Folders before = window->Model().State().folders;
    for (const QString& bad : {QStringLiteral("/opt/Half\"Life"), QStringLiteral("/opt/a\nb")}) {
        bool stayed_open = false;
        prompts_.on_dialog = [&](QDialog& dialog) {
            auto& settings = dynamic_cast<SettingsDialog&>(dialog);
            settings.GameFolderBox()->setText(bad);
            settings.accept();
            stayed_open = settings.result() != QDialog::Accepted;
            // The player mends the box; now it closes.
            settings.GameFolderBox()->setText(before.game_dir);
            settings.accept();
        };
        window->OpenSettingsDialog();
        EXPECT_TRUE(stayed_open);
        ASSERT_FALSE(prompts_.messages.empty());
        EXPECT_TRUE(prompts_.messages.back().startsWith("The game folder cannot be used"))
            << prompts_.messages.back().toStdString();
        EXPECT_EQ(window->Model().State().folders.game_dir, before.game_dir);
    }
}

// On a disk filled to its last byte, GENERATE and Exit leave dofile.txt and config.txt byte
// for byte as they were, and the window says it could not save.
TEST_F(KeptFilesTest, AFullDiskKeepsDoFileAndConfigTxtAndSaysSo) {
    const test::SmallDisk disk(256 * 1024);
    QLIX_SKIP_WITHOUT(disk);
    UseFolder(QString::fromStdString(disk.Path().string()));
    Put(File("dofile.txt"), SettingsWithSevenAlienGrunts());
    Put(File("config.txt"), ToFileNameBytes(files_dir_ + "\r\n" + files_dir_));
    const QByteArray dofile = Bytes(File("dofile.txt"));
    const QByteArray config = Bytes(File("config.txt"));
    auto window = MakeWindow();
    window->Load();
    ASSERT_TRUE(prompts_.messages.empty());
    window->show();
    disk.Fill();

    window->Controls().monster_boxes[1]->setText(QStringLiteral("9"));
    window->Controls().generate_button->click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0],
              QStringLiteral("Could not save dofile.txt: No space left on device"));
    EXPECT_TRUE(window->Controls().generate_button->isEnabled());
    EXPECT_EQ(Bytes(File("dofile.txt")), dofile);

    // Closing would lose the edit: the player is asked, and by default the window stays.
    const QString question = QStringLiteral(
                                 "Could not save config.txt: No space left on device.\n"
                                 "Could not save dofile.txt: No space left on device.") +
                             kExitLosesUnsavedSettings;
    prompts_.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts_.questions, std::vector<QString>{question});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Controls().tick_timer->isActive());
    EXPECT_EQ(window->Controls().monster_boxes[1]->text(), QStringLiteral("9"));

    prompts_.answers = {true};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts_.questions, (std::vector<QString>{question, question}));
    EXPECT_EQ(prompts_.messages,
              std::vector<QString>{"Could not save dofile.txt: No space left on device"});
    EXPECT_EQ(Bytes(File("dofile.txt")), dofile);
    EXPECT_EQ(Bytes(File("config.txt")), config);
}

// Room made again, the next close saves the edit.
TEST_F(KeptFilesTest, AFullDiskExitKeptOpenSavesOnceThereIsRoom) {
    const test::SmallDisk disk(256 * 1024);
    QLIX_SKIP_WITHOUT(disk);
    UseFolder(QString::fromStdString(disk.Path().string()));
    Put(File("dofile.txt"), SettingsWithSevenAlienGrunts());
    auto window = MakeWindow();
    window->Load();
    window->show();
    disk.Fill();
    window->Controls().monster_boxes[1]->setText(QStringLiteral("9"));
    prompts_.answers = {false};
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(QFile::remove(QString::fromStdString((disk.Path() / ".filler").string())));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts_.questions.size(), 1u);
    EXPECT_NE(Bytes(File("dofile.txt")).indexOf("\r\n9\t// monster_alien_grunt\r\n"), -1);
}

// A second start in the same folder opens no second main window: the first comes forward and
// the user is told so.
TEST_F(KeptFilesTest, ASecondStartShowsNoSecondWindowAndBringsTheFirstForward) {
    UseFolder(root_.filePath("program"));
    FolderLock first_lock(files_dir_);
    ASSERT_TRUE(first_lock.Take());
    auto window = MakeWindow();
    window->Load();
    window->show();
    const ComeForwardWatch come_forward(files_dir_, *window);
    prompts_.messages.clear();

    FolderLock second_lock(files_dir_);
    EXPECT_FALSE(second_lock.Take());
    TellAlreadyRunning(second_lock, files_dir_, prompts_,
                       [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], QStringLiteral("Quellix is already running in ") +
                                        QDir::toNativeSeparators(files_dir_) +
                                        QStringLiteral(". Its window has been brought to the "
                                                       "front."));
    int main_windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow*>(widget) != nullptr) ++main_windows;
    }
    EXPECT_EQ(main_windows, 1);
    EXPECT_FALSE(QFile::exists(File(kComeForwardFile)));
}

// Where the first window does not answer, the user reads where Quellix runs.
TEST_F(KeptFilesTest, ASecondStartThatGetsNoAnswerSaysWhereQuellixRuns) {
    UseFolder(root_.filePath("program"));
    FolderLock first_lock(files_dir_);
    ASSERT_TRUE(first_lock.Take());
    FolderLock second_lock(files_dir_);
    ASSERT_FALSE(second_lock.Take());
    TellAlreadyRunning(second_lock, files_dir_, prompts_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].contains(
        QStringLiteral("It runs as process %1").arg(QCoreApplication::applicationPid())))
        << prompts_.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(File(kComeForwardFile)));
}

// A lock this machine cannot judge (written elsewhere, empty, a link) names its file and asks;
// Take over is the default answer. Exit leaves the lock as it was.
TEST_F(KeptFilesTest, ALockThatCannotBeJudgedNamesItsFileAndOffersTakeOver) {
    UseFolder(root_.filePath("program"));
    const QString lock_file = File(kInstanceLockFile);
    struct Lock {
        std::function<void()> make;
        QString doubt;
    };
    std::vector<Lock> locks = {
        {[&] { Put(lock_file, "99999\nQuellix\notherhost\n"); },
         QStringLiteral("was written by process 99999 on otherhost, another computer")},
        {[&] { Put(lock_file, ""); }, QStringLiteral("is empty or damaged")},
    };
#ifndef _WIN32
    // Windows makes a shortcut file, no link.
    locks.push_back({[&] { ASSERT_TRUE(QFile::link(File("nowhere"), lock_file)); },
                     QStringLiteral("is not a regular file")});
#endif
    for (const Lock& lock : locks) {
        QFile::remove(lock_file);
        lock.make();
        const QString question = TakeOverQuestion(files_dir_, Native(lock_file), lock.doubt);
        EXPECT_TRUE(question.contains(Native(lock_file) + u' ' + lock.doubt));
        prompts_.questions.clear();
        prompts_.answers = {false};
        {
            FolderLock refused(files_dir_);
            EXPECT_FALSE(TakeFolder(refused, files_dir_, prompts_));
            EXPECT_EQ(prompts_.questions, std::vector<QString>{question});
            EXPECT_TRUE(QFileInfo(lock_file).exists() || QFileInfo(lock_file).isSymLink());
        }
        prompts_.answers = {true};
        FolderLock taken(files_dir_);
        EXPECT_TRUE(TakeFolder(taken, files_dir_, prompts_)) << lock.doubt.toStdString();
        // The folder is this process's now: a further start finds it held.
        FolderLock further(files_dir_);
        EXPECT_FALSE(further.Take());
        EXPECT_EQ(further.DoubtAboutHolder(), std::nullopt);
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

// The window starts without waiting on a FIFO named dofile.txt or config.txt, and does not read
// a dofile.txt larger than any it writes; a file of random bytes is damaged, as the generator
// finds it.
TEST_F(KeptFilesTest, DoFilesThatAreNoSettingsAreNotTakenAsSettings) {
    UseFolder(root_.filePath("program"));
    SettingsTexts shipped;
    ApplyPreset(PresetKind::Default, shipped);

    QByteArray huge(2 * 1024 * 1024, '\n');
    huge.prepend(kDoFileHeader);
    Put(File("dofile.txt"), huge);
    {
        auto window = MakeWindow();
        window->Load();
        EXPECT_EQ(prompts_.messages,
                  std::vector<QString>{QStringLiteral(
                      "dofile.txt is larger than Quellix ever writes it (over 1024 KB), so it was "
                      "not read. It has been moved to dofile.txt.bak, so nothing of it is lost.")});
        EXPECT_EQ(window->Model().State().settings, shipped);
        EXPECT_EQ(Bytes(File("dofile.txt.bak")), huge);
    }

    prompts_.messages.clear();
    QByteArray random(64 * 1024, '\0');
    std::uint32_t state = 1;
    for (char& byte : random) {
        state = state * 214013u + 2531011u;
        byte = static_cast<char>(state >> 16);
    }
    Put(File("dofile.txt"), random);
    {
        auto window = MakeWindow();
        window->Load();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_TRUE(prompts_.messages[0].startsWith(QString::fromLatin1(kDoFileReadError)));
        EXPECT_EQ(Bytes(File("dofile.txt.bak")), random);
    }
#ifndef _WIN32
    prompts_.messages.clear();
    for (const char* name : {"dofile.txt", "config.txt"}) {
        QFile::remove(File(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(File(name)).constData(), 0644), 0);
    }
    {
        auto window = MakeWindow();
        window->Load();
        EXPECT_EQ(prompts_.messages,
                  (std::vector<QString>{
                      QStringLiteral("config.txt could not be read (Not a regular file), so "
                                     "Quellix leaves it as it is."),
                      QStringLiteral("dofile.txt could not be read (Not a regular file), so "
                                     "Quellix leaves it as it is.")}));
        EXPECT_EQ(window->Model().State().settings, shipped);
        window->show();
        EXPECT_TRUE(window->close());
    }
    EXPECT_TRUE(QFileInfo(File("dofile.txt")).isFile() == false);
#endif
}

// A lock left by a Quellix that crashed is taken over.
TEST_F(KeptFilesTest, ALockLeftByACrashIsTakenOver) {
    UseFolder(root_.filePath("program"));
    // A process that has ended, and whose handles are closed: its number is free.
    qint64 gone = 0;
    {
        QProcess ended;
        ended.start(QCoreApplication::applicationFilePath(), {"--gtest_list_tests"});
        ASSERT_TRUE(ended.waitForStarted(30000));
        gone = ended.processId();
        ASSERT_TRUE(ended.waitForFinished(30000));
    }
    // The lock such a process leaves when it crashes: its number, its name, and no host (this
    // one, however the system spells its name).
    Put(File(kInstanceLockFile), QByteArray::number(gone) + "\nQuellix\n\n");
    FolderLock lock(files_dir_);
    EXPECT_TRUE(lock.Take());
}

}  // namespace
}  // namespace qlix
