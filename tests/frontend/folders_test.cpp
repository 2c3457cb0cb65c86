// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// The tests build folders the way this platform writes them.
const Platform kPlatform = HostPlatform();

// An empty file is enough here, because the searches under test go by a file's name and place. A
// failed ASSERT in this helper returns from the helper alone, so the calling test carries on and
// then fails on its own checks as well.
void MakeFile(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Stands in for the message box and the Settings dialog, so that a test can check both what the
// user was told and how often the dialog came up. It is passed to EnsureFolders, which calls it
// before returning.
class RecordingUi final : public EnsureFoldersUi {
public:
    void ShowMessage(const QString& text) override { messages.push_back(text); }
    void OpenSettingsDialog() override {
        ++dialogs;
        if (on_dialog) on_dialog();
    }
    std::vector<QString> messages;
    int dialogs = 0;
    // Runs inside OpenSettingsDialog, while EnsureFolders is still at work, so a test can look at
    // the folders as the dialog would find them and change them as a user would. Left unset, the
    // dialog counts as opened and closed without a change.
    std::function<void()> on_dialog;
};

// Gives each test its own temporary root with a program folder and a home folder in it. The search
// places point below that root, so a test decides which candidates hold a game or tools by
// creating files there.
class FoldersTest : public ::testing::Test {
protected:
    // Only the program and home folders are made here. The two tool folders are merely named, in
    // search order, and come into being when a test puts a file in them. A failed ASSERT in SetUp
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        places_.program_dir = Path("program");
        places_.home_dir = Path("home");
        places_.platform = kPlatform;
        places_.posix_tool_dirs = {Path("usr/local/bin"), Path("usr/bin")};
        ASSERT_TRUE(QDir().mkpath(places_.program_dir));
        ASSERT_TRUE(QDir().mkpath(places_.home_dir));
    }
    // Turns a path relative to the temporary root into an absolute one. On Windows it also
    // switches to backslashes, because the tests compare folders as text and a forward slash would
    // make equal folders differ.
    QString Path(const QString& relative) const {
        return kPlatform == Platform::Windows ? QDir::toNativeSeparators(root_.filePath(relative))
                                              : root_.filePath(relative);
    }
    QString GameIn(const QString& relative) const {
        return JoinPath(kPlatform, Path(relative), GameExecutableName(kPlatform));
    }
    QString ToolsIn(const QString& relative) const {
        return JoinPath(kPlatform, Path(relative), ToolsExecutableName(kPlatform));
    }
    // Returns the folder and not the program in it, so callers append "/hl_linux" to create the
    // game. For ".steam/steam" it gives home/.steam/steam/steamapps/common/Half-Life below the
    // root.
    QString SteamGame(const QString& steam) const {
        return Path(QStringLiteral("home/") + steam +
                    QStringLiteral("/steamapps/common/Half-Life"));
    }

    QTemporaryDir root_;
    SearchPlaces places_;
    RecordingUi ui_;
};

TEST_F(FoldersTest, SuperFileExistsAsksDriveFolderThenFile) {
    MakeFile(GameIn("game"));
    // A folder whose name looks like a file's, used further down to show that an existing path
    // counts only when it is a file.
    ASSERT_TRUE(QDir().mkpath(Path("game/hl.sh.d")));
    EXPECT_TRUE(SuperFileExists(GameIn("game"), kPlatform));
    EXPECT_FALSE(SuperFileExists(ToolsIn("game"), kPlatform));
    EXPECT_FALSE(SuperFileExists(GameIn("nothere"), kPlatform));
    EXPECT_FALSE(SuperFileExists(Path("game/hl.sh.d"), kPlatform));  // a folder
    // These paths fail on their form: a file directly in the root, then relative paths in both
    // platforms' spelling, then an empty one. The platform is an argument, so the Windows rules
    // are checked on other hosts too.
    EXPECT_FALSE(SuperFileExists(QStringLiteral("/a"), Platform::Posix));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("relative/hl_linux"), Platform::Posix));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("relative\\hl.exe"), Platform::Windows));
    EXPECT_FALSE(SuperFileExists(QString(), kPlatform));
    // Drive letters: too short, not a letter, or a drive this system does not have.
    EXPECT_FALSE(SuperFileExists(QStringLiteral("C:"), Platform::Windows));
    EXPECT_FALSE(SuperFileExists(QStringLiteral("1:\\hl\\hl.exe"), Platform::Windows));
#ifndef _WIN32
    // The path is well formed, so the answer rests on the drive. A host without drive letters has
    // no C:, whereas a Windows machine might really hold this file, hence the condition around it.
    EXPECT_FALSE(
        SuperFileExists(QStringLiteral("C:\\sierra\\half-life\\hl.exe"), Platform::Windows));
#endif
}

// The lists are built from the places alone, so this runs on every host. The 15 game folders are
// eight fixed ones on E:, the program folder at index 8, and six Steam folders, three for each of
// the two drives.
TEST(SearchListTest, WindowsListsSearchTheProgramsDrive) {
    SearchPlaces places;
    places.program_dir = QStringLiteral("E:\\quellix");
    places.platform = Platform::Windows;
    const QStringList game = GameSearchList(places);
    ASSERT_EQ(game.size(), 15);
    EXPECT_EQ(game.front(), QStringLiteral("E:\\sierra\\half-life"));
    EXPECT_EQ(game[3], QStringLiteral("E:\\halflife"));
    EXPECT_EQ(game[7], QStringLiteral("E:\\games\\sierra\\halflife"));
    EXPECT_EQ(game[8], QStringLiteral("E:\\quellix"));
    // Then Steam's library, on the program's drive first and then on C:.
    EXPECT_EQ(game.mid(9),
              (QStringList{"E:\\Program Files (x86)\\Steam\\steamapps\\common\\Half-Life",
                           "E:\\Program Files\\Steam\\steamapps\\common\\Half-Life",
                           "E:\\Steam\\steamapps\\common\\Half-Life",
                           "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Half-Life",
                           "C:\\Program Files\\Steam\\steamapps\\common\\Half-Life",
                           "C:\\Steam\\steamapps\\common\\Half-Life"}));
    // Five fixed folders on the program's drive, then the program folder. Steam's folders have no
    // part in the tools list.
    const QStringList tools = ToolsSearchList(places);
    ASSERT_EQ(tools.size(), 6);
    EXPECT_EQ(tools.front(), QStringLiteral("E:\\program files\\worldcraft"));
    EXPECT_EQ(tools[4], QStringLiteral("E:\\program files\\zhlt"));
    EXPECT_EQ(tools.back(), QStringLiteral("E:\\quellix"));
    EXPECT_EQ(GameExecutableName(Platform::Windows), QStringLiteral("hl.exe"));
    EXPECT_EQ(ToolsExecutableName(Platform::Windows), QStringLiteral("hlcsg.exe"));
}

TEST_F(FoldersTest, ValidFoldersAreKeptWithoutSearching) {
    // The configured folders hold their programs, and so do several search candidates. If
    // EnsureFolders searched although the configured folders are good, one of those candidates
    // would replace them and the comparisons below would fail.
    MakeFile(GameIn("mine"));
    MakeFile(SteamGame(".steam/steam") + "/hl_linux");
    MakeFile(GameIn("program"));  // the last candidate on every platform
    MakeFile(ToolsIn("tools"));
    MakeFile(Path("usr/local/bin/hlcsg"));
    MakeFile(ToolsIn("program"));
    Folders folders{Path("mine"), Path("tools")};
    EXPECT_TRUE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(folders.game_dir, Path("mine"));
    EXPECT_EQ(folders.tools_dir, Path("tools"));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.dialogs, 0);
}

TEST_F(FoldersTest, FirstMatchOfEachListWins) {
    if (kPlatform != Platform::Posix) {
        GTEST_SKIP() << "Linux places; the drive lists are searched in DriveSearchLists";
    }
    // The files are made in a different order from the search's, with .local/share/Steam before
    // .steam/steam and usr/bin before usr/local/bin. The result therefore has to come from the
    // order of the lists and not from the age of the files.
    MakeFile(SteamGame(".local/share/Steam") + "/hl_linux");
    MakeFile(SteamGame(".steam/steam") + "/hl_linux");
    MakeFile(Path("program/hl_linux"));
    MakeFile(Path("usr/bin/hlcsg"));
    MakeFile(Path("usr/local/bin/hlcsg"));
    MakeFile(Path("program/hlcsg"));
    Folders folders;
    EXPECT_TRUE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(folders.game_dir, SteamGame(".steam/steam"));
    EXPECT_EQ(folders.tools_dir, Path("usr/local/bin"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FoldersTest, ProgramFolderIsTheLastCandidate) {
    MakeFile(GameIn("program"));
    MakeFile(ToolsIn("program"));
    // One folder is set but does not exist and the other is empty. Both states have to start a
    // search, and each search has only the program folder to find.
    Folders folders{Path("gone"), QString()};
    EXPECT_TRUE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(folders.game_dir, places_.program_dir);
    EXPECT_EQ(folders.tools_dir, places_.program_dir);
}

TEST_F(FoldersTest, NeitherFoundAsksForBoth) {
    Folders folders{Path("gone"), Path("gone too")};
    // The lambda holds a reference to the same Folders object that EnsureFolders is changing. This
    // pins the order of steps: folders that were not found are emptied first, and only then does
    // the dialog open.
    ui_.on_dialog = [&] {
        // The dialog opens on the emptied folders and stores what the user typed.
        EXPECT_TRUE(folders.game_dir.isEmpty());
        EXPECT_TRUE(folders.tools_dir.isEmpty());
        folders.game_dir = QStringLiteral("/typed/game");
    };
    // The result stays false although the dialog stored a folder: it tells whether the folders
    // were found, not what was typed. The typed folder is kept without a new search, and two
    // missing folders still cause one message and one dialog.
    EXPECT_FALSE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kBothFoldersMissing});
    EXPECT_EQ(ui_.dialogs, 1);
    EXPECT_EQ(folders.game_dir, QStringLiteral("/typed/game"));
}

// The two folders are searched for independently. The game found in the program folder is stored
// even though the call as a whole returns false for want of the tools.
TEST_F(FoldersTest, MissingToolsAloneKeepTheGame) {
    MakeFile(GameIn("program"));
    Folders folders;
    EXPECT_FALSE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kToolsFolderMissing});
    EXPECT_EQ(folders.game_dir, places_.program_dir);
    EXPECT_TRUE(folders.tools_dir.isEmpty());
    EXPECT_EQ(ui_.dialogs, 1);
}

// The mirror case, with a stale game folder: since no replacement is found, "gone" is cleared and
// not left for later code to use, while the tools found are stored.
TEST_F(FoldersTest, MissingGameAloneKeepsTheTools) {
    MakeFile(ToolsIn("program"));
    Folders folders{Path("gone"), QString()};
    EXPECT_FALSE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kGameFolderMissing});
    EXPECT_TRUE(folders.game_dir.isEmpty());
    EXPECT_EQ(folders.tools_dir, places_.program_dir);
    EXPECT_EQ(ui_.dialogs, 1);
}

// The drive lists name fixed folders at a drive's root, so this needs a drive of its own:
// tools/windows_test.sh gives the wine prefix a scratch drive and names its letter in
// QLIX_TEST_SCRATCH_DRIVE.
TEST(DriveSearchLists, FindTheFirstListedFoldersOnTheProgramsDriveWithoutAQuestion) {
    if (kPlatform != Platform::Windows) GTEST_SKIP() << "drive letters are Windows folders";
    const char* letter = std::getenv("QLIX_TEST_SCRATCH_DRIVE");
    if (letter == nullptr || *letter == '\0') {
        GTEST_SKIP() << "no scratch drive named in QLIX_TEST_SCRATCH_DRIVE";
    }
    // Only the first character of the variable counts, so "T" and "T:" both give the drive "T:".
    const QString drive = QString::fromLatin1(letter, 1) + QStringLiteral(":");
    // Each program lies in more than one listed folder, so the order of the lists decides. The
    // tools are in \zhlt, in \program files\zhlt and in the program folder, and the first of these
    // must win.
    const QStringList made{
        QStringLiteral("\\sierra\\half-life\\hl.exe"), QStringLiteral("\\half-life\\hl.exe"),
        QStringLiteral("\\zhlt\\hlcsg.exe"), QStringLiteral("\\program files\\zhlt\\hlcsg.exe"),
        QStringLiteral("\\games\\quellix\\hlcsg.exe")};
    for (const QString& file : made) MakeFile(drive + file);
    SearchPlaces places;
    places.program_dir = drive + QStringLiteral("\\games\\quellix");
    places.platform = Platform::Windows;
    RecordingUi ui;
    Folders folders;
    EXPECT_TRUE(EnsureFolders(folders, places, ui));
    EXPECT_EQ(folders.game_dir, drive + QStringLiteral("\\sierra\\half-life"));
    EXPECT_EQ(folders.tools_dir, drive + QStringLiteral("\\zhlt"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.dialogs, 0);

    // A folder from config.txt that still holds its program is kept.
    Folders configured{drive + QStringLiteral("\\half-life"), places.program_dir};
    // \sierra\half-life comes earlier in the game list and \zhlt earlier in the tools list. Both
    // still hold their programs, so keeping the configured pair shows that no search took place.
    EXPECT_TRUE(EnsureFolders(configured, places, ui));
    EXPECT_EQ(configured.game_dir, drive + QStringLiteral("\\half-life"));
    EXPECT_EQ(configured.tools_dir, places.program_dir);
    // These folders lie at the drive's root, outside a temporary folder, so they have to be
    // removed by hand. The checks above are EXPECTs, which let a failing test go on to this loop;
    // an ASSERT there would leave the files behind for the next run.
    for (const char* folder : {"\\sierra", "\\half-life", "\\zhlt", "\\program files", "\\games"}) {
        QDir(drive + QString::fromLatin1(folder)).removeRecursively();
    }
}

// The platform is given as Posix whatever the host is. Both Windows programs are present in the
// folder, and their names must not count under the Posix rules.
TEST_F(FoldersTest, AnExeIsNoGameOutsideWindows) {
    MakeFile(Path("program/hl.exe"));
    MakeFile(Path("program/hlcsg.exe"));
    EXPECT_FALSE(FolderHoldsGame(places_.program_dir, Platform::Posix));
    EXPECT_FALSE(FolderHoldsTools(places_.program_dir, Platform::Posix));
}

// The list has 12 entries, 9 plus Steam's three, where a program on another drive gets 15. The
// drive is given as a small "c:", so the comparison with C: has to ignore case, while the entries
// keep the letter as the program folder spells it.
TEST(SearchListTest, SteamOnCIsSearchedOnceWhenTheProgramIsOnC) {
    SearchPlaces places;
    places.program_dir = QStringLiteral("c:\\quellix");
    places.platform = Platform::Windows;
    const QStringList game = GameSearchList(places);
    ASSERT_EQ(game.size(), 12);
    EXPECT_EQ(game.back(), QStringLiteral("c:\\Steam\\steamapps\\common\\Half-Life"));
}

// Each build of the compile tools is recognised by its own names, and EnsureFolders, the browser
// and the scripts learn the set from the one table.
struct ToolSetCase {
    const char* file;  // the first tool as it lies in the folder
    Platform platform;
    const char* expected_csg;  // nullptr: no set
};

// Takes the temporary folders from FoldersTest and only the parameter from WithParamInterface.
// TestWithParam would not do as the second base, since it brings in ::testing::Test once more.
class ToolSetTest : public FoldersTest, public ::testing::WithParamInterface<ToolSetCase> {};

TEST_P(ToolSetTest, FolderIsRecognisedByAnyBuildsNames) {
    const ToolSetCase& row = GetParam();
    // Files are made with the host's path rules, so each host runs its own platform's rows and
    // skips the others.
    if (row.platform != kPlatform) GTEST_SKIP() << "names of the other platform's folders";
    MakeFile(Path("tools/") + QString::fromLatin1(row.file));
    // The set names its tools without an extension. A folder with hlcsg_x64.exe on Windows gives
    // the csg name "hlcsg_x64", which is why the expected names in the table below have no ".exe".
    const std::optional<ToolSet> set = ToolSetInFolder(Path("tools"), row.platform);
    if (row.expected_csg == nullptr) {
        EXPECT_FALSE(set.has_value());
        EXPECT_FALSE(FolderHoldsTools(Path("tools"), row.platform));
        return;
    }
    ASSERT_TRUE(set.has_value());
    EXPECT_STREQ(set->csg, row.expected_csg);
    EXPECT_TRUE(FolderHoldsTools(Path("tools"), row.platform));
}

// The rows without a set mark the limits: Posix names must match in case ("sdhlcsg" is refused),
// the extension must suit the platform, and a folder with only the hlbsp tool does not count,
// because the csg tool is what identifies a build.
INSTANTIATE_TEST_SUITE_P(
    Builds, ToolSetTest,
    ::testing::Values(ToolSetCase{"hlcsg", Platform::Posix, "hlcsg"},
                      ToolSetCase{"hlcsg_x64", Platform::Posix, "hlcsg_x64"},
                      ToolSetCase{"sdHLCSG", Platform::Posix, "sdHLCSG"},
                      ToolSetCase{"sdhlcsg", Platform::Posix, nullptr},
                      ToolSetCase{"sdHLCSG.exe", Platform::Posix, nullptr},
                      ToolSetCase{"hlbsp_x64", Platform::Posix, nullptr},
                      ToolSetCase{"hlcsg.exe", Platform::Windows, "hlcsg"},
                      ToolSetCase{"hlcsg_x64.exe", Platform::Windows, "hlcsg_x64"},
                      ToolSetCase{"sdHLCSG.exe", Platform::Windows, "sdHLCSG"},
                      ToolSetCase{"sdHLCSG", Platform::Windows, nullptr},
                      ToolSetCase{"hlbsp_x64.exe", Platform::Windows, nullptr}));

TEST(ToolSetTableTest, WindowsNamesCarryExeAndTheFirstSetHeldWins) {
    // The held files are listed in another order than the table of sets. Windows finds no
    // hlcsg.exe, since the bare "hlcsg" lacks the extension, and so settles on hlcsg_x64.exe
    // before it comes to sdHLCSG.exe. Posix takes the bare "hlcsg".
    const QStringList held{"sdHLCSG.exe", "hlcsg_x64.exe", "hlcsg"};
    const auto holds = [&](const QString& file) { return held.contains(file); };
    const std::optional<ToolSet> windows = FindToolSet(Platform::Windows, holds);
    ASSERT_TRUE(windows.has_value());
    EXPECT_STREQ(windows->rad, "hlrad_x64");
    const std::optional<ToolSet> posix = FindToolSet(Platform::Posix, holds);
    ASSERT_TRUE(posix.has_value());
    EXPECT_STREQ(posix->csg, "hlcsg");
    // When the callback holds nothing, the search ends without a set and does not fall back on a
    // default.
    EXPECT_FALSE(FindToolSet(Platform::Posix, [](const QString&) { return false; }).has_value());
    EXPECT_EQ(ToolFileName(kToolSets[2].vis, Platform::Windows), QStringLiteral("sdHLVIS.exe"));
}

#ifndef _WIN32
// A folder whose name is not UTF-8 is still asked for its files by its own bytes. (Windows
// names files in UTF-16, where no such names exist.)
TEST_F(FoldersTest, AFolderNamedInOtherBytesIsFound) {
    // The byte E9 opens a three-byte sequence in UTF-8, so a name that ends with it is not valid
    // UTF-8. The folder and its file are made with the C calls, which take the bytes as they are.
    const QByteArray name = QFile::encodeName(Path("caf")) + "\xe9";
    ASSERT_EQ(::mkdir(name.constData(), 0755), 0);
    const QByteArray csg = name + "/sdHLCSG";
    FILE* made = std::fopen(csg.constData(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    // The name has to survive the way into a QString and back unchanged. If the stray byte became
    // a replacement character, the lookup below would ask for a folder that does not exist.
    const QString folder = FromFileNameBytes(name);
    EXPECT_EQ(ToFileNameBytes(folder), name);
    EXPECT_TRUE(FolderHoldsTools(folder, Platform::Posix));
    // Qt could not name these to remove them with the temporary folder.
    std::remove(csg.constData());
    ::rmdir(name.constData());
}
#endif

TEST_F(FoldersTest, EnsureFoldersFindsTheSdBuildInLocalBin) {
    if (kPlatform != Platform::Posix) {
        GTEST_SKIP() << "Linux places; the drive lists are searched in DriveSearchLists";
    }
    // The game only needs to be there so that EnsureFolders can return true.
    MakeFile(Path("program/hl_linux"));
    MakeFile(Path("home/.local/bin/sdHLCSG"));
    // A later folder holds the plain hlcsg, which comes before sdHLCSG in the table of sets. The
    // expected result shows that the order of folders goes first: each folder is asked for a whole
    // set before the next one is tried.
    MakeFile(Path("usr/bin/hlcsg"));
    Folders folders;
    EXPECT_TRUE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(folders.tools_dir, Path("home/.local/bin"));
    EXPECT_EQ(ToolsSearchList(places_), (QStringList{Path("home/.local/bin"), Path("usr/local/bin"),
                                                     Path("usr/bin"), places_.program_dir}));
}

// Works as MakeFile does but with content, and replaces what an existing file held. The file is
// closed on return, so the bytes are on their way to the system before the code under test opens
// it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(FoldersTest, SteamLibrariesFollowTheKnownSteamFolders) {
    if (kPlatform != Platform::Posix) {
        GTEST_SKIP() << "Linux places; the drive lists are searched in DriveSearchLists";
    }
    const QString library = Path("games/SteamLibrary");
    // Library "0" is the Steam folder itself, which is already a known place, so it must not
    // appear twice. Library "1" is new and goes behind the known Steam folders. The number under
    // "apps" belongs to a nested block and is not a library.
    WriteFile(Path("home/.local/share/Steam/steamapps/libraryfolders.vdf"),
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                  Path("home/.local/share/Steam").toUtf8() +
                  "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.toUtf8() +
                  "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"70\"\t\t\"123\"\n\t\t}\n\t}\n}\n");
    // A damaged file in the Flatpak Steam is passed over.
    WriteFile(Path("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                   "libraryfolders.vdf"),
              "\"libraryfolders\" { \"0\" { \"path\" \"/never");
    const QStringList game = GameSearchList(places_);
    // The three known Steam folders are listed even when nothing exists there, as with
    // .steam/steam here. The damaged file costs only the libraries it would have named: its own
    // Steam folder stays in the list.
    EXPECT_EQ(game, (QStringList{SteamGame(".steam/steam"), SteamGame(".local/share/Steam"),
                                 SteamGame(".var/app/com.valvesoftware.Steam/.local/share/Steam"),
                                 library + "/steamapps/common/Half-Life", places_.program_dir}));
    MakeFile(library + "/steamapps/common/Half-Life/hl_linux");
    MakeFile(Path("usr/bin/hlcsg"));
    Folders folders;
    EXPECT_TRUE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(folders.game_dir, library + "/steamapps/common/Half-Life");
}

// A library file listing thousands of libraries, most of them more than once: each is listed
// once, in the file's order; a changed file is read again.
TEST_F(FoldersTest, ALongLibraryFileListsEachLibraryOnceAndIsReadAgainWhenChanged) {
    if (kPlatform != Platform::Posix) GTEST_SKIP() << "Linux places";
    const QString vdf = Path("home/.steam/steam/steamapps/libraryfolders.vdf");
    QByteArray text = "\"libraryfolders\"\n{\n";
    constexpr int kLibraries = 2000;
    // Writes 8000 entries for 2000 different folders. Entry 2000 names /lib/0 again, as do entries
    // 4000 and 6000, so three quarters of the entries are repeats to be dropped.
    for (int i = 0; i < 4 * kLibraries; ++i) {
        text += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"/lib/" +
                QByteArray::number(i % kLibraries) + "\"\n\t}\n";
    }
    WriteFile(vdf, text + "}\n");
    const QStringList game = GameSearchList(places_);
    // Three Steam installs, the libraries, the program folder.
    ASSERT_EQ(game.size(), 3 + kLibraries + 1);
    EXPECT_EQ(game[3], QStringLiteral("/lib/0/steamapps/common/Half-Life"));
    EXPECT_EQ(game[3 + kLibraries - 1],
              QStringLiteral("/lib/%1/steamapps/common/Half-Life").arg(kLibraries - 1));
    // Asking again with the file unchanged must give the same list, whether or not the file is
    // read a second time.
    EXPECT_EQ(GameSearchList(places_), game);

    // The file is replaced between two calls in the same process, so an answer remembered from the
    // old content must not be given for the new one.
    WriteFile(vdf, "\"libraryfolders\" { \"0\" { \"path\" \"/elsewhere\" } }");
    EXPECT_EQ(GameSearchList(places_).at(3),
              QStringLiteral("/elsewhere/steamapps/common/Half-Life"));
}

// A library whose name holds a double quote is passed over by the search, as Settings refuses
// it: found, it would break the level's texture line and every compile.
TEST_F(FoldersTest, ASteamLibraryWithAQuoteIsPassedOver) {
    if (kPlatform != Platform::Posix) GTEST_SKIP() << "Linux places";
    const QByteArray quoted = Path("games/My \"Games\"").toUtf8();
    quoted.size();
    // In the library file a quote inside a string is written as \" and the reader turns it back.
    // Unescaped, it would end the string early and the file would count as damaged, which would
    // test something else.
    QByteArray escaped = quoted;
    escaped.replace("\"", "\\\"");
    WriteFile(Path("home/.steam/steam/steamapps/libraryfolders.vdf"),
              "\"libraryfolders\" { \"0\" { \"path\" \"" + escaped +
                  "\" } \"1\" { \"path\" \"/plain\" } }");
    // A game really lies in the quoted library, so its name is the only reason to pass it over.
    // The tools made below leave the game as the one thing missing, hence the single message about
    // it.
    MakeFile(QString::fromUtf8(quoted) + "/steamapps/common/Half-Life/hl_linux");
    const QStringList game = GameSearchList(places_);
    EXPECT_FALSE(game.contains(QString::fromUtf8(quoted) + "/steamapps/common/Half-Life"));
    // Only the one entry is dropped; the next library of the same file is still listed.
    EXPECT_TRUE(game.contains(QStringLiteral("/plain/steamapps/common/Half-Life")));
    MakeFile(Path("usr/bin/hlcsg"));
    Folders folders;
    EXPECT_FALSE(EnsureFolders(folders, places_, ui_));
    EXPECT_EQ(ui_.messages, std::vector<QString>{kGameFolderMissing});
}

// On Windows a folder whose name leaves no room for the level in it is refused at once.
TEST(UnusableFolderNameTest, RefusesWindowsFoldersTooLongForTheirFiles) {
    const QString game = QStringLiteral("game folder");
    // "C:\" has 3 characters, so 197 more make exactly 200, the longest name allowed. The call
    // below adds one, and the message must give the actual length, 201.
    const QString longest = QStringLiteral("C:\\") + QString(kMostWindowsFolderLength - 3, u'g');
    EXPECT_EQ(UnusableFolderName(longest, game, Platform::Windows), std::nullopt);
    const std::optional<QString> too_long =
        UnusableFolderName(longest + u'g', game, Platform::Windows);
    ASSERT_TRUE(too_long.has_value());
    EXPECT_EQ(*too_long,
              QStringLiteral("The game folder cannot be used: its name is 201 characters "
                             "long, and the game and the compile tools reach no file in "
                             "a folder of more than 200. Please choose a folder with a "
                             "shorter name."));
    // Elsewhere a long path is no problem.
    EXPECT_EQ(UnusableFolderName(QStringLiteral("/") + QString(400, u'g'), game, Platform::Posix),
              std::nullopt);
}

TEST(UnusableFolderNameTest, RefusesQuotesAndLineBreaksSayingWhy) {
    const QString game = QStringLiteral("game folder");
    EXPECT_EQ(UnusableFolderName(QStringLiteral("/opt/Half-Life 1 'x' & y"), game), std::nullopt);
    // An empty name gets no complaint: here it means that no folder is set, which EnsureFolders
    // deals with in its own way.
    EXPECT_EQ(UnusableFolderName(QString(), game), std::nullopt);
    const std::optional<QString> quote = UnusableFolderName(QStringLiteral("C:\\a\"b"), game);
    ASSERT_TRUE(quote.has_value());
    EXPECT_TRUE(quote->startsWith(QStringLiteral("The game folder cannot be used")));
    EXPECT_TRUE(quote->contains(QStringLiteral("double quote")));
    // Either half of a line end is refused, also at the very end of the name. The configuration
    // file keeps one folder to a line, so such a name would not read back as the same folder.
    for (const char* name : {"/opt/a\nb", "/opt/a\rb", "/opt/ab\r\n"}) {
        const std::optional<QString> line = UnusableFolderName(QString::fromLatin1(name), game);
        ASSERT_TRUE(line.has_value()) << name;
        EXPECT_TRUE(line->contains(QStringLiteral("line break")));
    }
}

struct VdfCase {
    const char* name;
    QByteArray text;
    // Without a value the text is damaged and nothing of it is used. An empty list means something
    // else: the text is well formed but names no library.
    std::optional<QStringList> folders;
};

class SteamLibraryFileTest : public ::testing::TestWithParam<VdfCase> {};

// A library read before the damage must not be returned: "OpenBrace" has a complete path "/a" and
// still expects no list at all.
TEST_P(SteamLibraryFileTest, ListsEveryLibraryOrNothingWhenDamaged) {
    EXPECT_EQ(SteamLibraryFolders(GetParam().text), GetParam().folders);
}

// "Older" has the path directly behind a numbered key, spells the root key with capitals and holds
// a key that is not a number, which is skipped. "DeepNesting" has 100000 balanced blocks, which
// must neither exhaust the stack nor count as damage; its root key is another one, so the list is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Files, SteamLibraryFileTest,
    ::testing::Values(
        VdfCase{"Current",
                "\"libraryfolders\"\n{\n\"0\"\n{\n\"path\" \"/a\"\n\"label\" \"\"\n"
                "\"apps\" { \"70\" \"1\" }\n}\n\"1\" { \"path\" \"/b c\" }\n}\n",
                QStringList{"/a", "/b c"}},
        VdfCase{"Older", "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1\" \"1\" \"/old\" }",
                QStringList{"/old"}},
        VdfCase{"EscapesAndComments",
                "// made by Steam\n\"libraryfolders\" { \"0\" { \"path\" \"/x\\\\y\\\"z\" } }",
                QStringList{"/x\\y\"z"}},
        VdfCase{"Empty", "", QStringList{}},
        VdfCase{"OpenQuote", "\"libraryfolders\" { \"0\" { \"path\" \"/a", std::nullopt},
        VdfCase{"OpenBrace", "\"libraryfolders\" { \"0\" { \"path\" \"/a\"", std::nullopt},
        VdfCase{"BraceTooMany", "\"libraryfolders\" { } }", std::nullopt},
        VdfCase{"KeyWithoutValue", "\"libraryfolders\" { \"0\" }", std::nullopt},
        VdfCase{"BlockWithoutKey", "{ \"path\" \"/a\" }", std::nullopt},
        VdfCase{"DeepNesting",
                QByteArray("\"k\" {").repeated(100000) + QByteArray("}").repeated(100000),
                QStringList{}}),
    [](const ::testing::TestParamInfo<VdfCase>& param_info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so a new case must follow that too.
        return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace qlix
