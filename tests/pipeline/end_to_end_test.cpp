// SPDX-License-Identifier: GPL-3.0-or-later
// The whole pipeline on this system: the real generator, stand-in compile tools and a
// stand-in game, driven through the buttons and ticks with the real file and process layer.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline.h"
#include "frontend/pipeline/process_launcher.h"
#include "pipeline_fakes.h"
#include "pipeline_test_programs.h"
#include "process_test_support.h"
#include "stand_ins.h"
#include "test_paths.h"
#include "windows_stand_ins.h"

namespace qlix {
namespace {

// What the stand-in tools record of the four calls: the program as `before` ends with, then the
// arguments the compile's plan gives it.
QByteArray ToolCalls(const QByteArray& before, const char* base) {
    static const char* const kTools[] = {"hlcsg", "hlbsp", "hlvis", "hlrad"};
    QByteArray calls;
    for (int i = 0; i < 4; ++i) {
        calls += before + kTools[i] + ' ' +
                 testing_support::PlannedArguments(i, QString::fromLatin1(base)).toLocal8Bit() +
                 '\n';
    }
    return calls;
}

using testing_support::FakeHost;
using testing_support::MakeStandInGame;
using testing_support::MakeStandInTools;
using testing_support::ReadWhole;
using testing_support::WaitForFile;
using testing_support::WaitUntil;

// The tools folder's files with their sizes and times, to show that the compile left it as
// it was.
std::vector<std::pair<QString, QDateTime>> FolderContent(const QString& dir) {
    std::vector<std::pair<QString, QDateTime>> content;
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        content.emplace_back(entry.fileName() + u' ' + QString::number(entry.size()),
                             entry.lastModified());
    }
    return content;
}

// Takes write permission away from a folder (as for /usr/bin) and gives it back at the end,
// so that the temporary folder can be removed whatever the test found.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& dir) : dir_(dir) {
        ok_ = QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder() {
        QFile::setPermissions(dir_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool ok() const { return ok_; }

private:
    QString dir_;
    bool ok_ = false;
};

struct ToolsFolderCase {
    const char* name;
    const char* folder;  // below the test's root
    bool read_only;      // chmod 555, like an installed /usr/bin
    friend std::ostream& operator<<(std::ostream& out, const ToolsFolderCase& c) {
        return out << c.name;
    }
};

class EndToEnd : public testing::TestWithParam<ToolsFolderCase> {};

TEST_P(EndToEnd, GenerateCompileAndPlayWithTheRealGenerator) {
    if (HostPlatform() == Platform::Windows) {
        GTEST_SKIP() << "compile.sh, shell-script stand-ins and folder permissions are Linux; "
                        "WindowsEndToEnd runs compile.bat through cmd.exe";
    }
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Folder names with blanks and a quote, as users have them.
    const QString files_dir = root.path() + QStringLiteral("/Quellix 1.0");
    const QString game_dir = root.path() + QStringLiteral("/Half-Life's folder");
    const QString tools_dir = root.path() + u'/' + QString::fromUtf8(GetParam().folder);
    for (const QString& dir : {files_dir, game_dir, tools_dir}) ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH), files_dir + "/qlix_gen"));
    MakeStandInTools(tools_dir);
    MakeStandInGame(game_dir);
    const auto tools_before = FolderContent(tools_dir);
    std::optional<ReadOnlyFolder> read_only;
    if (GetParam().read_only) {
        read_only.emplace(tools_dir);
        ASSERT_TRUE(read_only->ok());
    }

    FakeHost host;
    host.on_save_dofile = [&] {
        QFile::remove(files_dir + "/dofile.txt");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), files_dir + "/dofile.txt"));
    };
    DiskFiles files;
    QtProcessLauncher launcher("", files_dir + "/quellix.log", Platform::Posix);
    PipelineEnv env{host, files, launcher, files_dir, Platform::Posix};

    FrontEndState state;
    state.folders.game_dir = game_dir;
    state.folders.tools_dir = tools_dir;
    state.settings.seed_specified = true;
    state.settings.seed_text = " 1234 ";
    state.settings.map_name = "e2e level";
    state.settings.notepad_preview = false;

    // GENERATE, then ticks until the preview is there.
    ClickGenerate(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    ASSERT_TRUE(state.pipeline.preview_pending);
    ASSERT_TRUE(WaitUntil([&] {
        TimerTick(state, env);
        return !state.pipeline.preview_pending;
    }));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("e2e.map"));
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_TRUE(ReadWhole(files_dir + "/map_prev.txt").startsWith("e2e.map\r\nseed: 1234\r\n"));
    // The map file follows the preview; it is complete once the generator has ended.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadWhole(files_dir + "/e2e.map").trimmed().endsWith('}'); }));
    EXPECT_TRUE(ReadWhole(files_dir + "/quellix.log")
                    .startsWith("> " + files_dir.toLocal8Bit() + "/qlix_gen 1234 e2e.map\n"));

    // COMPILE: nothing is checked before the fifth tick, then every tick until batch.tmp goes.
    ClickCompile(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    for (int tick = 1; tick <= 4; ++tick) {
        TimerTick(state, env);
        EXPECT_GT(testing_support::DelayTicks(state.pipeline), 0);
    }
    ASSERT_TRUE(WaitUntil([&] {
        TimerTick(state, env);
        return state.pipeline.compile_enabled;
    }));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("e2e.bsp"));
    EXPECT_FALSE(QFile::exists(files_dir + "/batch.tmp"));
    // The tools ran from their folder, on the map and the light file in the work folder, and
    // left their folder as it was.
    const QString work_dir = files_dir + "/compile";
    const QByteArray tools = tools_dir.toLocal8Bit();
    EXPECT_EQ(ReadWhole(work_dir + "/calls.txt"), ToolCalls(tools + '/', "e2e"));
    EXPECT_EQ(ReadWhole(work_dir + "/light_seen.txt"), "LITEPANEL1      240 250 220 4000");
    EXPECT_FALSE(QFile::exists(work_dir + "/e2e.rad"));
    EXPECT_TRUE(
        testing_support::AfterTheLevel(ReadWhole(work_dir + "/e2e.bsp")).startsWith("compiled"));
    EXPECT_EQ(FolderContent(tools_dir), tools_before);
    const QByteArray bsp = ReadWhole(game_dir + "/valve/maps/e2e.bsp");
    EXPECT_TRUE(testing_support::AfterTheLevel(bsp).startsWith("compiled {")) << bsp.toStdString();
    EXPECT_EQ(CheckCompiledLevel(bsp.left(kBspHeaderBytes), bsp.size()), LevelVerdict::Complete);

    // PLAY!: the game starts on the level and the window closes.
    ClickPlay(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(host.calls.back(), QStringLiteral("Close"));
    ASSERT_TRUE(WaitForFile(game_dir + "/game_args.txt"));
    EXPECT_EQ(ReadWhole(game_dir + "/game_args.txt"),
              game_dir.toLocal8Bit() + "\n-console\n+map\ne2e\n");
}

#ifdef _WIN32
// The whole pipeline as a Windows player runs it: the real generator, compile.bat, temp.bat
// and batch.tmp run by cmd.exe, stand-in tools in a compile-tools folder and a stand-in
// hl.exe, all in folders with blanks.
TEST(WindowsEndToEnd, GenerateCompileAndPlayThroughCmdExe) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = QDir::toNativeSeparators(root.path());
    const QString files_dir = base + QStringLiteral("\\Quellix 1.0");
    const QString game_dir = base + QStringLiteral("\\Half-Life's folder");
    const QString tools_dir = base + QStringLiteral("\\zhlt tools");
    for (const QString& dir : {files_dir, game_dir, tools_dir}) ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH), files_dir + "\\qlix_gen.exe"));
    ASSERT_NO_FATAL_FAILURE(testing_support::CopyWindowsStandIns(tools_dir, game_dir));

    FakeHost host;
    host.on_save_dofile = [&] {
        QFile::remove(files_dir + "\\dofile.txt");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), files_dir + "\\dofile.txt"));
    };
    DiskFiles files;
    QtProcessLauncher launcher("", files_dir + "\\quellix.log", Platform::Windows);
    PipelineEnv env{host, files, launcher, files_dir, Platform::Windows};

    FrontEndState state;
    state.folders.game_dir = game_dir;
    state.folders.tools_dir = tools_dir;
    state.settings.seed_specified = true;
    state.settings.seed_text = " 1234 ";
    state.settings.map_name = "e2e level";
    state.settings.notepad_preview = true;

    // GENERATE: the preview arrives, and temp.bat opens it and is gone two ticks later.
    ClickGenerate(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] {
        TimerTick(state, env);
        return !state.pipeline.preview_pending;
    }));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("e2e.map"));
    EXPECT_TRUE(ReadWhole(files_dir + "\\map_prev.txt").startsWith("e2e.map\r\nseed: 1234\r\n"));
    EXPECT_EQ(ReadWhole(files_dir + "\\temp.bat"), "@echo off\r\nstart map_prev.txt");
    TimerTick(state, env);
    TimerTick(state, env);
    EXPECT_FALSE(QFile::exists(files_dir + "\\temp.bat"));
    ASSERT_TRUE(
        WaitUntil([&] { return ReadWhole(files_dir + "\\e2e.map").trimmed().endsWith('}'); }));
    // No log on Windows: the generator has its own console window.
    EXPECT_FALSE(QFile::exists(files_dir + "\\quellix.log"));

    // COMPILE through cmd.exe: the map is copied to the tools, the four tools run there on it,
    // the .bsp reaches the game's valve\maps, and the batch deletes batch.tmp last.
    ClickCompile(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] {
        TimerTick(state, env);
        return state.pipeline.compile_enabled;
    }));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("e2e.bsp"));
    EXPECT_FALSE(QFile::exists(files_dir + "\\batch.tmp"));
    const QByteArray tools = tools_dir.toLocal8Bit();
    EXPECT_EQ(ReadWhole(tools_dir + "\\calls.txt"), ToolCalls(tools + '|', "e2e"));
    EXPECT_EQ(ReadWhole(tools_dir + "\\light_seen.txt"), "LITEPANEL1      240 250 220 4000");
    EXPECT_FALSE(QFile::exists(tools_dir + "\\e2e.rad"));
    const QByteArray bsp = ReadWhole(game_dir + "\\valve\\maps\\e2e.bsp");
    EXPECT_TRUE(testing_support::AfterTheLevel(bsp).startsWith("compiled {")) << bsp.toStdString();
    EXPECT_EQ(CheckCompiledLevel(bsp.left(kBspHeaderBytes), bsp.size()), LevelVerdict::Complete);

    // PLAY!: hl.exe -console +map e2e, started from the program folder.
    ClickPlay(state, env);
    ASSERT_TRUE(host.messages.isEmpty()) << host.messages.join(u'\n').toStdString();
    EXPECT_EQ(host.calls.back(), QStringLiteral("Close"));
    ASSERT_TRUE(WaitForFile(game_dir + "\\game_args.txt"));
    EXPECT_EQ(ReadWhole(game_dir + "\\game_args.txt"),
              files_dir.toLocal8Bit() + "\n-console\n+map\ne2e\n");
}
#endif

INSTANTIATE_TEST_SUITE_P(ToolsFolders, EndToEnd,
                         testing::Values(ToolsFolderCase{"Writable", "zhlt tools", false},
                                         ToolsFolderCase{"ReadOnly", "usr/bin", true},
                                         ToolsFolderCase{"ReadOnlyWithQuoteAndBlank",
                                                         "Bob's zhlt tools", true}),
                         [](const testing::TestParamInfo<ToolsFolderCase>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace qlix
