// SPDX-License-Identifier: GPL-3.0-or-later
// A compile outlives the window that started it: a second pipeline, as the next window runs
// it, finds the compile the first left running (real files, real processes: compile.sh or
// compile.bat through cmd.exe, with stand-in tools whose VIS waits), follows it to its end or
// stops it, judges one that ended while no window ran, and refuses a second COMPILE meanwhile.
#include "frontend/pipeline/running_compile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "frontend/pipeline/compile_runner.h"
#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline.h"
#include "frontend/pipeline/process_launcher.h"
#include "pipeline_fakes.h"
#include "pipeline_test_programs.h"
#include "process_test_support.h"
#include "stand_ins.h"
#include "windows_stand_ins.h"

namespace qlix {
namespace {

using testing_support::FakeHost;
using testing_support::ProcessAlive;
using testing_support::ReadWhole;
using testing_support::WaitForFile;
using testing_support::WaitUntil;
using testing_support::WriteBytes;

const QByteArray kOldLevel = testing_support::LevelBytes(true, true) + "the level the game had";

// A player's folders with stand-in tools whose VIS waits while the file `hang` is there, a
// generated map waiting for COMPILE and a level of its name already in the game.
struct PlayerFolders {
    // The folder names have spaces in them, so a script or command line that fails to quote a path
    // breaks here.
    explicit PlayerFolders(const QString& root) {
        const Platform p = HostPlatform();
        files_dir = QDir::toNativeSeparators(root + QStringLiteral("/Quellix files"));
        game_dir = QDir::toNativeSeparators(root + QStringLiteral("/Half-Life"));
        tools_dir = QDir::toNativeSeparators(root + QStringLiteral("/zhlt tools"));
        // The folders come first because opening a file for writing does not create a missing
        // folder.
        for (const QString& dir :
             {files_dir, game_dir + QStringLiteral("/valve/maps"), tools_dir}) {
            QDir().mkpath(dir);
        }
        if (p == Platform::Windows) {
#ifdef _WIN32
            testing_support::CopyWindowsStandIns(tools_dir, game_dir);
#endif
            // vis_pid stays empty in this branch, which sends VisWaits to the call record instead.
            hang = JoinPath(p, tools_dir, QStringLiteral("hang_hlvis"));
            calls = JoinPath(p, tools_dir, QStringLiteral("calls.txt"));
        } else {
            testing_support::MakeStandInTools(tools_dir);
            hang = root + QStringLiteral("/hang");
            vis_pid = root + QStringLiteral("/hlvis.pid");
            // Written after MakeStandInTools, so this hlvis is the one that stays. It writes its
            // own id, loops while the hang file exists and records its call only after that. The
            // loop runs in the shell whose id $$ gives, so ending that process ends the waiting.
            testing_support::WriteExecutable(
                tools_dir + QStringLiteral("/hlvis"),
                "#!/bin/sh\necho $$ > '" + vis_pid.toLocal8Bit() + "'\nwhile [ -f '" +
                    hang.toLocal8Bit() + "' ]; do sleep 0.05; done\n" +
                    testing_support::kRecordCall + testing_support::kBaseName +
                    testing_support::RewriteHeader(true, false));
            calls = files_dir + QStringLiteral("/compile/calls.txt");
        }
        // The hang file has to exist before a compile starts, or VIS would run straight through
        // and leave nothing to take up or stop.
        WriteBytes(hang, "");
        WriteBytes(JoinPath(p, files_dir, QStringLiteral("m.map")), "{ the generated map }\n");
        game_bsp = JoinPath(p, game_dir, QStringLiteral("valve/maps/m.bsp"));
        if (p == Platform::Windows) game_bsp = QDir::toNativeSeparators(game_bsp);
        WriteBytes(game_bsp, kOldLevel);
    }
    QString File(const QString& name) const { return JoinPath(HostPlatform(), files_dir, name); }
    // VIS has begun: it waits now.
    bool VisWaits() const {
        // The shell hlvis records its call only once it is let go, so its id file is the sign
        // there. Without an id file, the tool's entry among the calls counts as the sign.
        return vis_pid.isEmpty() ? ReadWhole(calls).contains("hlvis") : QFile::exists(vis_pid);
    }

    QString files_dir, game_dir, tools_dir, hang, calls, vis_pid, game_bsp;
};

// One window's pipeline: its own state, host and launcher over the same folders.
struct Window {
    // Two of these share nothing in memory, so what a later one knows of a compile has to come
    // from the disk or from the running processes.
    explicit Window(const PlayerFolders& folders)
        : launcher(QString(), folders.File(kPipelineLogFile)),
          env{host, files, launcher, folders.files_dir, HostPlatform()} {
        state.folders.game_dir = folders.game_dir;
        state.folders.tools_dir = folders.tools_dir;
    }
    FakeHost host;
    DiskFiles files;
    QtProcessLauncher launcher;
    // Declared after host, files and launcher, which it is built from: members are initialized in
    // the order of declaration, whatever order the constructor lists.
    PipelineEnv env;
    FrontEndState state;
};

// The first window starts the compile and closes while VIS works.
void CompileAndClose(const PlayerFolders& folders) {
    // The window closes when `first` goes out of scope at the end, with VIS still waiting on the
    // hang file. A failed ASSERT returns from this function only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    Window first(folders);
    first.state.pipeline.generated_map = QStringLiteral("m.map");
    ClickCompile(first.state, first.env);
    // Checked before the running state, so that a refused compile fails with the text the player
    // would have seen.
    ASSERT_TRUE(first.host.messages.isEmpty()) << first.host.messages.join(u'\n').toStdString();
    ASSERT_TRUE(CompileRunning(first.state.pipeline));
    ASSERT_TRUE(WaitUntil([&] { return folders.VisWaits(); }));
    // Written down, whole, with the script's process.
    const std::optional<Compile> recorded =
        ParseCompile(ReadWhole(folders.File(kRunningCompileFile)));
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->plan, first.state.pipeline.compile->plan);
    EXPECT_EQ(recorded->progress.pid, first.state.pipeline.compile->progress.pid);
    // The previous level's file exists only for as long as the compile does: the tests below
    // expect it gone after a finished compile and after a stopped one.
    EXPECT_TRUE(QFile::exists(folders.File(kPreviousLevelFile)));
}

TEST(RunningCompile, TheNextWindowFollowsAnEarlierWindowsCompileToItsEnd) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PlayerFolders folders(root.path());
    ASSERT_NO_FATAL_FAILURE(CompileAndClose(folders));

    Window next(folders);
    // The m.bsp in the game is still the old level at this point, so taking up the compile has to
    // clear this name until the new one is there.
    next.state.pipeline.compiled_level = QStringLiteral("m.bsp");  // what the start found
    TakeUpRunningCompile(next.state, next.env);
    ASSERT_TRUE(CompileRunning(next.state.pipeline));
    EXPECT_FALSE(next.state.pipeline.compile_enabled);
    EXPECT_EQ(CompilingLevel(next.state.pipeline), QStringLiteral("m.bsp"));
    EXPECT_TRUE(next.state.pipeline.compiled_level.isEmpty());
    EXPECT_TRUE(next.host.messages.isEmpty());

    // A second COMPILE in the folder is refused, even from a window that lost track of it.
    next.state.pipeline.generated_map = QStringLiteral("m.map");
    ClickCompile(next.state, next.env);
    // This window never calls TakeUpRunningCompile and its state holds no compile, so its refusal
    // has to come from what the folder shows.
    Window other(folders);
    other.state.pipeline.generated_map = QStringLiteral("m.map");
    ClickCompile(other.state, other.env);
    const QString refusal = CompileStillRunningText(QStringLiteral("m.bsp"), folders.files_dir);
    EXPECT_EQ(next.host.messages, QStringList{refusal});
    EXPECT_EQ(other.host.messages, QStringList{refusal});
    EXPECT_FALSE(CompileRunning(other.state.pipeline));

    // Without the hang file VIS goes on to its end. No event loop runs here, so each round of the
    // wait calls TimerTick itself, and that is what notices the end and judges it.
    QFile::remove(folders.hang);
    ASSERT_TRUE(WaitUntil([&] {
        TimerTick(next.state, next.env);
        return !CompileRunning(next.state.pipeline);
    }));
    // Still the one refusal from before: a compile that ends well adds no message.
    EXPECT_EQ(next.host.messages, QStringList{refusal});
    // The compile stays in the state after its end, with its outcome filled in, so CompileRunning
    // turns false while `compile` still has a value.
    EXPECT_EQ(next.state.pipeline.compile->outcome->end, CompileEnd::Compiled);
    EXPECT_EQ(next.state.pipeline.compiled_level, QStringLiteral("m.bsp"));
    EXPECT_TRUE(next.state.pipeline.compile_enabled);
    EXPECT_TRUE(testing_support::AfterTheLevel(ReadWhole(folders.game_bsp)).startsWith("compiled"));
    EXPECT_FALSE(QFile::exists(folders.File(kPreviousLevelFile)));
    EXPECT_FALSE(QFile::exists(folders.File(kRunningCompileFile)));
    EXPECT_FALSE(QFile::exists(folders.File(kCompileMarkerFile)));
}

TEST(RunningCompile, StopInTheNextWindowEndsTheEarlierWindowsTools) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PlayerFolders folders(root.path());
    ASSERT_NO_FATAL_FAILURE(CompileAndClose(folders));
    // Where vis_pid is empty, ReadWhole cannot open the file and returns nothing, which reads as
    // 0. The wait below then checks the script alone.
    const qint64 vis = ReadWhole(folders.vis_pid).trimmed().toLongLong();

    Window next(folders);
    TakeUpRunningCompile(next.state, next.env);
    ASSERT_TRUE(CompileRunning(next.state.pipeline));
    // This id comes from the record on disk: the launcher of `next` did not start the script, yet
    // has to end it and its tools.
    const qint64 script = next.state.pipeline.compile->progress.pid;
    StopCompile(next.state, next.env);
    EXPECT_EQ(next.state.pipeline.compile->outcome->end, CompileEnd::Stopped);
    ASSERT_TRUE(
        WaitUntil([&] { return !ProcessAlive(script) && (vis == 0 || !ProcessAlive(vis)); }));
    // Let go, a VIS that still ran would hand over to RAD.
    QFile::remove(folders.hang);
    // That something does not happen shows only after a wait. The shell VIS looks for the hang
    // file every 0.05 s, so a survivor would have had time to go on and let the script call hlrad.
    QThread::msleep(1500);
    EXPECT_FALSE(ReadWhole(folders.calls).contains("hlrad"));
    // Byte for byte the level from before the compile, tail included.
    EXPECT_EQ(ReadWhole(folders.game_bsp), kOldLevel);
    EXPECT_FALSE(QFile::exists(folders.File(kPreviousLevelFile)));
    EXPECT_FALSE(QFile::exists(folders.File(kRunningCompileFile)));
    EXPECT_FALSE(QFile::exists(folders.File(kCompileMarkerFile)));
    EXPECT_TRUE(next.state.pipeline.compile_enabled);
}

TEST(RunningCompile, ACompileThatEndedWhileNoWindowRanIsJudgedAtTheNextStart) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PlayerFolders folders(root.path());
    ASSERT_NO_FATAL_FAILURE(CompileAndClose(folders));
    QFile::remove(folders.hang);
    // No window is open to follow the compile, so the marker file's disappearance is the sign that
    // the script is through.
    ASSERT_TRUE(WaitUntil([&] { return !QFile::exists(folders.File(kCompileMarkerFile)); }));

    Window next(folders);
    // No TimerTick follows, so this one call has to find the compile ended, judge it and clear its
    // files away.
    TakeUpRunningCompile(next.state, next.env);
    EXPECT_FALSE(CompileRunning(next.state.pipeline));
    EXPECT_TRUE(next.host.messages.isEmpty()) << next.host.messages.join(u'\n').toStdString();
    EXPECT_EQ(next.state.pipeline.compiled_level, QStringLiteral("m.bsp"));
    EXPECT_TRUE(next.state.pipeline.compile_enabled);
    EXPECT_FALSE(QFile::exists(folders.File(kPreviousLevelFile)));
    EXPECT_FALSE(QFile::exists(folders.File(kRunningCompileFile)));
}

TEST(RunningCompile, AProcessThatGotTheRecordedIdSinceIsNotTakenForTheCompile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PlayerFolders folders(root.path());
    // This window stays open, unlike in the other tests, because it has to stop the real compile
    // at the end.
    Window first(folders);
    first.state.pipeline.generated_map = QStringLiteral("m.map");
    ClickCompile(first.state, first.env);
    ASSERT_TRUE(CompileRunning(first.state.pipeline));
    Compile reused = *first.state.pipeline.compile;
    // The test's own process is certain to be alive and certain not to be the compile script, just
    // like a stranger that was given a freed id.
    reused.progress.pid = QCoreApplication::applicationPid();
    WriteBytes(folders.File(kRunningCompileFile), CompileText(reused));

    Window next(folders);
    const std::optional<RecordedCompile> found = ReadRunningCompile(next.env);
    ASSERT_TRUE(found.has_value());
    // The record itself is whole and is found, but a living process under its id is not enough to
    // call the compile running.
    EXPECT_FALSE(found->running);
    // The state of `first` still holds the real id, since only the file was changed. The stop
    // therefore reaches the real script, and it removes the altered record too.
    StopCompile(first.state, first.env);
    EXPECT_FALSE(QFile::exists(folders.File(kRunningCompileFile)));
}

TEST(RunningCompile, AFileThatIsNoCompileGoes) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PlayerFolders folders(root.path());
    WriteBytes(folders.File(kRunningCompileFile), "not a compile\n");
    Window next(folders);
    TakeUpRunningCompile(next.state, next.env);
    // Text that cannot be parsed leaves no compile behind, not even an ended one with an outcome,
    // and the file is removed so that the next start does not meet it again.
    EXPECT_FALSE(next.state.pipeline.compile.has_value());
    EXPECT_FALSE(QFile::exists(folders.File(kRunningCompileFile)));
}

}  // namespace
}  // namespace qlix
