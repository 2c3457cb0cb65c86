// SPDX-License-Identifier: GPL-3.0-or-later
// How a compile ends for the player: the level in the game is only ever replaced by a complete
// one, Stop ends the tools and keeps the earlier level, a batch that dies without deleting its
// marker is still seen to end, and the profile chooses the tools' lines.
#include <gtest/gtest.h>

#include "frontend/pipeline/compile_status.h"
#include "frontend/pipeline/early_checks.h"
#include "frontend/pipeline/pipeline.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "stand_ins.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;
using testing_support::LevelBytes;

const QByteArray kGoodLevel = LevelBytes() + "the good level";

class CompileEndTest : public testing::Test {
protected:
    CompileEndTest() {
        state.folders.game_dir = QStringLiteral("C:\\HL");
        state.folders.tools_dir = QStringLiteral("D:\\zhlt");
        state.pipeline.generated_map = QStringLiteral("quellix.map");
    }
    QString Marker() const { return QStringLiteral("C:\\Quellix\\batch.tmp"); }
    QString Backup() const { return QStringLiteral("C:\\Quellix\\previous_level.bsp"); }
    QString GameBsp() const { return QStringLiteral("C:\\HL\\valve\\maps\\quellix.bsp"); }
    QString ToolsBsp() const { return QStringLiteral("D:\\zhlt\\quellix.bsp"); }
    // What the batch leaves: these bytes where the tools compile and in the game, no marker.
    void BatchEnds(const QByteArray& level) {
        files.WriteWhole(ToolsBsp(), level);
        files.WriteWhole(GameBsp(), level);
        files.Remove(Marker());
    }
    void Settle() {
        for (int i = 0; i < kCompileDelayTicks + 1; ++i) TimerTick(state, env);
    }

    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QStringLiteral("C:\\Quellix"), Platform::Windows};
    FrontEndState state;
};

TEST_F(CompileEndTest, AnUnlitLevelIsReplacedByTheGoodOneItCopiedOver) {
    files.files[GameBsp()] = kGoodLevel;
    state.pipeline.compiled_level = QStringLiteral("quellix.bsp");
    ClickCompile(state, env);
    EXPECT_EQ(files.files[Backup()], kGoodLevel);
    // RAD failed its start-up test; the batch copied the unlit level all the same.
    files.now = files.now.addSecs(20);
    BatchEnds(LevelBytes(true, false));
    Settle();
    EXPECT_EQ(files.files[GameBsp()], kGoodLevel);
    EXPECT_FALSE(files.Exists(Backup()));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              QStringLiteral("The compile did not make a complete level: ") + GameBsp() +
                  " it holds no light data (RAD did not finish). hlrad failed.\n\n" +
                  "The level that was in the game before, " + GameBsp() + ", is kept.");
    // The map waits for another COMPILE, the good level for PLAY!.
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_EQ(testing_support::EndOf(state.pipeline), CompileEnd::Failed);
}

TEST_F(CompileEndTest, AnIncompleteLevelWhereThereWasNoneIsTakenOutOfTheGame) {
    ClickCompile(state, env);
    EXPECT_FALSE(files.Exists(Backup()));
    files.now = files.now.addSecs(20);
    BatchEnds(LevelBytes(true, true).left(200));
    Settle();
    EXPECT_FALSE(files.Exists(GameBsp()));
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
    EXPECT_EQ(host.messages.size(), 1);
}

TEST_F(CompileEndTest, ACompleteLevelReplacesTheEarlierOneWhoseCopyGoes) {
    files.files[GameBsp()] = kGoodLevel;
    ClickCompile(state, env);
    files.now = files.now.addSecs(20);
    BatchEnds(LevelBytes());
    Settle();
    EXPECT_EQ(files.files[GameBsp()], LevelBytes());
    EXPECT_FALSE(files.Exists(Backup()));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(CompileEndTest, NoCompileStartsWhenTheEarlierLevelCannotBeKept) {
    files.files[GameBsp()] = kGoodLevel;
    files.unwritable << Backup();
    ClickCompile(state, env);
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(files.Exists(Marker()));
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith("Could not keep a copy of " + GameBsp()));
}

TEST_F(CompileEndTest, StopEndsTheTreeRemovesTheMarkerAndKeepsTheEarlierLevel) {
    files.files[GameBsp()] = kGoodLevel;
    state.pipeline.compiled_level = QStringLiteral("quellix.bsp");
    ClickCompile(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_TRUE(launcher.requests[0].stoppable);
    const qint64 pid = state.pipeline.compile->progress.pid;
    ASSERT_NE(pid, 0);
    TimerTick(state, env);
    // Stopped while the batch was copying a level RAD had not finished.
    launcher.on_stop = [&](qint64) { files.WriteWhole(GameBsp(), LevelBytes(true, false)); };
    StopCompile(state, env);
    EXPECT_EQ(launcher.stopped, QList<qint64>({pid}));
    EXPECT_FALSE(files.Exists(Marker()));
    EXPECT_EQ(files.files[GameBsp()], kGoodLevel);
    EXPECT_EQ(testing_support::EndOf(state.pipeline), CompileEnd::Stopped);
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_FALSE(CompileRunning(state.pipeline));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(host.messages.isEmpty());
    // Nothing more happens on later ticks, and a second Stop does nothing.
    Settle();
    StopCompile(state, env);
    EXPECT_EQ(launcher.stopped.size(), 1);
    EXPECT_TRUE(host.messages.isEmpty());
}

// A batch window closed by the player, or a cd that failed, leaves batch.tmp: the end of the
// batch's process ends the compile all the same.
TEST_F(CompileEndTest, ABatchThatEndsWithoutDeletingItsMarkerIsSeenToEnd) {
    ClickCompile(state, env);
    files.now = files.now.addSecs(20);
    files.WriteWhole(ToolsBsp(), LevelBytes());
    files.WriteWhole(GameBsp(), LevelBytes());
    Settle();
    EXPECT_TRUE(CompileRunning(state.pipeline));  // its process still runs
    launcher.ended << state.pipeline.compile->progress.pid;
    CheckStepsNow(state, env);
    EXPECT_FALSE(CompileRunning(state.pipeline));
    EXPECT_FALSE(files.Exists(Marker()));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(CompileEndTest, ABatchThatDiedEarlyIsReportedSo) {
    ClickCompile(state, env);
    Settle();
    launcher.ended << state.pipeline.compile->progress.pid;
    CheckStepsNow(state, env);
    EXPECT_FALSE(CompileRunning(state.pipeline));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(
        "The compile ended before its last step (was its window closed?).\n\nThe compile did "
        "not make " +
        GameBsp()))
        << host.messages[0].toStdString();
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
}

// A missing wad stops CSG, yet the batch runs the other three, so their log shows all four
// begun: the tool named, in the message and for the window's line, is still CSG.
TEST_F(CompileEndTest, AFailedFirstToolIsNamedThoughTheOthersRanAfterIt) {
    files.files[GameBsp()] = kGoodLevel;
    state.pipeline.compiled_level = QStringLiteral("quellix.bsp");
    ClickCompile(state, env);
    files.now = files.now.addSecs(20);
    files.WriteWhole(QStringLiteral("D:\\zhlt\\quellix.log"),
                     "-----  BEGIN  hlcsg -----\r\n-----  BEGIN  hlbsp -----\r\n"
                     "-----  BEGIN  hlvis -----\r\n-----  BEGIN  hlrad -----\r\n");
    files.WriteWhole(QStringLiteral("D:\\zhlt\\quellix.err"),
                     "hlcsg: Error: Could not open wad file \\HL\\valve\\halflife.wad\r\n\r\n");
    files.Remove(Marker());
    Settle();
    EXPECT_EQ(files.files[GameBsp()], kGoodLevel);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(
        "The compile did not make " + GameBsp() +
        ". hlcsg failed.\n\nError: Could not open wad file \\HL\\valve\\halflife.wad"))
        << host.messages[0].toStdString();
    EXPECT_EQ(state.pipeline.compile->outcome->failed_tool, QStringLiteral("hlcsg"));
    const CompileStatus status = CompileStatusOf(state.pipeline, env.now_ms());
    EXPECT_TRUE(status.text.startsWith("No level: hlcsg failed after 0:"))
        << status.text.toStdString();
    EXPECT_FALSE(status.running);
}

TEST_F(CompileEndTest, TheProfileChoosesTheLinesOfVisAndRad) {
    state.compile_profile = CompileProfile::Quick;
    ClickCompile(state, env);
    const QByteArray batch = files.files[QStringLiteral("C:\\Quellix\\compile.bat")];
    using testing_support::PlannedArguments;
    const QString quick_lines =
        QStringLiteral("\r\nhlvis ") + PlannedArguments(2, "quellix", CompileProfile::Quick) +
        QStringLiteral("\r\nhlrad ") + PlannedArguments(3, "quellix", CompileProfile::Quick) +
        QStringLiteral("\r\n");
    EXPECT_NE(PlannedArguments(3, "quellix", CompileProfile::Quick),
              PlannedArguments(3, "quellix"));
    EXPECT_TRUE(batch.contains(quick_lines.toLocal8Bit())) << batch.toStdString();
    EXPECT_TRUE(batch.contains("\r\ncd /d \"D:\\zhlt\"\r\n"));
}

// On Windows the tools' output stays in their console; their own log tells which began last.
TEST_F(CompileEndTest, WindowsProgressCountsTheToolsTheirLogShowsBegun) {
    ClickCompile(state, env);
    EXPECT_EQ(CompileToolsKnown(*state.pipeline.compile, env)->size(), 0u);
    files.WriteWhole(QStringLiteral("D:\\zhlt\\quellix.log"),
                     "-----  BEGIN  hlcsg -----\r\nx\r\n-----   END   hlcsg -----\r\n"
                     "-----  BEGIN  hlbsp -----\r\n-----  BEGIN  hlvis -----\r\n");
    const std::optional<std::vector<ToolOutput>> tools =
        CompileToolsKnown(*state.pipeline.compile, env);
    ASSERT_TRUE(tools);
    ASSERT_EQ(tools->size(), 3u);
    EXPECT_EQ(CompileRunningText(tools, 5000),
              QStringLiteral("Compiling: hlvis (3 of 4), 0:05 since COMPILE"));
    EXPECT_EQ(CompileProgressSteps(*tools), kProgressSteps / 2);
    // A log of an earlier compile says nothing of this one.
    files.times[QStringLiteral("D:\\zhlt\\quellix.log")] = files.now.addSecs(-600);
    EXPECT_EQ(CompileToolsKnown(*state.pipeline.compile, env)->size(), 0u);
}

// The real tools rewrite their counters thousands of times: RAD's output alone is larger than
// any tail of the log. The cause is still found, after the earlier runs in the log.
TEST(CompileEndPosix, AToolsLongOutputStillYieldsItsCause) {
    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QStringLiteral("/q"), Platform::Posix};
    FrontEndState state;
    state.folders.game_dir = QStringLiteral("/hl");
    state.folders.tools_dir = QStringLiteral("/t");
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    const QString log = QStringLiteral("/q/quellix.log");
    files.files[log] = "> /bin/sh -x /q/compile.sh\n" + QByteArray(300 * 1024, 'x') + "\n";
    launcher.on_start = [&](const ProcessRequest&) {
        QByteArray counters;
        for (int i = 0; i < 60000; ++i) counters += "\r  " + QByteArray::number(i) + " / 60000";
        files.files[log] +=
            "> /bin/sh -x /q/compile.sh\n+ /t/hlcsg quellix\nok\n"
            "+ /t/hlrad -bounce 2 quellix\nError: LEAK in hull 0\nFaces:\n" +
            counters + "\n+ status=1\n";
    };
    ClickCompile(state, env);
    ASSERT_GT(files.files[log].size(), 1024 * 1024);
    files.now = files.now.addSecs(20);
    files.WriteWhole(QStringLiteral("/q/compile/failed_tool.txt"), "hlrad 1\n");
    files.Remove(QStringLiteral("/q/batch.tmp"));
    CheckStepsNow(state, env);
    EXPECT_EQ(host.messages, QStringList({"hlrad failed (exit status 1), so the compile stopped."
                                          "\n\nError: LEAK in hull 0"}));
    ASSERT_EQ(host.failure_details.size(), 1);
    EXPECT_TRUE(host.failure_details[0].endsWith("Faces:\n  59999 / 60000"));
}

}  // namespace
}  // namespace qlix
