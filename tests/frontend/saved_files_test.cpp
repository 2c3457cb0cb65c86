// SPDX-License-Identifier: GPL-3.0-or-later
// The front end's own files on a disk that fails: the old file is kept byte for byte and the
// reason is given in words.

#include <gtest/gtest.h>

#include <QString>

#include "frontend/core/config_file.h"
#include "frontend/core/text_files.h"
#include "tests/support/full_disk.h"

namespace qlix {
namespace {

QString InDisk(const test::SmallDisk& disk, const char* name) {
    return QString::fromStdString((disk.Path() / name).string());
}

// The write that Qt's QSaveFile reports as done on a full disk, leaving an empty file behind.
TEST(SavedFilesOnAFullDisk, KeepTheOldBytesAndSayWhy) {
    const test::SmallDisk disk;
    QLIX_SKIP_WITHOUT(disk);
    const QByteArray old_settings =
        "// Quellix DoFile\r\n\\sierra\\half-life\\valve\\halflife.wad;";
    const QString dofile = InDisk(disk, "dofile.txt");
    ASSERT_EQ(SaveWholeFile(dofile, old_settings), std::nullopt);
    const Folders old_folders{QStringLiteral("/games/half-life"), QStringLiteral("/usr/bin")};
    ASSERT_TRUE(WriteConfigFile(QString::fromStdString(disk.Path().string()), old_folders));
    disk.Fill();

    EXPECT_EQ(SaveWholeFile(dofile, QByteArray(785, 'n')),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(ReadWholeFile(dofile), old_settings);
    EXPECT_FALSE(WriteConfigFile(QString::fromStdString(disk.Path().string()),
                                 {QStringLiteral("/other"), QStringLiteral("/tools")}));
    EXPECT_EQ(ReadConfigFile(QString::fromStdString(disk.Path().string())), old_folders);
}

}  // namespace
}  // namespace qlix
