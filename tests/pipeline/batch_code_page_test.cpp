// SPDX-License-Identifier: GPL-3.0-or-later
// compile.bat run by the real cmd.exe in folders whose names hold letters outside ASCII, with
// the tools on another drive than the programs: the batch reaches every folder by its name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "frontend/pipeline/compile_runner.h"
#include "frontend/pipeline/compiled_level.h"
#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "frontend/pipeline/process_launcher.h"
#include "pipeline_fakes.h"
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

// A player whose user name (and game folder) hold letters the console's code page has no
// form for: compile.bat names those folders by their 8.3 short names, its other lines stay as
// they are, and the real cmd.exe compiles and copies the level into the game.
TEST(BatchCodePage, FoldersWithoutAFormAreNamedByTheirShortNames) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = QDir::toNativeSeparators(root.path());
    const QString user = QStringLiteral("\u03a9\u0416ukasz");
    const QString files_dir =
        base + QStringLiteral("\\Users\\") + user + QStringLiteral("\\Quellix");
    const QString game_dir =
        base + QStringLiteral("\\Gry\\") + user + QStringLiteral("\\Half-Life");
    const QString tools_dir = base + QStringLiteral("\\zhlt");
    for (const QString& dir : {files_dir, game_dir, tools_dir}) ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_NO_FATAL_FAILURE(testing_support::CopyWindowsStandIns(tools_dir, game_dir));
    WriteBytes(files_dir + QStringLiteral("\\cp.map"), "{ map }");
    ASSERT_TRUE(FirstLetterWithoutBatchForm(files_dir));
    DiskFiles files;
    const std::optional<QString> short_files = files.ShortPath(files_dir);
    ASSERT_TRUE(short_files) << "the volume keeps no short names";
    EXPECT_FALSE(FirstLetterWithoutBatchForm(*short_files)) << short_files->toStdString();

    testing_support::FakeHost host;
    QtProcessLauncher launcher(QString(), files_dir + QStringLiteral("\\quellix.log"),
                               Platform::Windows);
    PipelineEnv env{host, files, launcher, files_dir, Platform::Windows};
    std::optional<CompilePlan> plan =
        PlanCompile(Platform::Windows, QStringLiteral("cp.map"),
                    CompileFolders{game_dir, tools_dir, files_dir}, CompileProfile::Normal);
    ASSERT_TRUE(plan);
    Compile compile{*plan, {}, std::nullopt};
    StartOutcome started;
    const std::optional<QString> failure = RunStepsBeforeScript(compile, env, started);
    ASSERT_FALSE(failure) << failure->toStdString();
    ASSERT_TRUE(testing_support::WaitUntil(
        [&] { return !QFile::exists(files_dir + QStringLiteral("\\batch.tmp")); }));

    const QByteArray bsp = ReadWhole(game_dir + QStringLiteral("\\valve\\maps\\cp.bsp"));
    EXPECT_EQ(CheckCompiledLevel(bsp.left(kBspHeaderBytes), bsp.size()), LevelVerdict::Complete);
    // The lines that name no such folder are the batch's own.
    const QList<QByteArray> lines =
        ReadWhole(files_dir + QStringLiteral("\\compile.bat")).split('\n');
    const QStringList planned = CompileBatLinesOf(*plan);
    ASSERT_EQ(lines.size(), planned.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = planned[i];
        if (line.contains(user)) {
            EXPECT_FALSE(QString::fromLatin1(lines[i]).contains(user.mid(2)));
        } else {
            EXPECT_EQ(QString::fromLatin1(lines[i]).trimmed(), line) << i;
        }
    }
}
#endif

}  // namespace
}  // namespace qlix
