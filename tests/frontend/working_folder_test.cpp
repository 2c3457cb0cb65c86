// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/working_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// Builds throwaway folder trees under a temporary root and checks which folders
// ChooseWorkingFolder picks for them. Path turns a relative name into one under that root, and
// Ship lays down the two files a release brings. A test lays out its tree, passes the program's
// folder and a data folder, then compares the returned paths. Some tests also read the disk
// afterwards, because the call can copy dofile.txt into the data folder as well as choose a path.
class WorkingFolderTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test works with paths under
    // an invalid root.
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }
    QString Path(const QString& relative) const { return root_.filePath(relative); }
    // A failed ASSERT leaves only this helper; the calling test still carries on, with the failure
    // recorded.
    void Ship(const QString& dir) {
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(WriteWholeFile(dir + QStringLiteral("/dofile.txt"), "shipped settings"));
        ASSERT_TRUE(WriteWholeFile(dir + QStringLiteral("/help.txt"), "help"));
    }
    QTemporaryDir root_;
};

TEST_F(WorkingFolderTest, AWritablePortableFolderKeepsEveryFile) {
    Ship(Path("quellix"));
    const WorkingFolder folder = ChooseWorkingFolder(Path("quellix"), Path("data/Quellix"));
    EXPECT_EQ(folder.files_dir, Path("quellix"));
    EXPECT_EQ(folder.install_dir, Path("quellix"));
    EXPECT_EQ(folder.shipped_dir, Path("quellix"));
    // The data folder is not even created when the portable folder is chosen.
    EXPECT_FALSE(QFileInfo::exists(Path("data")));
    // The probe leaves nothing behind.
    EXPECT_EQ(
        QDir(Path("quellix")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{"dofile.txt", "help.txt"}));
}

// Root writes anywhere, so the system layout alone must send the files to the user's folder.
TEST_F(WorkingFolderTest, ASystemInstallUsesTheDataFolderSeededOnce) {
    // The shipped files sit beside the program's folder, not in it: from usr/bin they are found in
    // usr/share/quellix.
    Ship(Path("usr/share/quellix"));
    ASSERT_TRUE(QDir().mkpath(Path("usr/bin")));
    const WorkingFolder folder =
        ChooseWorkingFolder(Path("usr/bin"), Path("home/.local/share/Quellix"));
    EXPECT_EQ(folder.files_dir, Path("home/.local/share/Quellix"));
    EXPECT_EQ(folder.install_dir, Path("usr/bin"));
    EXPECT_EQ(folder.shipped_dir, Path("usr/share/quellix"));
    EXPECT_EQ(ReadWholeFile(Path("home/.local/share/Quellix/dofile.txt")), "shipped settings");
    // The user's own settings are never replaced by the shipped ones.
    ASSERT_TRUE(WriteWholeFile(Path("home/.local/share/Quellix/dofile.txt"), "mine"));
    // The result is dropped because only the effect on the existing dofile.txt matters here.
    ChooseWorkingFolder(Path("usr/bin"), Path("home/.local/share/Quellix"));
    EXPECT_EQ(ReadWholeFile(Path("home/.local/share/Quellix/dofile.txt")), "mine");
    // Hidden entries are listed too, so a leftover with a dot name would also show after the two
    // calls.
    EXPECT_EQ(
        QDir(Path("usr/bin")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{});
}

// The Windows installer's folder is writable under wine and for some users on Windows; its
// uninstaller shows it is an installed copy, whose files belong in the user's AppData.
TEST_F(WorkingFolderTest, AnInstallersFolderUsesTheDataFolder) {
    Ship(Path("Program Files/Quellix"));
    ASSERT_TRUE(WriteWholeFile(Path("Program Files/Quellix/Uninstall.exe"), "uninstaller"));
    const WorkingFolder folder =
        ChooseWorkingFolder(Path("Program Files/Quellix"), Path("AppData/Roaming/Quellix"));
    EXPECT_EQ(folder.files_dir, Path("AppData/Roaming/Quellix"));
    EXPECT_EQ(folder.install_dir, Path("Program Files/Quellix"));
    EXPECT_EQ(folder.shipped_dir, Path("Program Files/Quellix"));
    EXPECT_EQ(ReadWholeFile(Path("AppData/Roaming/Quellix/dofile.txt")), "shipped settings");
    // Ignoring case puts Uninstall.exe last; by character code its capital U (85) would sort
    // before the d (100) of dofile.txt.
    EXPECT_EQ(QDir(Path("Program Files/Quellix"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase),
              (QStringList{"dofile.txt", "help.txt", "Uninstall.exe"}));
}

TEST_F(WorkingFolderTest, WithoutADataFolderNothingGoesToTheRoot) {
    Ship(Path("usr/share/quellix"));
    ASSERT_TRUE(QDir().mkpath(Path("usr/bin")));
    // With no data folder the program's own folder is used, despite the system layout. Appending
    // "/dofile.txt" to an empty folder name would give a path in the file system's root.
    const WorkingFolder folder = ChooseWorkingFolder(Path("usr/bin"), QString());
    EXPECT_EQ(folder.files_dir, Path("usr/bin"));
    EXPECT_EQ(folder.shipped_dir, Path("usr/share/quellix"));
}

// Needs a user whom permissions stop: CI runs this test as such a user.
TEST_F(WorkingFolderTest, AReadOnlyPortableFolderUsesTheDataFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's write permission is an access list on Windows, which Qt's "
                    "permission bits do not set; the read-only case is held on Linux";
#else
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
#endif
    Ship(Path("quellix"));
    // The execute bit stays, since without it the files inside could not be opened and there would
    // be nothing to seed from.
    ASSERT_TRUE(QFile::setPermissions(Path("quellix"), QFile::ReadOwner | QFile::ExeOwner));
    const WorkingFolder folder = ChooseWorkingFolder(Path("quellix"), Path("data/Quellix"));
    // Write permission comes back before any check, because QTemporaryDir cannot delete the files
    // in a read-only folder.
    QFile::setPermissions(Path("quellix"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(FolderIsWritable(Path("no such folder")));
    EXPECT_EQ(folder.files_dir, Path("data/Quellix"));
    EXPECT_EQ(folder.install_dir, Path("quellix"));
    EXPECT_EQ(folder.shipped_dir, Path("quellix"));
    EXPECT_EQ(ReadWholeFile(Path("data/Quellix/dofile.txt")), "shipped settings");
}

}  // namespace
}  // namespace qlix
