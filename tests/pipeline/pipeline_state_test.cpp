// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "frontend/pipeline/pipeline.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using testing_support::DelayTicks;
using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;

// The file the running compile's plan judges after its script: the level the tools made, or
// its copy in the game.
QString JudgedFile(const PipelineState& state, CompileStepKind kind) {
    // With no compile in the state, or no step of this kind in its plan, the result is an empty
    // string, so a comparison with an expected path fails as an ordinary expectation instead of
    // dereferencing nothing.
    const CompileStep* step = state.compile ? FindStep(state.compile->plan, kind) : nullptr;
    return step ? step->file : QString();
}

// Both queue messages are written out here in full, not taken from the pipeline, so a change of
// wording there shows up as a failing test. ShortBoxCase repeats the same texts as plain literals
// for its parameters.
const QString kGenerateMessage =
    QStringLiteral("No map in queue, please GENERATE a map and try again.");
const QString kCompileMessage =
    QStringLiteral("No map in queue, please COMPILE a map and try again.");

// Drives the pipeline's click, tick and end functions against the three fakes, with no real
// process, timer or disk. GoogleTest builds a new fixture for each test, so no state carries over.
// Time stands still unless a test moves it: Ticks runs the timer's work and files.now sets the
// file times, and neither changes the other.
class PipelineTest : public testing::Test {
protected:
    PipelineTest() {
        state.folders.game_dir = QStringLiteral("C:\\Sierra\\Half-Life");
        state.folders.tools_dir = QStringLiteral("C:\\zhlt");
    }

    // Joins with a backslash and is not virtual. Preview, Marker and TempBat are bound to this
    // version even in PosixPipelineTest, which is why the POSIX tests spell out names such as
    // batch.tmp through their own InProgram.
    QString InProgram(const QString& name) const { return env.files_dir + u'\\' + name; }
    QString Preview() const { return InProgram(QStringLiteral("map_prev.txt")); }
    QString Marker() const { return InProgram(QStringLiteral("batch.tmp")); }
    QString TempBat() const { return InProgram(QStringLiteral("temp.bat")); }

    // Calls TimerTick directly, without waiting and without advancing files.now. A test about file
    // ages has to move the clock itself before or between ticks.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) TimerTick(state, env);
    }

    // Takes the name without its extension: with the folders set above, "quellix" gives
    // C:\zhlt\quellix.bsp here and C:\Sierra\Half-Life\valve\maps\quellix.bsp from GameBsp. Both
    // read state.folders at the time of the call, so a test that changes the game folder gets
    // paths in the new one.
    QString ToolsBsp(const QString& base) const {
        return state.folders.tools_dir + u'\\' + base + ".bsp";
    }
    QString GameBsp(const QString& base) const {
        return state.folders.game_dir + QStringLiteral("\\valve\\maps\\") + base + ".bsp";
    }
    // PLAY! offers the level, which the game's maps folder holds whole.
    void OfferLevel(const QString& name) {
        // The name must carry its four-character extension, since chopped(4) turns "quellix.bsp"
        // into "quellix" for the path. The box is filled by hand, without a compile. The path
        // comes from GameMapsBsp with the current platform and game folder, so the helper serves
        // the POSIX tests too.
        state.pipeline.compiled_level = name;
        files.files[GameMapsBsp(env.platform, state.folders.game_dir, name.chopped(4))] =
            testing_support::LevelBytes();
    }
    // What the batch leaves when every step worked: the level in the tools folder and in the
    // game, and no marker.
    void FinishCompile(const QString& base) {
        // WriteWhole stamps both levels with files.now. If the clock has not moved since
        // ClickCompile, their time equals the start of the compile, which still counts as made by
        // it. The missing marker is what a later tick takes as the end, so nothing changes in the
        // state until Ticks runs.
        files.WriteWhole(ToolsBsp(base), testing_support::LevelBytes());
        files.WriteWhole(GameBsp(base), testing_support::LevelBytes());
        files.Remove(Marker());
    }

    // The generator's two files, whole, as a finished run leaves them.
    static QByteArray CompletePreview(const QString& map) {
        // For "quellix.map" this gives a 13-byte name line, a 12-byte seed line and 64 rows of 64
        // blanks with line ends, 4249 bytes in all. The seed has to agree with the one in
        // CompleteMap, because a preview and a map with different seeds are not accepted as a
        // pair.
        QByteArray preview = map.toLocal8Bit() + "\r\nseed: 1234\r\n";
        for (int row = 0; row < 64; ++row) preview += QByteArray(64, ' ') + "\r\n";
        return preview;
    }
    // The seed stands in the chaptertitle value, where some tests replace it with 99 to get a map
    // from another run. The closing brace ends the file, so a cut such as left(20), which stops
    // inside "worldspawn", gives a map that is not whole.
    static QByteArray CompleteMap() {
        return "{\r\n\"classname\" \"worldspawn\"\r\n\"chaptertitle\" \"Seed: 1234\"\r\n}\r\n";
    }
    // Both files get the same time, files.now, and the preview's first line names the map file
    // written beside it. Together with the equal seeds this makes a pair the pipeline accepts,
    // provided the time is not older than the click on GENERATE.
    void GeneratorWrote(const QString& map) {
        files.WriteWhole(Preview(), CompletePreview(map));
        files.WriteWhole(InProgram(map), CompleteMap());
    }

    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    // Members are constructed in the order they are declared, so the fakes exist before env is
    // built from them. The pipeline reaches these same objects through env, which is how a test
    // can set a failure beforehand and read the recorded calls afterwards.
    PipelineEnv env{host, files, launcher, QStringLiteral("C:\\Quellix"), Platform::Windows};
    // Several tests rely on the default settings: GENERATE with nothing typed passes "0" and
    // "quellix.map", and a finished preview is opened through temp.bat unless notepad_preview is
    // switched off.
    FrontEndState state;
};

// ---- GENERATE ----

// The old preview stays beside its map: a generation that fails keeps that level whole.
TEST_F(PipelineTest, GenerateSavesTheSettingsKeepsTheOldPreviewAndStartsTheGenerator) {
    files.files[Preview()] = "old.map\r\n";
    state.pipeline.generated_map = QStringLiteral("old.map");
    // The name is trimmed at both ends and then cut at the first blank inside it, so " my map "
    // becomes "my" and the generator is given "my.map".
    state.settings.map_name = " my map ";
    FrontEndState saved;
    // Copies the state shown last at the moment the settings are saved. back() needs at least one
    // element, so this also depends on ClickGenerate calling ShowState before SaveDoFile.
    host.on_save_dofile = [&] { saved = host.shown.back(); };
    bool preview_kept_at_start = false;
    // FakeLauncher calls the hook from inside Start, so the check sees the files as the generator
    // would find them. Looking after ClickGenerate returned could not tell whether the preview was
    // there at the start.
    launcher.on_start = [&](const ProcessRequest&) {
        preview_kept_at_start = files.Exists(Preview());
    };

    ClickGenerate(state, env);

    // The whole list is compared, so the order counts, and an extra message or log call would fail
    // the test as well.
    EXPECT_EQ(host.calls, QStringList({"EnsureFolders", "SaveDoFile"}));
    // The settings are saved from the tidied boxes, with GENERATE already disabled.
    EXPECT_EQ(saved.settings.map_name, "my");
    EXPECT_FALSE(saved.pipeline.generate_enabled);
    EXPECT_TRUE(saved.pipeline.generated_map.isEmpty());
    EXPECT_TRUE(preview_kept_at_start);
    ASSERT_EQ(launcher.requests.size(), 1u);
    const ProcessRequest& request = launcher.requests[0];
    EXPECT_EQ(request.program, QStringLiteral("C:\\Quellix\\qlix_gen.exe"));
    EXPECT_EQ(request.arguments, QStringList({"0", "my.map"}));
    EXPECT_EQ(request.working_dir, QStringLiteral("C:\\Quellix"));
    EXPECT_EQ(request.style, WindowStyle::NormalFocus);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_FALSE(state.pipeline.generate_enabled);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
}

// One set of typed boxes with what must follow from it. The arguments are what the generator
// receives, and the last three fields are the boxes as the user sees them afterwards; the two can
// differ, as in NameAfterSeed.
struct GenerateCase {
    const char* name;
    SettingsTexts typed;
    QStringList arguments;
    const char* map_box;   // the map-name box afterwards
    const char* seed_box;  // the seed box afterwards
    bool random_after;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to describe the parameter.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const GenerateCase& c, std::ostream* out) { *out << c.name; }

// The two flags have the opposite sense of the fields they set. Typed(true, "1", false, "q") gives
// seed_specified false and name_specified true, with "1" still in the seed box although a random
// seed is chosen.
SettingsTexts Typed(bool seed_random, const char* seed, bool name_after_seed, const char* name,
                    bool console = false) {
    SettingsTexts settings;
    settings.seed_specified = !seed_random;
    settings.seed_text = seed;
    settings.name_specified = !name_after_seed;
    settings.map_name = name;
    settings.console_preview = console;
    return settings;
}

class GenerateCleanUp : public PipelineTest, public testing::WithParamInterface<GenerateCase> {};

TEST_P(GenerateCleanUp, GivesTheGeneratorItsArgumentsAndTidiesTheBoxes) {
    const GenerateCase& c = GetParam();
    // Replaces the settings as a whole, so any setting Typed does not touch has the default of
    // SettingsTexts.
    state.settings = c.typed;
    ClickGenerate(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].arguments, c.arguments);
    EXPECT_EQ(state.settings.map_name, c.map_box);
    EXPECT_EQ(state.settings.seed_text, c.seed_box);
    EXPECT_EQ(!state.settings.seed_specified, c.random_after);
}

// A random seed reaches the generator as "0" whatever the seed box holds. The 36 characters of the
// long name are cut to 27, which makes 31 with ".map". Removing the interpreter characters from a
// name made of nothing else leaves it empty, and "quellix" takes its place. A seed of blanks
// empties the box and switches to random. With the name taken after the seed, "0" is passed as the
// name while the box is still tidied from " a b " to "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateCleanUp,
    testing::Values(
        GenerateCase{"BlanksAroundAndInside",
                     Typed(true, "1", false, " my map "),
                     {"0", "my.map"},
                     "my",
                     "1",
                     true},
        GenerateCase{"TypedExtension",
                     Typed(true, "1", false, "x.map"),
                     {"0", "x.map.map"},
                     "x.map",
                     "1",
                     true},
        GenerateCase{"InterpreterCharacters",
                     Typed(true, "1", false, "a&b"),
                     {"0", "ab.map"},
                     "ab",
                     "1",
                     true},
        GenerateCase{"OnlyInterpreterCharacters",
                     Typed(true, "1", false, "&|<>^%\""),
                     {"0", "quellix.map"},
                     "quellix",
                     "1",
                     true},
        GenerateCase{"LongNameCutToFit",
                     Typed(true, "1", false, "abcdefghijklmnopqrstuvwxyz0123456789"),
                     {"0", "abcdefghijklmnopqrstuvwxyz0.map"},
                     "abcdefghijklmnopqrstuvwxyz0",
                     "1",
                     true},
        GenerateCase{"SeedOfBlanksSelectsRandom",
                     Typed(false, "    ", false, "q"),
                     {"0", "q.map"},
                     "q",
                     "",
                     true},
        GenerateCase{
            "SeedZeroIsPassedAsIs", Typed(false, "0", false, "q"), {"0", "q.map"}, "q", "0", false},
        GenerateCase{"SeedTrimmedAndCut",
                     Typed(false, " 12 34", false, "q"),
                     {"12", "q.map"},
                     "q",
                     "12",
                     false},
        GenerateCase{
            "NameAfterSeed", Typed(false, "77", true, " a b "), {"77", "0"}, "a", "77", false},
        GenerateCase{"OnCommandPrompt",
                     Typed(true, "1", false, "q", true),
                     {"0", "q.map", "preview"},
                     "q",
                     "1",
                     true}),
    [](const testing::TestParamInfo<GenerateCase>& param_info) { return param_info.param.name; });

TEST_F(PipelineTest, GenerationThatNeverWritesItsPreviewKeepsGenerateDisabled) {
    ClickGenerate(state, env);
    // Neither a file nor a reported exit arrives, and there is no time limit after which the
    // pipeline gives up. GENERATE stays disabled for as long as the preview is pending.
    Ticks(50);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_FALSE(state.pipeline.generate_enabled);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    EXPECT_TRUE(host.previews.isEmpty());
}

// Without the generator's end, its files alone tell: the level is taken once the preview and
// the map it names are both whole.
TEST_F(PipelineTest, PreviewIsTakenOnlyOnceItAndItsMapAreComplete) {
    // With the preview document switched off, the generator stays the single launch request, so
    // the count at the end proves that no temp.bat was started.
    state.settings.notepad_preview = false;
    ClickGenerate(state, env);
    // The name is cut before its line end, so no map name can be read yet. The next step has the
    // whole name line but not the picture, and the one after that a whole preview beside a cut
    // map; each must leave the generation pending. Files placed without a time count as written
    // now, so their age plays no part.
    files.files[Preview()] = "quelli";
    Ticks(1);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_FALSE(state.pipeline.generate_enabled);

    files.files[Preview()] = "quellix.map\r\nseed: 1";
    Ticks(1);
    EXPECT_TRUE(state.pipeline.preview_pending);
    files.files[Preview()] = CompletePreview(QStringLiteral("quellix.map"));
    files.files[InProgram("quellix.map")] = CompleteMap().left(20);
    Ticks(1);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());

    files.files[InProgram("quellix.map")] = CompleteMap();
    Ticks(1);
    EXPECT_FALSE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(host.previews, QStringList({Preview()}));
    EXPECT_EQ(launcher.requests.size(), 1u);  // no temp.bat with "In Notepad" unticked
    EXPECT_TRUE(host.messages.isEmpty());
}

// A map left by an earlier generation is not this generation's level.
TEST_F(PipelineTest, AMapOlderThanGenerateIsNotTaken) {
    state.settings.notepad_preview = false;
    files.WriteWhole(InProgram("quellix.map"), CompleteMap());
    // The old map is now 60 seconds behind the clock. FakeHost's SaveDoFile records the call but
    // writes no file, so the test puts dofile.txt in place itself, stamped with the new time.
    files.now = files.now.addSecs(60);
    files.WriteWhole(InProgram("dofile.txt"), "settings");  // what SaveDoFile writes
    ClickGenerate(state, env);
    // The new preview names the old map and carries the same seed, so by content the two would
    // match. The time of the map is what keeps it from being taken; writing the same bytes again
    // with the present time is enough to release it.
    files.WriteWhole(Preview(), CompletePreview(QStringLiteral("quellix.map")));
    Ticks(2);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    files.WriteWhole(InProgram("quellix.map"), CompleteMap());
    Ticks(1);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
}

// Where the generator's end is reported, nothing is taken before it; how it ended decides.
struct GeneratorEndCase {
    // One way for the generator to end, with the state its files were left in. An empty
    // message_part stands for success; otherwise it is a part of the single message expected, so
    // the cases need not repeat the full text.
    const char* name;
    GeneratorExit exit;
    bool preview_whole;
    bool map_whole;
    const char* message_part;  // empty: the level is offered
};

void PrintTo(const GeneratorEndCase& c, std::ostream* out) { *out << c.name; }

class GeneratorEndTest : public PipelineTest,
                         public testing::WithParamInterface<GeneratorEndCase> {};

TEST_P(GeneratorEndTest, OffersTheLevelOnlyAfterAGoodEndWithBothFilesWhole) {
    const GeneratorEndCase& c = GetParam();
    // FakeLauncher promises to report an exit if this flag is set and the request asks for it too.
    // The assertion after the click therefore also proves that ClickGenerate asks for the report;
    // without the promise the ticks would judge the files and the rest of the test would mean
    // nothing.
    launcher.report_exit = true;
    state.settings.notepad_preview = false;
    state.pipeline.generated_map = QStringLiteral("older.map");
    ClickGenerate(state, env);
    ASSERT_TRUE(state.pipeline.generator_exit_expected);
    // The files as the run left them; the ticks before its end take nothing.
    const QByteArray preview = CompletePreview(QStringLiteral("quellix.map"));
    // The first 13 bytes are exactly "quellix.map" with its line end: the cut preview still names
    // its map but lacks the seed and the picture. The cut map, 25 bytes long, stops inside
    // "worldspawn".
    files.WriteWhole(Preview(), c.preview_whole ? preview : preview.left(13));
    if (c.map_whole) files.WriteWhole(InProgram("quellix.map"), CompleteMap());
    if (!c.map_whole) files.WriteWhole(InProgram("quellix.map"), CompleteMap().left(25));
    // Even where both files are already whole, these ticks must not take them, because a generator
    // that has not ended could still fail.
    Ticks(3);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    EXPECT_FALSE(state.pipeline.generate_enabled);

    GeneratorEnded(state, env, c.exit);

    EXPECT_FALSE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generate_enabled);
    // The view compares the characters; comparing the two const char pointers would compare
    // addresses. A good end is fully checked here and returns before the expectations about
    // messages.
    if (std::string_view(c.message_part).empty()) {
        EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
        EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join(u'|').toStdString();
        return;
    }
    // No file named older.map exists here, and the failing cases leave the box empty instead of
    // putting that name back. A level that does come back is covered by
    // AGenerationThatCouldNotWriteKeepsTheLevelBeforeIt.
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QString::fromUtf8(c.message_part)))
        << host.messages[0].toStdString();
    // Nothing waits for COMPILE, and a later tick changes nothing.
    Ticks(2);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    // With nothing waiting, COMPILE answers with its queue message. It is read with back() because
    // the message about the generator came before it.
    ClickCompile(state, env);
    EXPECT_EQ(host.messages.back(), kGenerateMessage);
}

// KilledAfterBoth and Crashed leave two whole files and are still refused: a bad end outweighs the
// files. The two GoodEnd cases show the reverse, exit code 0 with one file cut, and the message
// names that file. The crash code does not fit a positive int, so it is stored as -1073741819 and
// must appear as 0xc0000005 in the message. DiskFull and NoStartCell pass the generator's own text
// in different members of the exit, and either one has to reach the user.
INSTANTIATE_TEST_SUITE_P(
    Ends, GeneratorEndTest,
    testing::Values(
        GeneratorEndCase{"Sound", {false, 0, {}}, true, true, ""},
        GeneratorEndCase{"KilledMidLevel", {true, 0xf291, {}}, true, false, "stopped before"},
        GeneratorEndCase{"KilledAfterBoth", {true, 0xf291, {}}, true, true, "stopped before"},
        GeneratorEndCase{"Crashed",
                         {true, static_cast<int>(0xC0000005u), {}},
                         true,
                         true,
                         "crashed (Access violation, exception code 0xc0000005)"},
        GeneratorEndCase{
            "DiskFull",
            {false, 2, "qlix_gen: cannot write quellix.map: No space left on device\n"},
            true,
            false,
            "qlix_gen: cannot write quellix.map: No space left on device"},
        GeneratorEndCase{"NoStartCell",
                         {false, 1, {}, "FATAL ERROR!Failed to generate homing zone!\r\n"},
                         false,
                         false,
                         "homing zone"},
        GeneratorEndCase{"GoodEndButMapCut", {false, 0, {}}, true, false, "quellix.map is not"},
        GeneratorEndCase{
            "GoodEndButPreviewCut", {false, 0, {}}, false, true, "map_prev.txt is not"}),
    test::NameByField());

// A full disk keeps the level before it with its preview: it waits for COMPILE again, and the
// message says the disk is full. A preview of another run is not taken for a map's.
TEST_F(PipelineTest, AGenerationThatCouldNotWriteKeepsTheLevelBeforeIt) {
    launcher.report_exit = true;
    state.settings.notepad_preview = false;
    // The level before is a whole pair, and the clock then moves on by 60 seconds, so nothing on
    // disk counts as made by the run that follows. That run writes nothing, which leaves the old
    // pair untouched and lets its name return to the box.
    GeneratorWrote(QStringLiteral("quellix.map"));
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    files.now = files.now.addSecs(60);
    files.WriteWhole(InProgram("dofile.txt"), "settings");  // what SaveDoFile writes
    ClickGenerate(state, env);
    GeneratorEnded(state, env,
                   {false, 2, "qlix_gen: cannot write quellix.map: No space left on device\n"});
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              "The generator could not write the level: no new level was made.\n"
              "qlix_gen: cannot write quellix.map: No space left on device\n"
              "The level before it, quellix.map, is kept with its preview and waits for "
              "COMPILE.\n"
              "The disk is full: make room on it, then GENERATE again.");

    // The next run is killed between its two files: the new map beside the old preview.
    files.now = files.now.addSecs(60);
    files.WriteWhole(InProgram("dofile.txt"), "settings");
    ClickGenerate(state, env);
    // The map file is overwritten with seed 99 while the preview still shows seed 1234. The old
    // level no longer exists as a pair, so its name must not come back and the message must not
    // claim that it was kept.
    files.WriteWhole(InProgram("quellix.map"),
                     QByteArray(CompleteMap()).replace("Seed: 1234", "Seed: 99"));
    GeneratorEnded(state, env, {true, 0xf291, {}});
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    EXPECT_FALSE(host.messages.back().contains("is kept")) << host.messages.back().toStdString();
}

// Without the generator's end, a preview of another run is not this map's picture.
TEST_F(PipelineTest, APreviewOfAnotherRunIsNotTakenForTheMapsPicture) {
    state.settings.notepad_preview = false;
    ClickGenerate(state, env);
    // Both files are new, whole and agree on the name; seed 99 against the preview's 1234 is the
    // one difference. The generation stays pending until the map is written again with the
    // matching seed.
    files.WriteWhole(InProgram("quellix.map"),
                     QByteArray(CompleteMap()).replace("Seed: 1234", "Seed: 99"));
    files.WriteWhole(Preview(), CompletePreview(QStringLiteral("quellix.map")));
    Ticks(2);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    files.WriteWhole(InProgram("quellix.map"), CompleteMap());
    Ticks(1);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
}

TEST_F(PipelineTest, PreviewOpensThroughTempBatWhichGoesOnTheSecondTick) {
    ClickGenerate(state, env);
    // The default settings open the preview as a document, so the tick that takes the level also
    // writes temp.bat and adds a second launch request after the generator's.
    GeneratorWrote(QStringLiteral("gen1234.map"));
    Ticks(1);

    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("gen1234.map"));
    // The document is named without a folder, which works because the request's working directory
    // is the program folder that holds it.
    EXPECT_EQ(files.files[TempBat()], QByteArray("@echo off\r\nstart map_prev.txt"));
    ASSERT_EQ(launcher.requests.size(), 2u);
    const ProcessRequest& temp = launcher.requests[1];
    EXPECT_EQ(temp.program, QStringLiteral("cmd.exe"));
    EXPECT_EQ(temp.arguments, QStringList({"/c", "temp.bat"}));
    EXPECT_EQ(temp.working_dir, QStringLiteral("C:\\Quellix"));
    EXPECT_EQ(temp.style, WindowStyle::MinimisedFocus);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ProcessEvents")));
    // The tick that wrote the script does not count against it. The counter goes from 2 to 1 on
    // the next tick, with the file still there to be read by the command interpreter, and from 1
    // to 0 on the one after, which deletes it.
    EXPECT_EQ(state.pipeline.temp_script_ticks, 2);

    Ticks(1);
    EXPECT_TRUE(files.Exists(TempBat()));
    Ticks(1);
    EXPECT_FALSE(files.Exists(TempBat()));
    EXPECT_EQ(state.pipeline.temp_script_ticks, 0);
}

TEST_F(PipelineTest, TempBatAlreadyGoneAtCleanUpIsNoFault) {
    OpenDocument(state, env, QStringLiteral("help.txt"));
    EXPECT_EQ(files.files[TempBat()], QByteArray("@echo off\r\nstart help.txt"));
    // Erased from the map directly, so the fake records no Remove for it. The third tick below
    // goes one past the clean-up and shows that the counter stays at 0.
    files.files.erase(TempBat());
    Ticks(3);
    EXPECT_EQ(state.pipeline.temp_script_ticks, 0);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PipelineTest, GeneratorThatCannotStartIsReportedAndGenerateIsBack) {
    state.pipeline.generated_map = QStringLiteral("waiting.map");
    launcher.fail = true;
    ClickGenerate(state, env);
    // A normal start empties this box, so a failed start has to give the waiting map back.
    // Otherwise the user would lose a level that is still there to compile.
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("waiting.map"));
    EXPECT_EQ(
        host.messages,
        QStringList({"Could not start C:\\Quellix\\qlix_gen.exe.\nNo such file or directory"}));
    EXPECT_FALSE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_TRUE(host.shown.back().pipeline.generate_enabled);  // shown before the message
}

// An old preview is not taken for the new one: only files written since GENERATE count.
TEST_F(PipelineTest, AnOldPairIsNotTakenForTheNewLevel) {
    state.settings.notepad_preview = false;
    GeneratorWrote(QStringLiteral("quellix.map"));
    files.now = files.now.addSecs(60);
    files.WriteWhole(InProgram("dofile.txt"), "settings");  // what SaveDoFile writes
    ClickGenerate(state, env);
    Ticks(2);
    EXPECT_TRUE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    // The second pair has the same name, seed and bytes as the first. Being stamped one second
    // after dofile.txt, instead of 60 seconds before it, is all that tells it apart.
    files.now = files.now.addSecs(1);
    GeneratorWrote(QStringLiteral("quellix.map"));
    Ticks(1);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
}

TEST_F(PipelineTest, SettingsThatCannotBeSavedStopTheGeneration) {
    host.save_dofile = false;  // the window has told the user
    state.pipeline.generated_map = QStringLiteral("waiting.map");
    ClickGenerate(state, env);
    // Nothing was started, so the click has to be undone completely: the map waits again, no
    // preview is pending and GENERATE is enabled. The last state handed to the window is checked
    // too, since correct state that was never shown would leave the button grey.
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("waiting.map"));
    EXPECT_EQ(host.shown.back().pipeline.generated_map, QStringLiteral("waiting.map"));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(state.pipeline.preview_pending);
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_TRUE(host.shown.back().pipeline.generate_enabled);
}

TEST_F(PipelineTest, OutputSentToALogIsShown) {
    // The launcher returns this path in its start outcome, and the pipeline passes it on to
    // ShowLog. With the default empty path there is no log to show.
    launcher.log_path = QStringLiteral("C:\\Quellix\\quellix.log");
    ClickGenerate(state, env);
    EXPECT_EQ(host.logs, QStringList({"C:\\Quellix\\quellix.log"}));
}

// ---- COMPILE ----

TEST_F(PipelineTest, CompileBeforeThePreviewArrivesGivesTheGenerateMessage) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    // GENERATE empties the box when it starts, so the map that waited a moment ago can no longer
    // be compiled. The count of one request below is the generator alone.
    ClickGenerate(state, env);
    ClickCompile(state, env);
    EXPECT_EQ(host.messages, QStringList({kGenerateMessage}));
    EXPECT_EQ(launcher.requests.size(), 1u);
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_FALSE(files.Exists(Marker()));
}

TEST_F(PipelineTest, CompileWritesTheLightFileTheMarkerAndTheBatchThenStartsIt) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    // An older level is on offer before the click, so the later check for an empty compiled_level
    // proves that starting a compile withdraws it.
    OfferLevel(QStringLiteral("older.bsp"));
    bool marker_before_start = false;
    // The batch deletes the marker when it ends. If the marker were written after the start, a
    // quick batch could finish first, and the marker left behind would make the compile seem to
    // run on without end.
    launcher.on_start = [&](const ProcessRequest&) {
        marker_before_start = files.Exists(Marker());
    };

    ClickCompile(state, env);

    EXPECT_EQ(files.files[QStringLiteral("C:\\zhlt\\quellix.rad")],
              QByteArray("LITEPANEL1      240 250 220 4000"));
    // Looking up a missing path with operator[] adds an empty entry, so this flag, not the
    // comparison with empty bytes below, is what proves that the marker was written.
    EXPECT_TRUE(marker_before_start);
    EXPECT_EQ(files.files[Marker()], QByteArray());
    const CompileFolders folders{state.folders, env.files_dir};
    EXPECT_EQ(files.files[InProgram(QStringLiteral("compile.bat"))],
              CompileBatText(QStringLiteral("quellix"), folders).toLocal8Bit());
    ASSERT_EQ(launcher.requests.size(), 1u);
    const ProcessRequest& request = launcher.requests[0];
    EXPECT_EQ(request.program, QStringLiteral("cmd.exe"));
    EXPECT_EQ(request.arguments, QStringList({"/c", "compile.bat"}));
    EXPECT_EQ(request.working_dir, QStringLiteral("C:\\Quellix"));
    EXPECT_EQ(request.style, WindowStyle::NormalFocus);
    EXPECT_TRUE(request.shows_console);
    EXPECT_TRUE(request.stoppable);

    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
    // While the compile runs, its level has a name of its own here and compiled_level stays empty,
    // so PLAY! has nothing to start before the result has been judged.
    EXPECT_EQ(CompilingLevel(state.pipeline), QStringLiteral("quellix.bsp"));
    EXPECT_FALSE(state.pipeline.compile_enabled);
    EXPECT_EQ(DelayTicks(state.pipeline), 5);
    EXPECT_TRUE(host.messages.isEmpty());
    // The batch compiles in the tools folder and makes no folder of its own.
    EXPECT_EQ(JudgedFile(state.pipeline, CompileStepKind::JudgeLevel),
              QStringLiteral("C:\\zhlt\\quellix.bsp"));
    EXPECT_TRUE(files.folders.isEmpty());
}

TEST_F(PipelineTest, CompileIsFirstCheckedOnTheFifthTick) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    FinishCompile(QStringLiteral("quellix"));  // a compile that ended at once
    // The delay counts from 5 down to 1 during these ticks. Although the marker is gone and both
    // levels are in place, the result is first looked at when the fifth tick brings it to 0.
    Ticks(4);
    EXPECT_GT(DelayTicks(state.pipeline), 0);  // its end not looked for yet
    EXPECT_FALSE(state.pipeline.compile_enabled);
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
    Ticks(1);
    EXPECT_FALSE(CompileRunning(state.pipeline));
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(CompilingLevel(state.pipeline).isEmpty());
}

TEST_F(PipelineTest, CompileIsWatchedOnEveryTickUntilTheMarkerIsGone) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    // The first five ticks use up the delay, and the others find the marker still there. There is
    // no limit on how long a compile may take; after the delay a single tick is enough once the
    // marker has gone.
    Ticks(30);
    EXPECT_TRUE(CompileRunning(state.pipeline));
    EXPECT_EQ(DelayTicks(state.pipeline), 0);  // its end is looked for on every tick
    EXPECT_FALSE(state.pipeline.compile_enabled);
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
    FinishCompile(QStringLiteral("quellix"));
    Ticks(1);
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

// A game folder chosen after GENERATE: COMPILE gives the waiting map that folder's textures.
TEST_F(PipelineTest, CompileGivesTheWaitingMapTheTexturesOfTheGameFolderChosenNow) {
    const QByteArray map =
        "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"\\Sierra\\Half-Life\\valve\\"
        "halflife.wad;\"\r\n{\r\n}\r\n}\r\n";
    files.WriteWhole(InProgram("quellix.map"), map);
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    state.folders.game_dir = QStringLiteral("D:\\Games\\Half-Life");
    ClickCompile(state, env);
    // The wad entry names the folder without a drive, so D:\Games\Half-Life is written as
    // \Games\Half-Life and the rest of the path stays the same. The file in the program folder is
    // changed in place when COMPILE is clicked.
    EXPECT_EQ(files.files[InProgram("quellix.map")],
              QByteArray(map).replace("\\Sierra\\Half-Life", "\\Games\\Half-Life"));
    EXPECT_FALSE(state.pipeline.compile_enabled);
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(PipelineTest, GenerationAndCompileRunSideBySide) {
    state.pipeline.generated_map = QStringLiteral("first.map");
    state.settings.notepad_preview = false;
    ClickCompile(state, env);
    ClickGenerate(state, env);
    GeneratorWrote(QStringLiteral("second.map"));
    FinishCompile(QStringLiteral("first"));
    // The first tick takes the new level, and the fifth ends the compile. A finished compile
    // normally returns its map to the GENERATE box, but first.map must not replace second.map,
    // which is already waiting there.
    Ticks(5);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("second.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("first.bsp"));
    EXPECT_TRUE(state.pipeline.generate_enabled);
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

// The batch deletes its marker also when a tool or the last copy failed; what it left in the
// tools folder and in the game tells whether there is a level to play.
struct CompileEnd {
    // Inside this unnamed namespace the struct's name hides the CompileEnd that pipeline_fakes.h
    // uses for how a compile ended. Code here that needs the pipeline's type has to qualify it.
    const char* name;
    int tools_bsp_age;  // seconds before the compile started; -1: no such file
    int game_bsp_age;
    bool compiled;
    bool copy_failed;  // the tools made the level, the copy did not reach the game
    // GoogleTest prints a parameter through its stream operator if it has one, so this does for
    // CompileEnd what PrintTo does for the other case types.
    friend std::ostream& operator<<(std::ostream& out, const CompileEnd& end) {
        return out << end.name;
    }
};

class CompileOutcome : public PipelineTest, public testing::WithParamInterface<CompileEnd> {};

TEST_P(CompileOutcome, ShowsTheLevelOnlyWhenTheCompileMadeIt) {
    const CompileEnd& end = GetParam();
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    // The clock has not moved since the click, so this is the time at which the compile started.
    // Ages are measured from it, not from the later time set next.
    const QDateTime started = files.now;
    files.now = started.addSecs(30);
    // Writes the file and its time directly, because WriteWhole would stamp it with the present
    // clock. An age of 600 gives a level from ten minutes before the start, and an age of -1
    // leaves the file out.
    const auto put = [&](const QString& path, int age) {
        if (age < 0) return;
        files.files[path] = testing_support::LevelBytes();
        files.times[path] = started.addSecs(-age);
    };
    put(ToolsBsp(QStringLiteral("quellix")), end.tools_bsp_age);
    put(GameBsp(QStringLiteral("quellix")), end.game_bsp_age);
    files.Remove(Marker());
    Ticks(5);

    EXPECT_FALSE(CompileRunning(state.pipeline));
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_TRUE(CompilingLevel(state.pipeline).isEmpty());
    // The map waits under GENERATE again, for another COMPILE.
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    if (end.compiled) {
        EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
        EXPECT_TRUE(host.messages.isEmpty());
    } else {
        EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
        const QString game_bsp = QStringLiteral("C:\\Sierra\\Half-Life\\valve\\maps\\quellix.bsp");
        const QString message =
            end.copy_failed
                ? "The level was compiled, but could not be copied into the game: " + game_bsp + "."
                : "The compile did not make " + game_bsp + ". hlcsg or hlbsp failed.";
        EXPECT_EQ(host.messages, QStringList({message}));
    }
}

// A file up to two seconds older than the start still counts as made by the compile, while one 600
// seconds older does not. The tools' own file decides between the two messages: if it is new and
// the game's is missing or old, the copy failed; if it is missing or old itself, the tools failed,
// even when a level of the same name lies in the game.
INSTANTIATE_TEST_SUITE_P(
    Ends, CompileOutcome,
    testing::Values(CompileEnd{"BothWritten", 0, 0, true, false},
                    // File times kept to two seconds.
                    CompileEnd{"WrittenWithinTheFileTimeSlack", 2, 2, true, false},
                    CompileEnd{"NoBspMade", -1, -1, false, false},
                    CompileEnd{"ToolsFailedAndAnOldBspWasCopied", 600, 600, false, false},
                    CompileEnd{"ToolsFailedAndTheCopyFoundNothing", -1, 600, false, false},
                    CompileEnd{"CopyIntoTheGameFailed", 0, -1, false, true},
                    CompileEnd{"CopyIntoTheGameLeftAnOldLevel", 0, 600, false, true}),
    [](const testing::TestParamInfo<CompileEnd>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(PipelineTest, FailedCompileLeavesANewerGenerationsMapWhereItIs) {
    state.pipeline.generated_map = QStringLiteral("first.map");
    state.settings.notepad_preview = false;
    ClickCompile(state, env);
    ClickGenerate(state, env);
    // The marker goes without any level having been written, so the compile has failed. Its map
    // would normally return to the box, but the generation started since then owns that box, and
    // putting first.map there would offer a level the user has moved on from.
    files.Remove(Marker());
    Ticks(5);
    EXPECT_TRUE(state.pipeline.generated_map.isEmpty());  // the generation is still running
    EXPECT_EQ(host.messages.size(), 1);
    GeneratorWrote(QStringLiteral("second.map"));
    Ticks(1);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("second.map"));
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
}

TEST_F(PipelineTest, CompileThatCannotStartGivesBackBothStatusBoxes) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    OfferLevel(QStringLiteral("older.bsp"));
    launcher.fail = true;
    ClickCompile(state, env);
    EXPECT_EQ(host.messages,
              QStringList({"Could not start compile.bat.\nNo such file or directory"}));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    // The start failed before anything was compiled, so the older level goes back on offer.
    // OfferLevel placed its file in the game, which lets the offer survive the check made on later
    // ticks.
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("older.bsp"));
    EXPECT_TRUE(CompilingLevel(state.pipeline).isEmpty());
    EXPECT_TRUE(state.pipeline.compile_enabled);
    EXPECT_EQ(DelayTicks(state.pipeline), 0);
    EXPECT_FALSE(files.Exists(Marker()));  // ours goes again, so nothing seems to be compiling
    // Twice as many ticks as a running compile waits before its first look, so a delay left over
    // from the failed start would show up as a late judgement.
    Ticks(10);
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("older.bsp"));
}

TEST_F(PipelineTest, CompileThatCannotStartLeavesAMarkerItDidNotMake) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    // The marker is there before the click, as if another compile were under way. A failed start
    // may take away the marker it wrote itself, but removing this one would make that other
    // compile look finished.
    files.files[Marker()] = QByteArray();
    launcher.fail = true;
    ClickCompile(state, env);
    EXPECT_TRUE(files.Exists(Marker()));
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

TEST_F(PipelineTest, LightFileThatCannotBeWrittenStopsTheCompile) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    // FakeFiles refuses exactly this path, and its write_failure text has to appear in the
    // message. No marker may remain afterwards, since it would stand for a compile that never
    // started.
    files.unwritable << QStringLiteral("C:\\zhlt\\quellix.rad");
    ClickCompile(state, env);
    EXPECT_EQ(host.messages,
              QStringList({"Could not write C:\\zhlt\\quellix.rad: Access is denied."}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(files.Exists(Marker()));
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

TEST_F(PipelineTest, BatchThatCannotBeWrittenStopsTheCompileAndDropsTheMarker) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    // The light file can be written here and the batch cannot. Nothing will ever run to delete the
    // marker, so the pipeline has to see to it that none is left behind.
    files.unwritable << InProgram(QStringLiteral("compile.bat"));
    ClickCompile(state, env);
    EXPECT_EQ(host.messages,
              QStringList({"Could not write C:\\Quellix\\compile.bat: Access is denied."}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(files.Exists(Marker()));
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

// ---- PLAY! ----

TEST_F(PipelineTest, PlayWithoutACompiledMapGivesTheCompileMessage) {
    // Neither a level nor a compile is in the state, so the queue message is right.
    // PlayDuringACompileSaysACompileRuns covers the other reason for an empty box, which gets a
    // different text.
    ClickPlay(state, env);
    EXPECT_EQ(host.messages, QStringList({kCompileMessage}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Close")));
    EXPECT_TRUE(state.pipeline.play_enabled);
}

TEST_F(PipelineTest, PlayDuringACompileSaysACompileRuns) {
    GeneratorWrote(QStringLiteral("quellix.map"));
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    ASSERT_TRUE(CompileRunning(state.pipeline));
    ClickPlay(state, env);
    EXPECT_EQ(host.messages,
              QStringList({CompileRunningForPlayText(QStringLiteral("quellix.bsp"))}));
    EXPECT_EQ(launcher.requests.size(), 1u);  // the batch alone
}

TEST_F(PipelineTest, PlayOffersOnlyALevelTheGameFolderHoldsWhole) {
    OfferLevel(QStringLiteral("quellix.bsp"));
    // Another game folder, which holds no such level: the offer goes at the next tick.
    state.folders.game_dir = QStringLiteral("D:\\Steam\\Half-Life");
    // The file from OfferLevel is still in the old game folder, but the offer is checked against
    // the folder chosen now, so one tick withdraws it.
    Ticks(1);
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
    // PLAY! itself looks too, also at a level cut short in the game since.
    OfferLevel(QStringLiteral("quellix.bsp"));
    // GameBsp follows the changed game folder and so names the file OfferLevel has just written.
    // One missing byte is enough for the level not to count as whole. No tick runs in between, so
    // it is the click itself that notices.
    files.files[GameBsp(QStringLiteral("quellix"))].chop(1);
    ClickPlay(state, env);
    EXPECT_EQ(host.messages, QStringList({LevelNotInGameText(GameBsp(QStringLiteral("quellix")))}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
}

TEST_F(PipelineTest, PlayStartsTheGameMinimisedThenClosesTheWindow) {
    OfferLevel(QStringLiteral("quellix.bsp"));
    FrontEndState at_close;
    // Taken while CloseWindow runs, so it holds what the window knows at that moment. The state
    // has to be shown before the close, or the window would still see a level waiting and a PLAY!
    // button enabled.
    host.on_close = [&] { at_close = host.shown.back(); };
    ClickPlay(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    const ProcessRequest& game = launcher.requests[0];
    EXPECT_EQ(game.program, QStringLiteral("C:\\Sierra\\Half-Life\\hl.exe"));
    // The game takes the map's name without its extension, so "quellix.bsp" in the box becomes
    // "quellix" here.
    EXPECT_EQ(game.arguments, QStringList({"-console", "+map", "quellix"}));
    EXPECT_EQ(game.working_dir, QStringLiteral("C:\\Quellix"));
    EXPECT_EQ(game.style, WindowStyle::MinimisedFocus);
    EXPECT_EQ(host.calls.back(), QStringLiteral("Close"));
    // The window sees no waiting map when it closes, so it asks nothing.
    EXPECT_TRUE(at_close.pipeline.compiled_level.isEmpty());
    EXPECT_FALSE(at_close.pipeline.play_enabled);
}

TEST_F(PipelineTest, GameThatCannotStartKeepsTheWindowAndTheMap) {
    OfferLevel(QStringLiteral("quellix.bsp"));
    launcher.fail = true;
    ClickPlay(state, env);
    EXPECT_EQ(host.messages, QStringList({"Could not start C:\\Sierra\\Half-Life\\hl.exe.\n"
                                          "No such file or directory"}));
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Close")));
    // Since the level stays on offer and the button is enabled, the user can correct the game
    // folder and click PLAY! again.
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    EXPECT_TRUE(state.pipeline.play_enabled);
}

// ---- shared rules ----

enum class Click { Generate, Compile, Play };

void PrintTo(Click click, std::ostream* os) {
    *os << (click == Click::Generate ? "Generate" : click == Click::Compile ? "Compile" : "Play");
}

class FolderCheckFails : public PipelineTest, public testing::WithParamInterface<Click> {};

TEST_P(FolderCheckFails, TheClickDoesNothingMore) {
    // EnsureFolders refuses, and each click asks it before doing anything else. The untidied name
    // " x y " proves that for GENERATE, and b.bsp, which has no file in the game, proves that
    // PLAY! has not yet looked for its level.
    host.make_sure = false;
    state.pipeline.generated_map = QStringLiteral("a.map");
    state.pipeline.compiled_level = QStringLiteral("b.bsp");
    state.settings.map_name = " x y ";
    switch (GetParam()) {
        case Click::Generate:
            ClickGenerate(state, env);
            break;
        case Click::Compile:
            ClickCompile(state, env);
            break;
        case Click::Play:
            ClickPlay(state, env);
            break;
    }
    // Not even a message may follow: the list holds the refused check and nothing more.
    EXPECT_EQ(host.calls, QStringList({"EnsureFolders"}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("a.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("b.bsp"));
    EXPECT_EQ(state.settings.map_name, " x y ");
    EXPECT_TRUE(state.pipeline.generate_enabled && state.pipeline.compile_enabled &&
                state.pipeline.play_enabled);
}

INSTANTIATE_TEST_SUITE_P(Clicks, FolderCheckFails,
                         testing::Values(Click::Generate, Click::Compile, Click::Play),
                         test::NameByValue());

// A text too short to be a map name, and the click that reads it. COMPILE works from generated_map
// and PLAY! from compiled_level, so the click also decides which box the text is put into.
struct ShortBoxCase {
    const char* name;
    Click click;
    const char* text;
    const char* message;
};

void PrintTo(const ShortBoxCase& c, std::ostream* out) { *out << c.name; }

class ShortStatusBox : public PipelineTest, public testing::WithParamInterface<ShortBoxCase> {};

// A box too short to hold a name and its extension holds no map to work on.
TEST_P(ShortStatusBox, CountsAsNoMapInQueue) {
    // The conditional below yields one of the two boxes itself, not a copy, so the assignment
    // fills the box that the click reads and leaves the other one empty.
    const ShortBoxCase& c = GetParam();
    (c.click == Click::Compile ? state.pipeline.generated_map : state.pipeline.compiled_level) =
        QString::fromUtf8(c.text);
    if (c.click == Click::Compile)
        ClickCompile(state, env);
    else
        ClickPlay(state, env);
    EXPECT_EQ(host.messages, QStringList({QString::fromUtf8(c.message)}));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_TRUE(state.pipeline.compile_enabled && state.pipeline.play_enabled);
}

// Both extensions are four characters long. "ab" and "abc" are shorter than that, and ".map" is
// exactly the extension with no name before it, so taking the extension off would leave nothing to
// work on in any of the three.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShortStatusBox,
    testing::Values(ShortBoxCase{"CompileTwo", Click::Compile, "ab",
                                 "No map in queue, please GENERATE a map and try again."},
                    ShortBoxCase{"CompileExtensionOnly", Click::Compile, ".map",
                                 "No map in queue, please GENERATE a map and try again."},
                    ShortBoxCase{"PlayThree", Click::Play, "abc",
                                 "No map in queue, please COMPILE a map and try again."}),
    [](const testing::TestParamInfo<ShortBoxCase>& param_info) { return param_info.param.name; });

TEST_F(PipelineTest, TempBatThatCannotStartIsReportedAndStillCleanedUp) {
    launcher.fail = true;
    OpenDocument(state, env, QStringLiteral("help.txt"));
    EXPECT_EQ(host.messages, QStringList({"Could not start temp.bat.\nNo such file or directory"}));
    // The script was written before the start failed, so the same two-tick clean-up must run for
    // it, or the file would stay in the program folder.
    Ticks(2);
    EXPECT_FALSE(files.Exists(TempBat()));
}

// ---- the POSIX scripts ----

class PosixPipelineTest : public PipelineTest {
protected:
    // Runs after the base constructor and replaces its Windows folders and platform. env is
    // changed in place, so it goes on serving the same fakes.
    PosixPipelineTest() {
        env.files_dir = QStringLiteral("/home/u/quellix");
        env.platform = Platform::Posix;
        state.folders.game_dir = QStringLiteral("/games/half-life");
        state.folders.tools_dir = QStringLiteral("/opt/zhlt");
    }
    // Hides the base version for tests of this class but does not override it. Preview, Marker,
    // TempBat and GeneratorWrote still join with a backslash and would name files the POSIX
    // pipeline does not use.
    QString InProgram(const QString& name) const { return env.files_dir + u'/' + name; }
};

TEST_F(PosixPipelineTest, GeneratorIsTheOneInTheProgramFolder) {
    state.settings.console_preview = true;
    ClickGenerate(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    // With install_dir left at its default, the program is looked for in the folder that holds the
    // user's files. GeneratorIsStartedFromWhereItIsInstalled covers the case where the two folders
    // differ.
    EXPECT_EQ(launcher.requests[0].program, QStringLiteral("/home/u/quellix/qlix_gen"));
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({"0", "quellix.map", "preview"}));
    EXPECT_TRUE(launcher.requests[0].shows_console);
}

TEST_F(PosixPipelineTest, CompileNamesTheToolSetTheToolsFolderHolds) {
    // The four tools are empty files, so their names alone can tell which set is installed.
    for (const char* tool : {"sdHLCSG", "sdHLBSP", "sdHLVIS", "sdHLRAD"}) {
        files.files[state.folders.tools_dir + u'/' + QString::fromLatin1(tool)] = QByteArray();
    }
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    CompileFolders folders{state.folders, env.files_dir};
    // The expected script is built with the set at index 2, which must be the one with the sdHL
    // names used above. Changing the order of kToolSets breaks this test even if the detection
    // still works.
    folders.tools = kToolSets[2];
    EXPECT_EQ(
        files.files[InProgram(QStringLiteral("compile.sh"))],
        CompileShText(QStringLiteral("quellix"), folders, "/home/u/quellix/compile").toLocal8Bit());
}

TEST_F(PosixPipelineTest, ToolsFolderWithoutOneOfItsToolsIsNamedBeforeAnythingRuns) {
    // Three of the four tools are enough to recognise the set but not to compile with it. The
    // message names one that was found, sdHLCSG, and the one that is missing, sdHLRAD, so the user
    // can see which set is incomplete.
    for (const char* tool : {"sdHLCSG", "sdHLBSP", "sdHLVIS"}) {
        files.files[state.folders.tools_dir + u'/' + QString::fromLatin1(tool)] = QByteArray();
    }
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    EXPECT_EQ(host.messages,
              QStringList({MissingToolText(QStringLiteral("/opt/zhlt"), QStringLiteral("sdHLCSG"),
                                           QStringLiteral("sdHLRAD"))}));
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("but not sdHLRAD")));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
}

TEST_F(PosixPipelineTest, GeneratorIsStartedFromWhereItIsInstalled) {
    // Just the program's path follows the install folder. The working directory stays with the
    // user's files, where the generator's output is looked for.
    env.install_dir = QStringLiteral("/usr/bin");
    ClickGenerate(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, QStringLiteral("/usr/bin/qlix_gen"));
    EXPECT_EQ(launcher.requests[0].working_dir, QStringLiteral("/home/u/quellix"));
}

TEST_F(PosixPipelineTest, CompileWritesCompileShAndRunsItThroughSh) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    // The light file goes into the work folder, made for it; nothing into the tools folder.
    EXPECT_EQ(files.folders, QSet<QString>({"/home/u/quellix/compile"}));
    EXPECT_EQ(files.files[QStringLiteral("/home/u/quellix/compile/quellix.rad")],
              QByteArray("LITEPANEL1      240 250 220 4000"));
    EXPECT_FALSE(files.Exists(QStringLiteral("/opt/zhlt/quellix.rad")));
    EXPECT_TRUE(files.Exists(InProgram(QStringLiteral("batch.tmp"))));
    const CompileFolders folders{state.folders, env.files_dir};
    EXPECT_EQ(
        files.files[InProgram(QStringLiteral("compile.sh"))],
        CompileShText(QStringLiteral("quellix"), folders, "/home/u/quellix/compile").toLocal8Bit());
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, QStringLiteral("/bin/sh"));
    // Traced, so that the window can tell from the output which tool runs.
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({"-x", "/home/u/quellix/compile.sh"}));
    EXPECT_TRUE(launcher.requests[0].log_output);
    // It may be stopped whole, so it runs outside a terminal emulator.
    EXPECT_TRUE(launcher.requests[0].stoppable);
    EXPECT_EQ(launcher.requests[0].working_dir, QStringLiteral("/home/u/quellix"));
    // Where compile.sh leaves the level.
    EXPECT_EQ(JudgedFile(state.pipeline, CompileStepKind::JudgeLevel),
              QStringLiteral("/home/u/quellix/compile/quellix.bsp"));
    EXPECT_EQ(JudgedFile(state.pipeline, CompileStepKind::JudgeCopy),
              QStringLiteral("/games/half-life/valve/maps/quellix.bsp"));
}

TEST_F(PosixPipelineTest, WorkFolderThatCannotBeMadeStopsTheCompile) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    OfferLevel(QStringLiteral("older.bsp"));
    files.unmakeable_folders << QStringLiteral("/home/u/quellix/compile");
    ClickCompile(state, env);
    EXPECT_EQ(host.messages, QStringList({"Could not create the folder /home/u/quellix/compile."}));
    EXPECT_TRUE(launcher.requests.empty());
    // The count shows that the work folder comes before any writing: no light file, marker or
    // script was left behind by the stopped compile.
    EXPECT_EQ(files.files.size(), 1u);  // only the level the game held
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("older.bsp"));
    EXPECT_TRUE(state.pipeline.compile_enabled);
}

// compile.sh builds the level in the work folder; a .bsp in the tools folder is not its.
struct PosixCompileEnd {
    const char* name;
    // Full paths, each written with a whole level 30 seconds after the start. Age and content are
    // therefore always good, and the place alone decides the result.
    std::vector<const char*> written;  // files written during the compile
    bool compiled;
    const char* message;
    friend std::ostream& operator<<(std::ostream& out, const PosixCompileEnd& c) {
        return out << c.name;
    }
};

class PosixCompileOutcome : public PosixPipelineTest,
                            public testing::WithParamInterface<PosixCompileEnd> {};

TEST_P(PosixCompileOutcome, LooksForTheLevelInTheWorkFolder) {
    state.pipeline.generated_map = QStringLiteral("quellix.map");
    ClickCompile(state, env);
    files.now = files.now.addSecs(30);
    for (const char* path : GetParam().written) {
        files.WriteWhole(QString::fromUtf8(path), testing_support::LevelBytes());
    }
    // Uses the POSIX InProgram because Marker would give a path with a backslash, and the real
    // marker would then stay and keep the compile running.
    files.Remove(InProgram(QStringLiteral("batch.tmp")));
    Ticks(5);
    EXPECT_TRUE(state.pipeline.compile_enabled);
    if (GetParam().compiled) {
        EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
        EXPECT_TRUE(host.messages.isEmpty());
    } else {
        EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
        EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
        EXPECT_EQ(host.messages, QStringList({QString::fromUtf8(GetParam().message)}));
    }
}

// In ToolsFolderAndGame the game holds a new, whole level and the compile still counts as failed,
// because nothing was made in the work folder. In WorkFolderOnly the tools did their part and the
// copy is missing, which gives the other message.
INSTANTIATE_TEST_SUITE_P(
    Ends, PosixCompileOutcome,
    testing::Values(
        PosixCompileEnd{
            "WorkFolderAndGame",
            {"/home/u/quellix/compile/quellix.bsp", "/games/half-life/valve/maps/quellix.bsp"},
            true,
            ""},
        PosixCompileEnd{"ToolsFolderAndGame",
                        {"/opt/zhlt/quellix.bsp", "/games/half-life/valve/maps/quellix.bsp"},
                        false,
                        "The compile did not make /games/half-life/valve/maps/quellix.bsp. "
                        "hlcsg or hlbsp failed."},
        PosixCompileEnd{"WorkFolderOnly",
                        {"/home/u/quellix/compile/quellix.bsp"},
                        false,
                        "The level was compiled, but could not be copied into the game: "
                        "/games/half-life/valve/maps/quellix.bsp."}),
    [](const testing::TestParamInfo<PosixCompileEnd>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(PosixPipelineTest, TempShOpensTheDocumentAndGoesOnTheSecondTick) {
    OpenDocument(state, env, QStringLiteral("map_prev.txt"));
    const QString temp = InProgram(QStringLiteral("temp.sh"));
    // The name stands in single quotes so that the shell takes it as one word.
    EXPECT_EQ(files.files[temp], QByteArray("#!/bin/sh\nxdg-open 'map_prev.txt'\n"));
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({temp}));
    EXPECT_FALSE(launcher.requests[0].shows_console);
    // The same count as for temp.bat: one tick leaves the script in place for the shell to read,
    // and the second deletes it.
    Ticks(1);
    EXPECT_TRUE(files.Exists(temp));
    Ticks(1);
    EXPECT_FALSE(files.Exists(temp));
}

struct GameProgramCase {
    const char* name;
    // The files put into the game folder before PLAY! is clicked. An empty list is a valid case
    // and leaves the pipeline to fall back on a fixed choice.
    std::vector<const char*> present;
    const char* program;
};

void PrintTo(const GameProgramCase& c, std::ostream* out) { *out << c.name; }

class PosixGame : public PosixPipelineTest, public testing::WithParamInterface<GameProgramCase> {};

TEST_P(PosixGame, StartsThroughItsLauncherWithTheSameArguments) {
    // hl_linux gets the same text as hl.sh, so the choice between them can rest on the names but
    // not on what the files contain.
    for (const char* file : GetParam().present) files.files[QString::fromUtf8(file)] = "#!/bin/sh";
    OfferLevel(QStringLiteral("quellix.bsp"));
    ClickPlay(state, env);
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, QString::fromUtf8(GetParam().program));
    EXPECT_EQ(launcher.requests[0].arguments, QStringList({"-console", "+map", "quellix"}));
    // On POSIX the game runs in its own folder, whereas the Windows test expects the program
    // folder as working directory.
    EXPECT_EQ(launcher.requests[0].working_dir, QStringLiteral("/games/half-life"));
}

// hl.sh wins when both are there, and hl_linux is taken when it stands alone. With neither,
// hl_linux is still requested, so the user gets a start failure that names a definite program.
INSTANTIATE_TEST_SUITE_P(
    Launchers, PosixGame,
    testing::Values(GameProgramCase{"Both",
                                    {"/games/half-life/hl.sh", "/games/half-life/hl_linux"},
                                    "/games/half-life/hl.sh"},
                    GameProgramCase{
                        "BinaryOnly", {"/games/half-life/hl_linux"}, "/games/half-life/hl_linux"},
                    GameProgramCase{"Neither", {}, "/games/half-life/hl_linux"}),
    [](const testing::TestParamInfo<GameProgramCase>& param_info) {
        return param_info.param.name;
    });

// A name counts once its newline has arrived. "quellix.m" could be the start of a longer name, and
// a carriage return alone does not end the line. The carriage return before the newline is dropped
// from the result. A line with nothing on it gives empty bytes, which differs from nullopt: the
// first means a finished empty line, the second that more may still come.
TEST(FirstCompleteLine, NeedsTheLineEnd) {
    EXPECT_EQ(FirstCompleteLine(""), std::nullopt);
    EXPECT_EQ(FirstCompleteLine("quellix.m"), std::nullopt);
    EXPECT_EQ(FirstCompleteLine("quellix.map\r"), std::nullopt);
    EXPECT_EQ(FirstCompleteLine("quellix.map\r\nseed: 1"), QByteArray("quellix.map"));
    EXPECT_EQ(FirstCompleteLine("quellix.map\n"), QByteArray("quellix.map"));
    EXPECT_EQ(FirstCompleteLine("\r\n"), QByteArray(""));
}

}  // namespace
}  // namespace qlix
