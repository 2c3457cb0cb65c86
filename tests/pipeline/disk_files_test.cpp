// SPDX-License-Identifier: GPL-3.0-or-later
// The pipeline's file operations on the real disk, for folder names the folder search finds.

#include "frontend/pipeline/disk_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// A game folder named in Latin-1 on a UTF-8 system: the compile's level in it is found as the
// folder search found the folder, by the name's own bytes.
TEST(DiskFilesTest, FindsFilesInFoldersWhoseNamesAreNotUtf8) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16";
#else
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string folder = root.path().toStdString() + "/M\xfcller";
    std::filesystem::create_directories(folder + "/valve/maps");
    std::ofstream(folder + "/valve/maps/quellix.bsp") << "bsp";
    const QString level = FromFileNameBytes(QByteArray::fromStdString(folder)) +
                          QStringLiteral("/valve/maps/quellix.bsp");

    DiskFiles files;
    EXPECT_TRUE(files.Exists(level));
    EXPECT_TRUE(files.LastModified(level).has_value());
    EXPECT_FALSE(files.Exists(level + QStringLiteral(".missing")));
    EXPECT_FALSE(files.LastModified(level + QStringLiteral(".missing")).has_value());
    // Written whole into the same folder.
    const QString light =
        FromFileNameBytes(QByteArray::fromStdString(folder)) + QStringLiteral("/quellix.rad");
    EXPECT_EQ(files.WriteWhole(light, "LITEPANEL1"), std::nullopt);
    std::ifstream written(folder + "/quellix.rad");
    std::string text;
    std::getline(written, text);
    EXPECT_EQ(text, "LITEPANEL1");
#endif
}

// A write that fails says why in the system's words, and leaves nothing behind.
TEST(DiskFilesTest, AWriteThatFailsSaysWhy) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString light = root.filePath(QStringLiteral("no such folder/quellix.rad"));
    DiskFiles files;
    const std::optional<QString> why = files.WriteWhole(light, "LITEPANEL1");
    ASSERT_TRUE(why.has_value());
    EXPECT_FALSE(why->isEmpty());
    EXPECT_FALSE(files.Exists(light));
    // The same words as the whole-file writer gives the front end's own files.
    EXPECT_EQ(why, SaveWholeFile(light, "LITEPANEL1"));
}

}  // namespace
}  // namespace qlix
