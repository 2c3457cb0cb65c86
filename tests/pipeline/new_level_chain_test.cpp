// SPDX-License-Identifier: GPL-3.0-or-later
// Play a New Level without a window: GENERATE, COMPILE and PLAY! one after another on
// stand-ins, each step's failure stopping the chain with that step's message, and Stop in
// each phase.

#include "frontend/pipeline/new_level_chain.h"

#include <gtest/gtest.h>

#include <ostream>

#include "frontend/pipeline/early_checks.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using testing_support::EndOf;
using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;

class NewLevel : public testing::Test {
protected:
    // The body runs after the members declared further down are initialized, so Preview() can
    // already use env.files_dir.
    NewLevel() {
        state.folders.game_dir = QStringLiteral("C:\\HL");
        state.folders.tools_dir = QStringLiteral("C:\\zhlt");
        // Set so that a GENERATE on its own would open the editor; the chain has to leave that out
        // even though it is ticked.
        state.settings.notepad_preview = true;
        // An earlier map with its preview, so that a stopped generation has something to give
        // back.
        state.pipeline.generated_map = QStringLiteral("older.map");
        files.files[Preview()] = "older.map\r\nthe older preview";
    }

    QString In(const QString& name) const { return env.files_dir + u'\\' + name; }
    QString Preview() const { return In(QStringLiteral("map_prev.txt")); }
    QString GameBsp() const { return QStringLiteral("C:\\HL\\valve\\maps\\quellix.bsp"); }

    // Plays the generator finishing its work. With look set, the front end checks its steps at
    // once; without it the files just lie there until the test reports the generator's end.
    void GeneratorWrote(bool look = true) {
        QByteArray preview = "quellix.map\r\nseed: 1234\r\n";
        // A whole picture, 64 rows of 64 blanks, each closed by CRLF. The stop test below writes a
        // cut-off preview instead.
        for (int row = 0; row < 64; ++row) preview += QByteArray(64, ' ') + "\r\n";
        files.WriteWhole(Preview(), preview);
        files.WriteWhole(
            In(QStringLiteral("quellix.map")),
            "{\r\n\"classname\" \"worldspawn\"\r\n\"chaptertitle\" \"Seed: 1234\"\r\n}\r\n");
        if (look) CheckStepsNow(state, env);
    }
    // What the batch leaves when every tool worked: the level in the tools folder and the
    // game, and no marker.
    void ScriptMadeTheLevel() {
        files.WriteWhole(QStringLiteral("C:\\zhlt\\quellix.bsp"), testing_support::LevelBytes());
        files.WriteWhole(GameBsp(), testing_support::LevelBytes());
        files.Remove(In(QStringLiteral("batch.tmp")));
        CheckStepsNow(state, env);
    }
    // The marker is gone, so the script has ended, but neither folder holds a .bsp: this is how a
    // failed tool looks from outside.
    void ScriptMadeNoLevel() {
        files.Remove(In(QStringLiteral("batch.tmp")));
        CheckStepsNow(state, env);
    }
    // Programs in the order they were asked for, so one comparison checks both which steps ran and
    // their order.
    QStringList Programs() const {
        QStringList programs;
        for (const ProcessRequest& request : launcher.requests) programs << request.program;
        return programs;
    }

    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QStringLiteral("C:\\Quellix"), Platform::Windows};
    FrontEndState state;
};

const QString kGenerator = QStringLiteral("C:\\Quellix\\qlix_gen.exe");
const QString kScript = QStringLiteral("cmd.exe");
const QString kGame = QStringLiteral("C:\\HL\\hl.exe");

TEST_F(NewLevel, GeneratesCompilesAndStartsTheGameWithoutOpeningAnEditor) {
    PlayNewLevel(state, env);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_FALSE(NewLevelAvailable(state.pipeline));
    EXPECT_TRUE(StopOffered(state.pipeline));
    // A single look both ends the generation and starts the compile; no click on COMPILE comes
    // between.
    GeneratorWrote();
    EXPECT_TRUE(CompileRunning(state.pipeline));
    EXPECT_EQ(host.previews, QStringList{Preview()});  // the level picture, as GENERATE shows it
    ScriptMadeTheLevel();
    EXPECT_EQ(Programs(), QStringList({kGenerator, kScript, kGame}));
    EXPECT_EQ(launcher.requests.back().arguments, QStringList({"-console", "+map", "quellix"}));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Close")));
    EXPECT_TRUE(host.messages.isEmpty());
    // temp.bat is what opening the editor leaves behind, as TheButtonsAloneDoNotChain shows, so
    // its absence means no editor was opened.
    EXPECT_FALSE(files.Exists(In(QStringLiteral("temp.bat"))));
    // The older preview is set aside only for the time of the generation; a leftover copy would
    // outlive its use.
    EXPECT_FALSE(files.Exists(In(kKeptPreviewFile)));
    EXPECT_FALSE(state.pipeline.chain);
}

// Where the chain stops, and the message the player reads there (the step's own).
enum class Fault { GeneratorDoesNotStart, GeneratorFails, ScriptDoesNotStart, NoLevel, NoGame };

struct FaultCase {
    const char* name;
    Fault fault;
    // Counts requests to the launcher, including one that fails: a generator that does not start
    // still gives 1.
    int processes_started;  // the generator, the script, the game
    // An empty text matches any message; those rows check only that there is exactly one.
    const char* message_start;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class NewLevelFault : public NewLevel, public testing::WithParamInterface<FaultCase> {};

TEST_P(NewLevelFault, StopsAtTheStepWithItsMessage) {
    const FaultCase& c = GetParam();
    // Here the generator's end is reported through GeneratorEnded instead of being noticed from
    // its files.
    launcher.report_exit = true;
    // One flag serves all three starts, so it is set anew before each step. For NoGame it is false
    // for the generator and the script, and true only before the game.
    launcher.fail = c.fault == Fault::GeneratorDoesNotStart;
    PlayNewLevel(state, env);
    if (c.fault == Fault::GeneratorFails) {
        GeneratorEnded(state, env, GeneratorExit{false, 1, "qlix_gen: cannot read dofile.txt", {}});
    } else if (state.pipeline.preview_pending) {
        // The compile starts as the generation ends.
        launcher.fail = c.fault == Fault::ScriptDoesNotStart;
        // Files only, without a look, so that the compile starts from GeneratorEnded while the
        // launcher already has the setting for the script.
        GeneratorWrote(false);
        GeneratorEnded(state, env, GeneratorExit{false, 0, {}, {}});
    }
    launcher.fail = c.fault == Fault::NoGame;
    // False for the first three faults, whose chain is over by now. Only NoLevel and NoGame get as
    // far as a script that ends.
    if (CompileRunning(state.pipeline)) {
        if (c.fault == Fault::NoLevel) {
            ScriptMadeNoLevel();
        } else {
            ScriptMadeTheLevel();
        }
    }
    EXPECT_EQ(static_cast<int>(launcher.requests.size()), c.processes_started);
    // An ASSERT, since messages[0] is read next. More than one message would mean that a later
    // step also spoke up.
    ASSERT_EQ(host.messages.size(), 1) << host.messages.join(u'|').toStdString();
    EXPECT_TRUE(host.messages[0].startsWith(QString::fromUtf8(c.message_start)))
        << host.messages[0].toStdString();
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Close")));
    EXPECT_FALSE(state.pipeline.chain);
    EXPECT_TRUE(NewLevelAvailable(state.pipeline));
    // Nothing goes on by itself afterwards.
    TimerTick(state, env);
    EXPECT_EQ(static_cast<int>(launcher.requests.size()), c.processes_started);
}

INSTANTIATE_TEST_SUITE_P(Steps, NewLevelFault,
                         testing::Values(FaultCase{"GeneratorDoesNotStart",
                                                   Fault::GeneratorDoesNotStart, 1,
                                                   "Could not start"},
                                         FaultCase{"GeneratorFails", Fault::GeneratorFails, 1, ""},
                                         FaultCase{"ScriptDoesNotStart", Fault::ScriptDoesNotStart,
                                                   2, "Could not start"},
                                         FaultCase{"NoLevel", Fault::NoLevel, 2, ""},
                                         FaultCase{"NoGame", Fault::NoGame, 3, "Could not start"}),
                         test::NameByField());

TEST_F(NewLevel, StopDuringTheGenerationEndsItAndKeepsTheMapAndPreviewBefore) {
    launcher.report_exit = true;
    PlayNewLevel(state, env);
    // The process number expected in the stop. If the first request was not the generator this
    // becomes 0, and the comparison below fails.
    const qint64 generator = launcher.requests.at(0).program == kGenerator ? 4242 : 0;
    // The old preview is overwritten by now, so Stop can restore it only from the copy set aside
    // when the generation began.
    files.WriteWhole(Preview(), "quellix.map\r\nhalf a new pre");  // it had begun
    StopRunningStep(state, env);
    EXPECT_EQ(launcher.stopped, QList<qint64>{generator});
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("older.map"));
    EXPECT_EQ(files.files[Preview()], QByteArray("older.map\r\nthe older preview"));
    EXPECT_FALSE(files.Exists(In(kKeptPreviewFile)));
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_FALSE(StopOffered(state.pipeline));
    // Its end, reported later, offers nothing and starts nothing.
    GeneratorEnded(state, env, GeneratorExit{true, -1, {}, {}});
    TimerTick(state, env);
    EXPECT_EQ(launcher.requests.size(), 1u);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("older.map"));
}

TEST_F(NewLevel, StopDuringTheCompileStopsItAndStartsNoGame) {
    PlayNewLevel(state, env);
    GeneratorWrote();
    ASSERT_TRUE(CompileRunning(state.pipeline));
    StopRunningStep(state, env);
    EXPECT_EQ(EndOf(state.pipeline), CompileEnd::Stopped);
    EXPECT_FALSE(state.pipeline.chain);
    // A complete level turning up after the stop, with the marker gone, looks just like success.
    // Neither this look nor the ticks after it may start the game.
    ScriptMadeTheLevel();
    for (int i = 0; i < 6; ++i) TimerTick(state, env);
    EXPECT_EQ(Programs(), QStringList({kGenerator, kScript}));
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Close")));
}

// A GENERATE of the player's own while nothing runs is not a chain: the preview opens in the
// editor as ticked, and nothing is compiled after it.
TEST_F(NewLevel, TheButtonsAloneDoNotChain) {
    ClickGenerate(state, env);
    GeneratorWrote();
    EXPECT_FALSE(CompileRunning(state.pipeline));
    // The counterpart to the chain's check: with the same ticked setting, GENERATE alone does
    // write temp.bat for the editor.
    EXPECT_TRUE(files.Exists(In(QStringLiteral("temp.bat"))));
}

}  // namespace
}  // namespace qlix
