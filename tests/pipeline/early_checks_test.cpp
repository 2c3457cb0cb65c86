// SPDX-License-Identifier: GPL-3.0-or-later
// A step's end noticed by an event gives the same states as the timer ticks that would have
// noticed it, for every way a generation and a compile can go; the ticks after it find
// nothing left to do.
#include "frontend/pipeline/early_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "level_bytes.h"
#include "pipeline_fakes.h"

namespace qlix {
namespace {

using testing_support::DelayTicks;
using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;

class World {
public:
    World() {
        state.folders.game_dir = QStringLiteral("C:\\Sierra\\Half-Life");
        state.folders.tools_dir = QStringLiteral("C:\\zhlt");
    }
    QString InProgram(const char* name) const {
        return env.files_dir + u'\\' + QString::fromLatin1(name);
    }
    void WritePreview(const QByteArray& bytes) {
        files.WriteWhole(InProgram("map_prev.txt"), bytes);
    }
    // What compile.bat leaves: the level where the tools compile and in the game, or not.
    void EndCompile(const QString& base, bool made_level) {
        if (made_level) {
            files.WriteWhole(state.folders.tools_dir + u'\\' + base + ".bsp",
                             testing_support::LevelBytes());
            files.WriteWhole(state.folders.game_dir + "\\valve\\maps\\" + base + ".bsp",
                             testing_support::LevelBytes());
        }
        files.Remove(InProgram("batch.tmp"));
    }

    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QStringLiteral("C:\\Quellix"), Platform::Windows};
    FrontEndState state;
};

// What the user sees and what the pipeline waits for.
struct Seen {
    bool generate_enabled;
    bool compile_enabled;
    bool play_enabled;
    QString generated_map;
    QString compiled_level;
    QString compiling_level;
    bool preview_pending;
    bool compile_running;
    QStringList messages;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "GENERATE " << seen.generate_enabled << ", COMPILE " << seen.compile_enabled
                   << ", PLAY " << seen.play_enabled << ", generated_map '"
                   << seen.generated_map.toStdString() << "', compiled_level '"
                   << seen.compiled_level.toStdString() << "', tag '"
                   << seen.compiling_level.toStdString() << "', preview_pending "
                   << seen.preview_pending << ", compile running " << seen.compile_running
                   << ", messages [" << seen.messages.join(" | ").toStdString() << "]";
    }
};

Seen SeenIn(const World& world) {
    const PipelineState& s = world.state.pipeline;
    return {s.generate_enabled, s.compile_enabled, s.play_enabled,
            s.generated_map,    s.compiled_level,  CompilingLevel(s),
            s.preview_pending,  CompileRunning(s), world.host.messages};
}

// One round: what the user clicks, then what the processes leave behind; then the check.
struct Round {
    std::function<void(World&)> clicks;
    std::function<void(World&)> processes;
};

struct StateTableCase {
    const char* name;
    std::vector<Round> rounds;
    friend std::ostream& operator<<(std::ostream& out, const StateTableCase& c) {
        return out << c.name;
    }
};

void Generate(World& w) { ClickGenerate(w.state, w.env); }
void Compile(World& w) { ClickCompile(w.state, w.env); }
void Nothing(World&) {}
std::function<void(World&)> MapWaits(const char* name) {
    return [name](World& w) { w.state.pipeline.generated_map = QString::fromLatin1(name); };
}
std::function<void(World&)> Then(std::function<void(World&)> first,
                                 std::function<void(World&)> second) {
    return [first, second](World& w) {
        first(w);
        second(w);
    };
}
void PreviewWritten(World& w) { w.WritePreview("gen7.map\r\nseed: 7\r\n"); }
void PreviewHalfWritten(World& w) { w.WritePreview("gen7.m"); }
std::function<void(World&)> CompileEnds(const char* base, bool made_level) {
    return [base, made_level](World& w) { w.EndCompile(QString::fromLatin1(base), made_level); };
}

// The first compile check runs on the fifth tick.
constexpr int kTicksToSettle = 5;

class EarlyChecks : public testing::TestWithParam<StateTableCase> {};

TEST_P(EarlyChecks, GiveTheStatesOfTheTickPathAndLeaveTheTicksNothingToDo) {
    World by_ticks;
    World by_events;
    for (const Round& round : GetParam().rounds) {
        round.clicks(by_ticks);
        round.processes(by_ticks);
        for (int i = 0; i < kTicksToSettle; ++i) TimerTick(by_ticks.state, by_ticks.env);

        round.clicks(by_events);
        round.processes(by_events);
        const std::int16_t temp_ticks = by_events.state.pipeline.temp_script_ticks;
        const std::int16_t delay_ticks = DelayTicks(by_events.state.pipeline);
        const bool was_pending = by_events.state.pipeline.preview_pending;
        CheckStepsNow(by_events.state, by_events.env);
        // No tick was counted: the temp batch's count only starts when a preview arrives, and
        // a compile still running keeps its delay.
        if (was_pending && !by_events.state.pipeline.preview_pending &&
            by_events.state.settings.notepad_preview) {
            EXPECT_EQ(by_events.state.pipeline.temp_script_ticks, kTempScriptTicks);
        } else {
            EXPECT_EQ(by_events.state.pipeline.temp_script_ticks, temp_ticks);
        }
        if (CompileRunning(by_events.state.pipeline)) {
            EXPECT_EQ(DelayTicks(by_events.state.pipeline), delay_ticks);
        }
        EXPECT_EQ(SeenIn(by_events), SeenIn(by_ticks));
    }
    // The tick goes on as the fallback and finds nothing more to report.
    const Seen settled = SeenIn(by_events);
    for (int i = 0; i < 2 * kTicksToSettle; ++i) TimerTick(by_events.state, by_events.env);
    EXPECT_EQ(SeenIn(by_events), settled);
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, EarlyChecks,
    testing::Values(
        StateTableCase{"GenerationThatWritesNoPreview", {{Generate, Nothing}}},
        StateTableCase{"GenerationWithItsPreview", {{Generate, PreviewWritten}}},
        StateTableCase{"PreviewWithoutItsFirstLineEnd", {{Generate, PreviewHalfWritten}}},
        StateTableCase{"CompileThatMadeTheLevel",
                       {{Then(MapWaits("quellix.map"), Compile), CompileEnds("quellix", true)}}},
        StateTableCase{"CompileWhoseToolFailed",
                       {{Then(MapWaits("quellix.map"), Compile), CompileEnds("quellix", false)}}},
        StateTableCase{"CompileWindowClosedEarlyLeavingTheMarker",
                       {{Then(MapWaits("quellix.map"), Compile), Nothing}}},
        StateTableCase{"GenerateWhileACompileRuns",
                       {{Then(MapWaits("quellix.map"), Then(Compile, Generate)),
                         Then(PreviewWritten, CompileEnds("quellix", true))}}},
        StateTableCase{"GenerateWhileACompileFails",
                       {{Then(MapWaits("quellix.map"), Then(Compile, Generate)),
                         CompileEnds("quellix", false)}}},
        StateTableCase{
            "CompileEndsBeforeTheNewPreview",
            {{Then(MapWaits("quellix.map"), Then(Compile, Generate)), CompileEnds("quellix", true)},
             {Nothing, PreviewWritten}}},
        StateTableCase{"CompilePressedAgain",
                       {{Then(MapWaits("first.map"), Compile), CompileEnds("first", true)},
                        {Then(MapWaits("second.map"), Compile), CompileEnds("second", true)}}},
        StateTableCase{"CompilePressedAgainAfterAFailure",
                       {{Then(MapWaits("first.map"), Compile), CompileEnds("first", false)},
                        {Compile, CompileEnds("first", true)}}},
        StateTableCase{"CompilePressedWhileItsPreviewIsAwaited",
                       {{Then(Generate, Compile), PreviewWritten}}}),
    [](const testing::TestParamInfo<StateTableCase>& param_info) {
        return std::string(param_info.param.name);
    });

// While the compile's delay runs, an event that finds the marker still there changes nothing;
// the next event after the marker has gone ends the compile at once, not on the fifth tick.
TEST(EarlyCompileCheck, EndsTheCompileWithoutWaitingForTheFifthTick) {
    World w;
    w.state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(w.state, w.env);
    TimerTick(w.state, w.env);
    ASSERT_EQ(DelayTicks(w.state.pipeline), kCompileDelayTicks - 1);
    CheckStepsNow(w.state, w.env);
    EXPECT_EQ(DelayTicks(w.state.pipeline), kCompileDelayTicks - 1);
    EXPECT_FALSE(w.state.pipeline.compile_enabled);

    w.EndCompile(QStringLiteral("quellix"), true);
    CheckStepsNow(w.state, w.env);
    EXPECT_EQ(w.state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(w.state.pipeline.compile_enabled);
    EXPECT_EQ(DelayTicks(w.state.pipeline), 0);
    EXPECT_FALSE(CompileRunning(w.state.pipeline));
}

// The failure is reported once, even when ticks run while its message box is open.
TEST(EarlyCompileCheck, FailureReportedOnceWhileTicksRunDuringItsMessage) {
    World w;
    w.state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(w.state, w.env);
    w.EndCompile(QStringLiteral("quellix"), false);
    int ticks_during_message = 0;
    struct TickingHost : FakeHost {
        std::function<void()> during_message;
        void ShowMessage(const QString& text) override {
            FakeHost::ShowMessage(text);
            if (during_message) during_message();
        }
    };
    TickingHost host;
    PipelineEnv env{host, w.files, w.launcher, w.env.files_dir, Platform::Windows};
    host.during_message = [&] {
        for (int i = 0; i < kTicksToSettle; ++i, ++ticks_during_message) TimerTick(w.state, env);
    };
    CheckStepsNow(w.state, env);
    EXPECT_EQ(ticks_during_message, kTicksToSettle);
    EXPECT_EQ(host.messages.size(), 1);
}

// compile.sh's traced output in the log tells which tool failed; the message quotes it, on
// either path.
TEST(CompileFailureMessage, QuotesTheLastLinesOfTheToolThatFailed) {
    for (const bool by_event : {false, true}) {
        World w;
        w.env.files_dir = QStringLiteral("/home/u/quellix");
        w.env.platform = Platform::Posix;
        w.state.folders.game_dir = QStringLiteral("/games/hl");
        w.state.folders.tools_dir = QStringLiteral("/opt/zhlt");
        w.state.pipeline.generated_map = QStringLiteral("quellix.map");
        ClickCompile(w.state, w.env);
        EXPECT_EQ(w.state.pipeline.compile->plan.tools_prefix, QStringLiteral("/opt/zhlt/"));
        // compile.sh stopped at hlbsp, which failed, and said so in its work folder.
        w.files.files["/home/u/quellix/quellix.log"] =
            "> /bin/sh -x /home/u/quellix/compile.sh\n"
            "+ /opt/zhlt/hlcsg quellix\nok\n"
            "+ /opt/zhlt/hlbsp quellix\nhlbsp v3.4\r\n\r  1 / 9\r  9 / 9\r\n"
            "Warning: === LEAK in hull 0 ===\n"
            "+ status=1\n+ printf '%s %s\\n' hlbsp 1\n";
        w.files.files["/home/u/quellix/compile/failed_tool.txt"] = "hlbsp 1\n";
        w.files.Remove("/home/u/quellix/batch.tmp");
        if (by_event) {
            CheckStepsNow(w.state, w.env);
        } else {
            for (int i = 0; i < kTicksToSettle; ++i) TimerTick(w.state, w.env);
        }
        EXPECT_EQ(w.host.messages, QStringList({"hlbsp failed (exit status 1), so the compile "
                                                "stopped.\n\nWarning: === LEAK in hull 0 ==="}))
            << (by_event ? "event" : "ticks");
        // The counter's last state only, among the tool's last lines.
        EXPECT_EQ(w.host.failure_details,
                  QStringList({"hlbsp v3.4\n  9 / 9\nWarning: === LEAK in hull 0 ==="}));
    }
}

// Nothing under way: an event changes nothing, and counts nothing.
TEST(EarlyCompileCheck, EventWithNothingUnderWayChangesNothing) {
    World w;
    w.state.pipeline.temp_script_ticks = 1;
    w.files.WriteWhole(w.InProgram("map_prev.txt"), "old.map\r\n");
    CheckStepsNow(w.state, w.env);
    EXPECT_EQ(w.state.pipeline.temp_script_ticks, 1);
    EXPECT_TRUE(w.state.pipeline.generated_map.isEmpty());
    EXPECT_TRUE(w.host.shown.empty());
    EXPECT_TRUE(w.launcher.requests.empty());
}

}  // namespace
}  // namespace qlix
