// SPDX-License-Identifier: GPL-3.0-or-later
// The compile's one way back, at every step of its plan on both platforms: a step that fails
// before the script, Stop while the script does a step, or a judge that finds no complete
// level after it. Whatever the steps did is undone, last first; the level in the game stays
// the one it had; the map waits under GENERATE again and PLAY! offers the level it offered.

#include "frontend/pipeline/compile_runner.h"

#include <gtest/gtest.h>

#include <ostream>

#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;
using testing_support::LevelBytes;

const QByteArray kGoodLevel = LevelBytes() + "the good level";
const QByteArray kMapWithOldWad =
    "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"\\old\\halflife.wad;\"\r\n{\r\n}\r\n}\r\n";

// How the compile goes back: a step before the script fails, the player stops the script
// while it does a step (for a tool, the tools before it have run), or the judge after the
// script finds the level or its copy not complete.
enum class Way { StepFails, Stop, NotComplete };

struct UndoCase {
    const char* name;
    Platform platform;
    CompileStepKind at;
    Way way;
    int tool = 0;  // the tool under way, 1 to 4, for a stop while a tool runs
};

void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }

// A map waiting for COMPILE in a program folder of either platform, on stand-ins.
struct Compiling {
    explicit Compiling(Platform platform) {
        const bool windows = platform == Platform::Windows;
        env.platform = platform;
        env.files_dir = windows ? QStringLiteral("C:\\Quellix") : QStringLiteral("/home/u/quellix");
        state.folders.game_dir = windows ? QStringLiteral("C:\\HL") : QStringLiteral("/hl");
        state.folders.tools_dir =
            windows ? QStringLiteral("D:\\zhlt") : QStringLiteral("/opt/zhlt");
        state.pipeline.generated_map = QStringLiteral("quellix.map");
    }
    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QString(), Platform::Windows};
    FrontEndState state;
};

class WayBack : public testing::TestWithParam<UndoCase> {
protected:
    void SetUp() override {
        state.pipeline.compiled_level = QStringLiteral("older.bsp");
        files.files[GameMapsBsp(env.platform, state.folders.game_dir, "older")] = kGoodLevel;
        files.files[InFiles("quellix.map")] = kMapWithOldWad;
        files.files[GameBsp()] = kGoodLevel;
        files.times[GameBsp()] = files.now.addSecs(-600);
    }

    QString InFiles(const char* name) const {
        return JoinPath(env.platform, env.files_dir, QString::fromLatin1(name));
    }
    QString GameBsp() const {
        return JoinPath(env.platform, state.folders.game_dir,
                        env.platform == Platform::Windows
                            ? QStringLiteral("valve\\maps\\quellix.bsp")
                            : QStringLiteral("valve/maps/quellix.bsp"));
    }
    // The file a step of the plan names.
    QString FileOf(CompileStepKind kind) const {
        const std::optional<CompilePlan> plan =
            PlanCompile(env.platform, QStringLiteral("quellix.map"),
                        CompileFolders{state.folders, env.files_dir}, CompileProfile::Normal);
        const CompileStep* step = plan ? FindStep(*plan, kind) : nullptr;
        return step ? step->file : QString();
    }

    // The fault that makes the case's step fail.
    void BreakTheStep(CompileStepKind at) {
        switch (at) {
            case CompileStepKind::MakeWorkFolder:
                files.unmakeable_folders << FileOf(at);
                return;
            case CompileStepKind::StartScript:
                launcher.fail = true;
                return;
            default:
                files.unwritable << FileOf(at);
                return;
        }
    }

    // What the script shows of its tools: the log's trace on Linux, the tools' log on Windows.
    void ToolsBegun(int count) {
        static const char* const kTools[] = {"hlcsg", "hlbsp", "hlvis", "hlrad"};
        QByteArray log;
        if (env.platform == Platform::Windows) {
            for (int i = 0; i < count; ++i)
                log += QByteArray("-----  BEGIN  ") + kTools[i] + " -----\r\n";
            files.WriteWhole(QStringLiteral("D:\\zhlt\\quellix.log"), log);
            return;
        }
        log = "> /bin/sh -x /home/u/quellix/compile.sh\n";
        for (int i = 0; i < count; ++i)
            log += QByteArray("+ /opt/zhlt/") + kTools[i] + " quellix\n";
        files.WriteWhole(InFiles("quellix.log"), log);
    }

    // The script ran to its end: the tools made this level, the copy in the game is this.
    void ScriptEnds(const QByteArray& built, const QByteArray& copied) {
        files.WriteWhole(FileOf(CompileStepKind::JudgeLevel), built);
        files.WriteWhole(GameBsp(), copied);
        files.Remove(FileOf(CompileStepKind::WriteLightFile));  // its last lines
        files.Remove(FileOf(CompileStepKind::PlaceMarker));
    }

    qsizetype RemovedAt(CompileStepKind kind) const {
        return files.removed.lastIndexOf(FileOf(kind));
    }

    Compiling w{GetParam().platform};
    FakeHost& host = w.host;
    FakeFiles& files = w.files;
    FakeLauncher& launcher = w.launcher;
    PipelineEnv& env = w.env;
    FrontEndState& state = w.state;
};

TEST_P(WayBack, UndoesEveryStepDoneAndKeepsTheLevelInTheGame) {
    const UndoCase& c = GetParam();
    if (c.way == Way::StepFails) BreakTheStep(c.at);
    ClickCompile(state, env);
    if (c.way == Way::Stop) {
        ASSERT_TRUE(CompileRunning(state.pipeline));
        files.now = files.now.addSecs(20);
        if (c.tool > 0) ToolsBegun(c.tool);
        // Stopped while the script copied a level RAD had not finished over the good one.
        if (c.at == CompileStepKind::CopyIntoGame) {
            ToolsBegun(4);
            files.WriteWhole(GameBsp(), LevelBytes(true, false));
        }
        FollowCompile(state, env);
        StopCompile(state, env);
        EXPECT_EQ(testing_support::EndOf(state.pipeline), CompileEnd::Stopped);
        EXPECT_EQ(launcher.stopped, QList<qint64>({state.pipeline.compile->progress.pid}));
        EXPECT_TRUE(host.messages.isEmpty());
    } else if (c.way == Way::NotComplete) {
        files.now = files.now.addSecs(20);
        const bool level_whole = c.at == CompileStepKind::JudgeCopy;
        ScriptEnds(level_whole ? LevelBytes() : LevelBytes(true, false),
                   level_whole ? LevelBytes().left(300) : LevelBytes(true, false));
        for (int i = 0; i < kCompileDelayTicks; ++i) TimerTick(state, env);
        EXPECT_EQ(testing_support::EndOf(state.pipeline), CompileEnd::Failed);
        EXPECT_EQ(host.messages.size(), 1);
    } else {
        EXPECT_FALSE(state.pipeline.compile.has_value());  // nothing ran: no compile to show
        EXPECT_EQ(host.messages.size(), 1);
        EXPECT_EQ(launcher.requests.size(), c.at == CompileStepKind::StartScript ? 1u : 0u);
    }

    // The game's level as it was, and nothing of the compile left where it would mislead.
    EXPECT_EQ(files.files[GameBsp()], kGoodLevel);
    EXPECT_FALSE(files.Exists(FileOf(CompileStepKind::KeepGameLevel)));
    EXPECT_FALSE(files.Exists(FileOf(CompileStepKind::PlaceMarker)));
    EXPECT_FALSE(files.Exists(FileOf(CompileStepKind::WriteLightFile)));
    EXPECT_FALSE(CompileRunning(state.pipeline));
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("older.bsp"));

    // Last first: the marker goes before the kept copy, the kept copy before the light file.
    const qsizetype marker = RemovedAt(CompileStepKind::PlaceMarker);
    const qsizetype kept = RemovedAt(CompileStepKind::KeepGameLevel);
    const qsizetype light = RemovedAt(CompileStepKind::WriteLightFile);
    if (marker >= 0 && kept >= 0) {
        EXPECT_LT(marker, kept);
    }
    if (kept >= 0 && light >= 0) {
        EXPECT_LT(kept, light);
    }

    // Every step reported was started first, and every one before the failing one ended.
    std::vector<int> open(20, 0);
    for (const CompileStepReport& report : host.step_reports) {
        if (report.event == StepEvent::Started) ++open[report.step];
        if (report.event == StepEvent::Ended) {
            EXPECT_EQ(open[report.step], 1) << "step " << report.step;
            --open[report.step];
        }
    }
}

constexpr Platform kWin = Platform::Windows;
constexpr Platform kPosix = Platform::Posix;
using K = CompileStepKind;

INSTANTIATE_TEST_SUITE_P(
    Steps, WayBack,
    testing::Values(UndoCase{"WinWadLine", kWin, K::SetWadLine, Way::StepFails},
                    UndoCase{"WinLightFile", kWin, K::WriteLightFile, Way::StepFails},
                    UndoCase{"WinKeepLevel", kWin, K::KeepGameLevel, Way::StepFails},
                    UndoCase{"WinMarker", kWin, K::PlaceMarker, Way::StepFails},
                    UndoCase{"WinScript", kWin, K::WriteScript, Way::StepFails},
                    UndoCase{"WinStart", kWin, K::StartScript, Way::StepFails},
                    UndoCase{"WinStopBeforeTools", kWin, K::RunTool, Way::Stop, 0},
                    UndoCase{"WinStopCsg", kWin, K::RunTool, Way::Stop, 1},
                    UndoCase{"WinStopBsp", kWin, K::RunTool, Way::Stop, 2},
                    UndoCase{"WinStopVis", kWin, K::RunTool, Way::Stop, 3},
                    UndoCase{"WinStopRad", kWin, K::RunTool, Way::Stop, 4},
                    UndoCase{"WinStopCopy", kWin, K::CopyIntoGame, Way::Stop},
                    UndoCase{"WinLevelNotWhole", kWin, K::JudgeLevel, Way::NotComplete},
                    UndoCase{"WinCopyNotWhole", kWin, K::JudgeCopy, Way::NotComplete},
                    UndoCase{"PosixWorkFolder", kPosix, K::MakeWorkFolder, Way::StepFails},
                    UndoCase{"PosixWadLine", kPosix, K::SetWadLine, Way::StepFails},
                    UndoCase{"PosixLightFile", kPosix, K::WriteLightFile, Way::StepFails},
                    UndoCase{"PosixKeepLevel", kPosix, K::KeepGameLevel, Way::StepFails},
                    UndoCase{"PosixMarker", kPosix, K::PlaceMarker, Way::StepFails},
                    UndoCase{"PosixScript", kPosix, K::WriteScript, Way::StepFails},
                    UndoCase{"PosixStart", kPosix, K::StartScript, Way::StepFails},
                    UndoCase{"PosixStopCsg", kPosix, K::RunTool, Way::Stop, 1},
                    UndoCase{"PosixStopVis", kPosix, K::RunTool, Way::Stop, 3},
                    UndoCase{"PosixStopRad", kPosix, K::RunTool, Way::Stop, 4},
                    UndoCase{"PosixStopCopy", kPosix, K::CopyIntoGame, Way::Stop},
                    UndoCase{"PosixLevelNotWhole", kPosix, K::JudgeLevel, Way::NotComplete},
                    UndoCase{"PosixCopyNotWhole", kPosix, K::JudgeCopy, Way::NotComplete}),
    test::NameByField());

// A marker an earlier compile left behind is that compile's: a compile that cannot start
// leaves it where it was.
TEST(WayBackMarker, AnEarlierCompilesMarkerStaysWhenTheStartFails) {
    Compiling w(Platform::Windows);
    FakeFiles& files = w.files;
    FakeLauncher& launcher = w.launcher;
    FrontEndState& state = w.state;
    PipelineEnv& env = w.env;
    files.files[QStringLiteral("C:\\Quellix\\batch.tmp")] = QByteArray();
    launcher.fail = true;
    ClickCompile(state, env);
    EXPECT_TRUE(files.Exists(QStringLiteral("C:\\Quellix\\batch.tmp")));
}

// The runner reports the steps in the plan's order as the compile goes.
TEST(CompileSteps, AreReportedInThePlansOrder) {
    Compiling w(Platform::Posix);
    FakeHost& host = w.host;
    FakeFiles& files = w.files;
    FrontEndState& state = w.state;
    PipelineEnv& env = w.env;
    ClickCompile(state, env);
    ASSERT_TRUE(CompileRunning(state.pipeline));
    const CompilePlan& plan = state.pipeline.compile->plan;
    const std::size_t first_tool = StepIndex(plan, CompileStepKind::RunTool);
    files.WriteWhole(QStringLiteral("/home/u/quellix/quellix.log"),
                     "> /bin/sh -x /home/u/quellix/compile.sh\n+ /opt/zhlt/hlcsg quellix\n"
                     "+ /opt/zhlt/hlbsp quellix\n  3 / 10\n");
    FollowCompile(state, env);
    EXPECT_EQ(state.pipeline.compile->progress.step, first_tool + 1);
    EXPECT_EQ(state.pipeline.compile->progress.steps_done, first_tool + 1);
    files.files[QStringLiteral("/home/u/quellix/quellix.log")] += "  6 / 10\n";
    FollowCompile(state, env);
    ASSERT_FALSE(host.step_reports.empty());
    const CompileStepReport& last = host.step_reports.back();
    EXPECT_EQ(last.step, first_tool + 1);
    EXPECT_EQ(last.event, StepEvent::Progressed);
    ASSERT_TRUE(last.fraction);
    EXPECT_DOUBLE_EQ(*last.fraction, 0.6);

    std::vector<std::size_t> started;
    for (const CompileStepReport& report : host.step_reports) {
        if (report.event == StepEvent::Started) started.push_back(report.step);
    }
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i <= first_tool + 1; ++i) expected.push_back(i);
    EXPECT_EQ(started, expected);
}

}  // namespace
}  // namespace qlix
