#include "frontend/core/folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace qlix {
namespace {

// The tests build folders the way this platform writes them.
const FolderStyle kStyle = HostFolderStyle();

void MakeFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class RecordingUi final : public MakeSureUi {
public:
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    void OpenSettingsDialog() override {
        ++dialogs;
        if (on_dialog) on_dialog();
    }
    std::vector<QString> messages;
    int dialogs = 0;
    std::function<void()> on_dialog;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        places_.program_dir = Path("program");
        places_.home_dir = Path("home");
        places_.style = kStyle;
        places_.posix_tool_dirs = {Path("usr/local/bin"), Path("usr/bin")};
        ASSERT_TRUE(QDir().mkpath(places_.program_dir));
        ASSERT_TRUE(QDir().mkpath(places_.home_dir));
    }
    QString Path(const QString& relative) const {
        return kStyle == FolderStyle::Drives ? QDir::toNativeSeparators(root_.filePath(relative))
                                             : root_.filePath(relative);
    }
    QString GameIn(const QString& relative) const {
        return JoinFolder(Path(relative), GameExecutableName(kStyle), kStyle);
    }
    QString ToolsIn(const QString& relative) const {
        return JoinFolder(Path(relative), ToolsExecutableName(kStyle), kStyle);
    }
    QString SteamGame(const QString& steam) const {
        return Path(QStringLiteral("home/") + steam + QStringLiteral("/steamapps/common/Half-Life"));
    }

    QTemporaryDir root_;
    SearchPlaces places_;
    RecordingUi ui_;
};

TEST_F(FoldersTest, SuperFileExistsAsksDriveFolderThenFile) {
    MakeFile(GameIn("game"));
    ASSERT_TRUE(QDir().mkpath(Path("game/hl.sh.d")));
    EXPECT_TRUE(SuperFileExists(GameIn("game"), kStyle));
    EXPECT_FALSE(SuperFileExists(ToolsIn("game"), kStyle));
    EXPECT_FALSE(SuperFileExists(GameIn("nothere"), kStyle));
    EXPECT_FALSE(SuperFileExists(Path("game/hl.sh.d"), kStyle));  // a folder
    EXPECT_FALSE(SuperFileExists(QStringLiteral("/a"), FolderStyle::Posix));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("relative/hl_linux"), FolderStyle::Posix));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("relative\\hl.exe"), FolderStyle::Drives));
    EXPECT_FALSE(SuperFileExists(QString(), kStyle));
    // Drive letters: too short, not a letter, or a drive this system does not have.
    EXPECT_FALSE(SuperFileExists(QStringLiteral("C:"), FolderStyle::Drives));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("1:\\hl\\hl.exe"), FolderStyle::Drives));
#ifndef _WIN32
    EXPECT_FALSE(SuperFileExists(QStringLiteral("C:\\sierra\\half-life\\hl.exe"),
                                 FolderStyle::Drives));
#endif
}

TEST(SearchListTest, WindowsListsSearchTheProgramsDrive) {
    SearchPlaces places;
    places.program_dir = QStringLiteral("E:\\quellix");
    places.style = FolderStyle::Drives;
    const QStringList game = GameSearchList(places);
    ASSERT_EQ(game.size(), 9);
    EXPECT_EQ(game.front(), QStringLiteral("E:\\sierra\\half-life"));
    EXPECT_EQ(game[3], QStringLiteral("E:\\halflife"));
    EXPECT_EQ(game[7], QStringLiteral("E:\\games\\sierra\\halflife"));
    EXPECT_EQ(game.back(), QStringLiteral("E:\\quellix"));
    const QStringList tools = ToolsSearchList(places);
    ASSERT_EQ(tools.size(), 6);
    EXPECT_EQ(tools.front(), QStringLiteral("E:\\program files\\worldcraft"));
    EXPECT_EQ(tools[4], QStringLiteral("E:\\program files\\zhlt"));
    EXPECT_EQ(tools.back(), QStringLiteral("E:\\quellix"));
    EXPECT_EQ(GameExecutableName(FolderStyle::Drives), QStringLiteral("hl.exe"));
    EXPECT_EQ(ToolsExecutableName(FolderStyle::Drives), QStringLiteral("hlcsg.exe"));
}

TEST_F(FoldersTest, ValidFoldersAreKeptWithoutSearching) {
    MakeFile(GameIn("mine"));
    MakeFile(SteamGame(".steam/steam") + "/hl_linux");
    MakeFile(GameIn("program"));  // the last candidate on every platform
    MakeFile(ToolsIn("tools"));
    MakeFile(Path("usr/local/bin/hlcsg"));
    MakeFile(ToolsIn("program"));
    Folders folders{Path("mine"), Path("tools")};
    EXPECT_TRUE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(folders.gameDIR, Path("mine"));
    EXPECT_EQ(folders.zhltDIR, Path("tools"));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.dialogs, 0);
}

TEST_F(FoldersTest, FirstMatchOfEachListWins) {
    if (kStyle != FolderStyle::Posix) {
        GTEST_SKIP() << "Linux places; the drive lists are searched in DriveSearchLists";
    }
    MakeFile(SteamGame(".local/share/Steam") + "/hl_linux");
    MakeFile(SteamGame(".steam/steam") + "/hl_linux");
    MakeFile(Path("program/hl_linux"));
    MakeFile(Path("usr/bin/hlcsg"));
    MakeFile(Path("usr/local/bin/hlcsg"));
    MakeFile(Path("program/hlcsg"));
    Folders folders;
    EXPECT_TRUE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(folders.gameDIR, SteamGame(".steam/steam"));
    EXPECT_EQ(folders.zhltDIR, Path("usr/local/bin"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FoldersTest, ProgramFolderIsTheLastCandidate) {
    MakeFile(GameIn("program"));
    MakeFile(ToolsIn("program"));
    Folders folders{Path("gone"), QString()};
    EXPECT_TRUE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(folders.gameDIR, places_.program_dir);
    EXPECT_EQ(folders.zhltDIR, places_.program_dir);
}

TEST_F(FoldersTest, NeitherFoundAsksForBoth) {
    Folders folders{Path("gone"), Path("gone too")};
    ui_.on_dialog = [&] {
        // The dialog opens on the emptied folders and stores what the user typed.
        EXPECT_TRUE(folders.gameDIR.isEmpty());
        EXPECT_TRUE(folders.zhltDIR.isEmpty());
        folders.gameDIR = QStringLiteral("/typed/game");
    };
    EXPECT_FALSE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kBothFoldersMissing});
    EXPECT_EQ(ui_.dialogs, 1);
    EXPECT_EQ(folders.gameDIR, QStringLiteral("/typed/game"));
}

TEST_F(FoldersTest, MissingToolsAloneKeepTheGame) {
    MakeFile(GameIn("program"));
    Folders folders;
    EXPECT_FALSE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kToolsFolderMissing});
    EXPECT_EQ(folders.gameDIR, places_.program_dir);
    EXPECT_TRUE(folders.zhltDIR.isEmpty());
    EXPECT_EQ(ui_.dialogs, 1);
}

TEST_F(FoldersTest, MissingGameAloneKeepsTheTools) {
    MakeFile(ToolsIn("program"));
    Folders folders{Path("gone"), QString()};
    EXPECT_FALSE(MakeSure(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kGameFolderMissing});
    EXPECT_TRUE(folders.gameDIR.isEmpty());
    EXPECT_EQ(folders.zhltDIR, places_.program_dir);
    EXPECT_EQ(ui_.dialogs, 1);
}

// The drive lists name fixed folders at a drive's root, so this needs a drive of its own:
// tools/windows_test.sh gives the wine prefix a scratch drive and names its letter in
// QLIX_TEST_SCRATCH_DRIVE.
TEST(DriveSearchLists, FindTheFirstListedFoldersOnTheProgramsDriveWithoutAQuestion) {
    if (kStyle != FolderStyle::Drives) GTEST_SKIP() << "drive letters are Windows folders";
    const char* letter = std::getenv("QLIX_TEST_SCRATCH_DRIVE");
    if (letter == nullptr || *letter == '\0') {
        GTEST_SKIP() << "no scratch drive named in QLIX_TEST_SCRATCH_DRIVE";
    }
    const QString drive = QString::fromLatin1(letter, 1) + QStringLiteral(":");
    const QStringList made{QStringLiteral("\\sierra\\half-life\\hl.exe"),
                           QStringLiteral("\\half-life\\hl.exe"),
                           QStringLiteral("\\zhlt\\hlcsg.exe"),
                           QStringLiteral("\\program files\\zhlt\\hlcsg.exe"),
                           QStringLiteral("\\games\\quellix\\hlcsg.exe")};
    for (const QString& file : made) MakeFile(drive + file);
    SearchPlaces places;
    places.program_dir = drive + QStringLiteral("\\games\\quellix");
    places.style = FolderStyle::Drives;
    RecordingUi ui;
    Folders folders;
    EXPECT_TRUE(MakeSure(folders, places, ui));
    EXPECT_EQ(folders.gameDIR, drive + QStringLiteral("\\sierra\\half-life"));
    EXPECT_EQ(folders.zhltDIR, drive + QStringLiteral("\\zhlt"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.dialogs, 0);

    // A folder from config.txt that still holds its program is kept.
    Folders configured{drive + QStringLiteral("\\half-life"), places.program_dir};
    EXPECT_TRUE(MakeSure(configured, places, ui));
    EXPECT_EQ(configured.gameDIR, drive + QStringLiteral("\\half-life"));
    EXPECT_EQ(configured.zhltDIR, places.program_dir);
    for (const char* folder : {"\\sierra", "\\half-life", "\\zhlt", "\\program files",
                                  "\\games"}) {
        QDir(drive + QString::fromLatin1(folder)).removeRecursively();
    }
}

TEST_F(FoldersTest, AnExeIsNoGameOutsideWindows) {
    MakeFile(Path("program/hl.exe"));
    MakeFile(Path("program/hlcsg.exe"));
    EXPECT_FALSE(FolderHoldsGame(places_.program_dir, FolderStyle::Posix));
    EXPECT_FALSE(FolderHoldsTools(places_.program_dir, FolderStyle::Posix));
}

}  // namespace
}  // namespace qlix
