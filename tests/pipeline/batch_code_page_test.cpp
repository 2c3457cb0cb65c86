// SPDX-License-Identifier: GPL-3.0-or-later
// compile.bat run by the real cmd.exe in folders whose names hold letters outside ASCII, with
// the tools on another drive than the programs: the batch reaches every folder by its name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "frontend/pipeline/compiled_level.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "process_test_support.h"
#include "stand_ins.h"
#include "windows_stand_ins.h"

namespace qlix {
namespace {

using testing_support::ReadWhole;
using testing_support::WriteBytes;

TEST(BatchCodePage, AFolderWithoutAFormInTheConsolesCodePageIsRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "batch files are Windows'; elsewhere the bytes are the file names' own";
#else
    // No console code page holds both Greek and Cyrillic letters.
    EXPECT_FALSE(BatchFileBytes(QStringLiteral("cd /d \"C:\\\u03a9\u0416\"")));
    EXPECT_EQ(BatchFileBytes(QStringLiteral("@echo off")), QByteArray("@echo off"));
#endif
}

TEST(BatchCodePage, TheRefusalNamesTheFolderAndTheLetter) {
#ifndef _WIN32
    GTEST_SKIP() << "batch files are Windows'; elsewhere the bytes are the file names' own";
#else
    // Greek and Cyrillic share no console code page: one of the two letters has no form.
    const QString folder = QStringLiteral("C:\\Users\\\u03a9\u0416");
    const std::optional<QChar> letter = FirstLetterWithoutBatchForm(folder);
    ASSERT_TRUE(letter);
    EXPECT_TRUE(*letter == QChar(0x03a9) || *letter == QChar(0x0416));
    EXPECT_FALSE(FirstLetterWithoutBatchForm(QStringLiteral("C:\\Users\\Bob")));
    EXPECT_TRUE(UnreadableFolderInBatchText(QStringLiteral("compile.bat"), folder, *letter)
                    .contains(folder + QStringLiteral(" holds the letter ") + *letter));
#endif
}

#ifdef _WIN32
// Quellix below C:\users\José, the game in ...\Spiele\Müller\Half-Life without its maps folder,
// the tools on a second drive.
TEST(BatchCodePage, AccentedFoldersAndToolsOnAnotherDriveCompileAndCopyTheLevel) {
    const QString drive = qEnvironmentVariable("QLIX_TEST_SCRATCH_DRIVE");
    if (drive.isEmpty()) GTEST_SKIP() << "no second drive (tools/windows_test.sh maps one)";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = QDir::toNativeSeparators(root.path());
    const QString files_dir = base + QStringLiteral("\\Jos\u00e9\\Downloads\\Quellix");
    const QString game_dir = base + QStringLiteral("\\Spiele\\M\u00fcller\\Half-Life");
    QTemporaryDir tools_root(drive + QStringLiteral(":/zhlt-XXXXXX"));
    ASSERT_TRUE(tools_root.isValid());
    const QString tools_dir = QDir::toNativeSeparators(tools_root.path());
    for (const QString& dir : {files_dir, game_dir}) ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_NO_FATAL_FAILURE(testing_support::CopyWindowsStandIns(tools_dir, game_dir));
    WriteBytes(files_dir + QStringLiteral("\\cp.map"), "{ map }");
    WriteBytes(tools_dir + QStringLiteral("\\cp.rad"), LightFileText().toLatin1());
    WriteBytes(files_dir + QStringLiteral("\\batch.tmp"), "");
    const CompileFolders folders{game_dir, tools_dir, files_dir};
    const std::optional<QByteArray> batch = BatchFileBytes(CompileBatText("cp", folders));
    ASSERT_TRUE(batch);
    WriteBytes(files_dir + QStringLiteral("\\compile.bat"), *batch);

    QProcess cmd;
    cmd.setWorkingDirectory(files_dir);
    cmd.start(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), QStringLiteral("compile.bat")});
    ASSERT_TRUE(cmd.waitForFinished(testing_support::kProgramDeadlineMs));

    EXPECT_TRUE(ReadWhole(tools_dir + QStringLiteral("\\calls.txt"))
                    .contains("|hlrad " + testing_support::PlannedArguments(3, "cp").toLocal8Bit()))
        << cmd.readAll().toStdString();
    const QByteArray bsp = ReadWhole(game_dir + QStringLiteral("\\valve\\maps\\cp.bsp"));
    EXPECT_EQ(CheckCompiledLevel(bsp.left(kBspHeaderBytes), bsp.size()), LevelVerdict::Complete);
    // md made the folder named, no namesake with another letter.
    EXPECT_EQ(QDir(base + QStringLiteral("\\Spiele")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("M\u00fcller")});
    EXPECT_FALSE(QFile::exists(tools_dir + QStringLiteral("\\cp.rad")));
    // The last cd /d found the program folder again, where the marker goes.
    EXPECT_FALSE(QFile::exists(files_dir + QStringLiteral("\\batch.tmp")));
}
#endif

}  // namespace
}  // namespace qlix
