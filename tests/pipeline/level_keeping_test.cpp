// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the player's levels as a compile's last step: a complete level is kept with the
// settings GENERATE made it with and the seed its preview names, a keep that fails never fails
// the compile, and the folder the tools compile in keeps only what the last compile needs.

#include "frontend/pipeline/level_keeping.h"

#include <gtest/gtest.h>

#include <ostream>

#include "frontend/pipeline/compile_folder.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;
using testing_support::LevelBytes;

// The file system that keeps levels: what it was asked to keep, and the answer it gives.
class KeepingFiles : public FakeFiles {
public:
    // Each call adds its folder and level here in call order, refused calls included, because
    // KeepLevel records before it looks at refusal.
    std::vector<std::pair<QString, LevelToKeep>> kept;
    // Empty means KeepLevel succeeds; a text makes it fail with that text as its reason.
    std::optional<QString> refusal;
    QStringList preview_at_keep;  // the preview copy's bytes when the level was kept
    std::optional<std::variant<KeptLevel, QString>> KeepLevel(const QString& levels_dir,
                                                              const LevelToKeep& level) override {
        kept.emplace_back(levels_dir, level);
        // Read during the call, because the preview copy is expected to be gone once the compile
        // has ended. A copy that is already missing is recorded as an empty string, so the list
        // still gets one entry per call.
        preview_at_keep << QString::fromLatin1(ReadStart(level.preview_path, 1 << 20).value_or(""));
        if (refusal) return *refusal;
        KeptLevel made;
        made.name = level.name;
        return made;
    }
    // Lists only direct children, as full paths: for "/home/u/quellix/compile" the file
    // "/home/u/quellix/compile/older.p0" counts, and one in a folder below it does not. The
    // separator is '/', so this fake only fits tests with Posix paths.
    QStringList FilesIn(const QString& folder) override {
        QStringList in;
        for (const auto& [path, bytes] : files) {
            if (path.startsWith(folder + u'/') && !path.mid(folder.size() + 1).contains(u'/')) {
                in << path;
            }
        }
        return in;
    }
};

class KeptHost : public FakeHost {
public:
    // Names of the levels the front end announced as kept. It must stay empty when a keep is
    // refused.
    QStringList kept;
    void LevelKept(const KeptLevel& level) override { kept << level.name; }
};

const QString kFiles = QStringLiteral("/home/u/quellix");
// The map's name, the seed line and a row of the picture, with CRLF line ends. The number in the
// seed line is the one the kept level must carry.
const QByteArray kPreview = "quellix.map\r\nseed: 3141592\r\n#####\r\n";

class Keeping : public testing::Test {
protected:
    void SetUp() override {
        env.files_dir = kFiles;
        // A fixed clock, so no result depends on when the tests run.
        env.now_ms = [] { return qint64{1767268800000}; };
        state.folders.game_dir = QStringLiteral("/hl");
        state.folders.tools_dir = QStringLiteral("/opt/zhlt");
        // With no typed seed, the seed can only come from the preview's seed line.
        state.settings.seed_specified = false;
        state.pipeline.generated_map = QStringLiteral("quellix.map");
        // Made after the seed choice above, because the code is taken from the settings and the
        // preview as they are now. Later edits to state.settings leave this string as it is, which
        // is how the tests tell the level's own settings from edited ones.
        state.pipeline.generated_code = GeneratedLevelCode(state.settings, kPreview);
        files.files[kFiles + "/quellix.map"] = "{\n\"classname\" \"worldspawn\"\n}\n";
        files.files[kFiles + "/map_prev.txt"] = kPreview;
    }

    // The compile runs; meanwhile a new GENERATE writes another preview; the script ends well.
    void CompileWell() {
        // The click has to come before the preview is overwritten below: the preview that belongs
        // to this level must be secured when the compile starts.
        ClickCompile(state, env);
        ASSERT_TRUE(CompileRunning(state.pipeline));
        // If the keep read map_prev.txt at the end of the compile, it would find "other.map" and
        // seed 7 instead of 3141592.
        files.files[kFiles + "/map_prev.txt"] = "other.map\r\nseed: 7\r\n";
        // Moves the fake file system's time on before the level is written, so the results are
        // later than the start of the compile.
        files.now = files.now.addSecs(20);
        files.WriteWhole(kFiles + "/compile/quellix.bsp", LevelBytes());
        files.WriteWhole("/hl/valve/maps/quellix.bsp", LevelBytes());
        // The script's own clean-up: the .rad file and the batch.tmp marker go once the tools are
        // done.
        files.Remove(kFiles + "/compile/quellix.rad");
        files.Remove(kFiles + "/batch.tmp");
        // The end is not taken up at once; the timer has to tick kCompileDelayTicks times before
        // the compile counts as ended.
        for (int i = 0; i < kCompileDelayTicks; ++i) TimerTick(state, env);
        // A failed ASSERT leaves only this helper, not the calling test, whose own checks still
        // run. The macro also needs the helper to return void.
        ASSERT_EQ(testing_support::EndOf(state.pipeline), CompileEnd::Compiled);
    }

    KeptHost host;
    KeepingFiles files;
    FakeLauncher launcher;
    // Built from the three fakes above, so it has to be declared after them. The files folder is
    // empty here and is filled in by SetUp.
    PipelineEnv env{host, files, launcher, QString(), Platform::Posix};
    FrontEndState state;
};

TEST_F(Keeping, ACompiledLevelIsKeptWithItsCodeAndItsOwnPreview) {
    // Copied before the compile, since the state's code may change while it runs. The copy must
    // not be empty, or the comparison below would prove little.
    const QString code = state.pipeline.generated_code;
    ASSERT_FALSE(code.isEmpty());
    state.settings.monster_boxes[0] = "3";  // edited after GENERATE: not the level's
    state.compile_profile = CompileProfile::Final;
    CompileWell();
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(files.kept.size(), 1u);
    const auto& [levels_dir, level] = files.kept.front();
    EXPECT_EQ(levels_dir, kFiles + "/levels");
    EXPECT_EQ(level.bsp_path, kFiles + "/compile/quellix.bsp");
    EXPECT_EQ(level.name, QStringLiteral("quellix"));
    EXPECT_EQ(level.profile, CompileProfile::Final);
    EXPECT_EQ(level.seed, LevelSeed{std::uint32_t{3141592}});
    // Encoding the kept settings and seed again must give the code from GENERATE. Had the keep
    // used state.settings, the "3" put into the first monster box would show up as a different
    // code.
    EXPECT_EQ(
        QString::fromStdString(EncodeLevelCode(LevelCodeContentOf(level.settings, level.seed))),
        code);
    // Exactly one keep, and it saw the preview from before the compile, not the "other.map" one
    // written meanwhile.
    EXPECT_EQ(files.preview_at_keep, QStringList{QString::fromLatin1(kPreview)});
    EXPECT_FALSE(files.Exists(kFiles + "/" + kCompiledPreviewFile));
    EXPECT_EQ(host.kept, QStringList{QStringLiteral("quellix")});
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
}

TEST_F(Keeping, AKeepThatFailsLeavesTheLevelInTheGameAndSaysWhy) {
    // The reason carries no full stop; the message checked below puts its own sentence in front
    // and adds the stop.
    files.refusal = QStringLiteral("could not write its .bsp: No space left on device");
    CompileWell();
    EXPECT_EQ(state.pipeline.compiled_level, QStringLiteral("quellix.bsp"));
    // The copy in the game must be byte for byte what the script wrote: a refused keep must not
    // undo the install.
    EXPECT_EQ(files.files["/hl/valve/maps/quellix.bsp"], LevelBytes());
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral(
                  "quellix.bsp is in the game, but it could not be kept in your levels: could not "
                  "write its .bsp: No space left on device.")});
    EXPECT_TRUE(host.kept.isEmpty());
}

TEST_F(Keeping, AMapWithoutACodeIsCompiledAndNotKept) {
    state.pipeline.generated_code.clear();  // a map found at the start
    // The helper still asserts CompileEnd::Compiled, so a missing code skips only the keep, and
    // does so without a message.
    CompileWell();
    EXPECT_TRUE(files.kept.empty());
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(Keeping, AFailedCompileGivesTheCodeBackWithItsMap) {
    const QString code = state.pipeline.generated_code;
    ClickCompile(state, env);
    // Stopped before any tick and before a level exists. The map and its code must come back
    // together, because a map without its code would compile but no longer be kept.
    StopCompile(state, env);
    EXPECT_EQ(state.pipeline.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(state.pipeline.generated_code, code);
    EXPECT_FALSE(files.Exists(kFiles + "/" + kCompiledPreviewFile));
    EXPECT_TRUE(files.kept.empty());
}

TEST_F(Keeping, TheWorkFolderLosesTheEarlierCompilesFilesAtTheNextStart) {
    // Planted before the click, and no timer tick follows, so the click itself has to clear them.
    files.WriteWhole(kFiles + "/compile/older.bsp", "x");
    files.WriteWhole(kFiles + "/compile/older.p0", "x");
    ClickCompile(state, env);
    EXPECT_FALSE(files.Exists(kFiles + "/compile/older.bsp"));
    EXPECT_FALSE(files.Exists(kFiles + "/compile/older.p0"));
    // Written by the same click that clears the folder. Clearing after the new files are written,
    // without sparing them, would take away the tools' input.
    EXPECT_TRUE(files.Exists(kFiles + "/compile/quellix.rad"));  // this compile's own
}

// Play in the Levels window: the kept level into the game, the game started on it as PLAY!
// starts it, the window closing with nothing left to offer; a failure leaves the window open.
class PlayingFiles : public KeepingFiles {
public:
    // Empty means the put succeeds; a text is the reason it fails.
    std::optional<QString> put_failure;
    // One "game folder:level" entry for each put that succeeded, such as "/hl:castle".
    QStringList put;
    std::optional<QString> PutKeptLevelIntoGame(const KeptLevel& level, const QString& game_dir,
                                                Platform platform) override {
        (void)platform;
        // Returns before recording, so unlike KeepLevel a failed put leaves no entry.
        if (put_failure) return put_failure;
        put << game_dir + u':' + level.name;
        return std::nullopt;
    }
};

TEST(PlayKept, PutsTheLevelIntoTheGameAndStartsItAsPlayDoes) {
    FakeHost host;
    PlayingFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, kFiles, Platform::Posix};
    FrontEndState state;
    state.folders.game_dir = QStringLiteral("/hl");
    // A level compiled earlier is still on offer, so the check for an empty name at the end shows
    // that it was really cleared.
    state.pipeline.compiled_level = QStringLiteral("quellix.bsp");
    KeptLevel level;
    level.name = QStringLiteral("castle");
    PlayKeptLevel(state, env, level);
    EXPECT_EQ(files.put, QStringList{QStringLiteral("/hl:castle")});
    ASSERT_EQ(launcher.requests.size(), 1u);
    // Compared with the request built for the same level, so both ways of starting the game stay
    // alike. The next check guards against both sides lacking the level's name.
    EXPECT_EQ(launcher.requests[0].arguments,
              GameRequest(Platform::Posix, kFiles, "/hl", "castle", files).arguments);
    EXPECT_TRUE(launcher.requests[0].arguments.contains(QStringLiteral("castle")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Close")));
    EXPECT_TRUE(state.pipeline.compiled_level.isEmpty());
}

TEST(PlayKept, AFailureLeavesTheWindowOpenAndSaysWhy) {
    FakeHost host;
    PlayingFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, kFiles, Platform::Posix};
    FrontEndState state;
    state.folders.game_dir = QStringLiteral("/hl");
    KeptLevel level;
    level.name = QStringLiteral("castle");
    files.put_failure = QStringLiteral("No space left on device");
    PlayKeptLevel(state, env, level);
    // The put comes first: when it fails, the game must not be started on a level it does not
    // have.
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral(
                  "Could not put castle.bsp into the game: No space left on device.")});

    // Second failure: the put now works and the game's start fails. It must add a message of its
    // own, giving two in all, and still not close the window.
    files.put_failure.reset();
    launcher.fail = true;
    PlayKeptLevel(state, env, level);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("Close")));
    EXPECT_EQ(host.messages.size(), 2);
}

TEST_F(Keeping, PlayFromTheLevelsWaitsForARunningCompile) {
    // No tick and no stop follow, so this compile is still running when the kept level is played.
    ClickCompile(state, env);
    KeptLevel level;
    level.name = QStringLiteral("castle");
    PlayKeptLevel(state, env, level);
    EXPECT_EQ(host.messages, QStringList{KeptLevelDuringCompileText("castle")});
    EXPECT_EQ(launcher.requests.size(), 1u);  // the compile's script only
}

// One row of the seed table: what the player chose and typed, the preview's bytes, and the
// expected seed, where nullopt means that no seed is known.
struct SeedCase {
    const char* name;
    bool specified;
    const char* typed;
    QByteArray preview;
    std::optional<LevelSeed> seed;
};
// googletest finds this by its name and signature and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.name; }

class GeneratedSeed : public testing::TestWithParam<SeedCase> {};

TEST_P(GeneratedSeed, IsThePreviewsNumberWhereThatMakesTheSameLevel) {
    const SeedCase& c = GetParam();
    SettingsTexts settings;
    settings.seed_specified = c.specified;
    settings.seed_text = c.typed;
    EXPECT_EQ(GeneratedLevelSeed(settings, c.preview), c.seed);
}

// A random level takes the preview's number and ignores the typed "123", even when there is no
// seed line to read. A typed seed becomes a number only if its text is that number as written:
// "99" gives 99, but "0099" stays text although the preview also says 99, and "castle" stays text
// too.
INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratedSeed,
    testing::Values(
        SeedCase{"Random", false, "123", "a.map\r\nseed: 99\r\n", LevelSeed{std::uint32_t{99}}},
        SeedCase{"RandomWithoutASeedLine", false, "123", "a.map\r\n#\r\n", std::nullopt},
        SeedCase{"TypedNumber", true, "99", "a.map\r\nseed: 99\r\n", LevelSeed{std::uint32_t{99}}},
        SeedCase{"TypedText", true, "castle", "a.map\r\nseed: 99\r\n",
                 LevelSeed{std::string("castle")}},
        SeedCase{"TypedNumberWithZeros", true, "0099", "a.map\r\nseed: 99\r\n",
                 LevelSeed{std::string("0099")}}),
    test::NameByField());

TEST(CompileFolderOnWindows, OnlyThePreviousCompilesFilesGo) {
    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    // On Windows the tools folder is also the work folder, so the player's files and the tools lie
    // beside the compile's. Clearing has to choose by name, extension and time.
    PipelineEnv env{host, files, launcher, QStringLiteral("C:\\Quellix"), Platform::Windows};
    CompileFolders folders;
    folders.game_dir = QStringLiteral("C:\\HL");
    folders.tools_dir = QStringLiteral("D:\\zhlt");
    folders.files_dir = env.files_dir;
    // A previous compile that has ended: its plan, empty progress, and an outcome. The outcome is
    // what sets it apart from one still running.
    Compile previous{*PlanCompile(Platform::Windows, QStringLiteral("older.map"), folders,
                                  CompileProfile::Normal),
                     {},
                     CompileOutcome{}};
    // The dividing line for age: a log from before this moment cannot have come from that compile.
    previous.progress.started = files.now;
    files.WriteWhole("D:\\zhlt\\older.bsp", "x");
    files.WriteWhole("D:\\zhlt\\older.p0", "x");
    files.WriteWhole("D:\\zhlt\\older.map", "x");
    // Sixty seconds older than the compile's start and still expected to go, so the age rule must
    // not be applied to the copied map.
    files.times["D:\\zhlt\\older.map"] = files.now.addSecs(-60);  // the copy keeps its time
    // Right base name and new enough, but not a kind of file the compile makes; the same holds for
    // older.txt below.
    files.WriteWhole("D:\\zhlt\\older.wad", "the player's");
    files.WriteWhole("D:\\zhlt\\hlcsg.exe", "tool");
    files.WriteWhole("D:\\zhlt\\older.txt", "the player's");
    // Right name and extension, but sixty seconds too old. Only its age saves it.
    files.times["D:\\zhlt\\older.log"] = files.now.addSecs(-60);
    files.files["D:\\zhlt\\older.log"] = "the player's own, from before";
    const CompilePlan plan = *PlanCompile(Platform::Windows, QStringLiteral("quellix.map"), folders,
                                          CompileProfile::Normal);
    ClearCompileFolder(plan, env, previous);
    EXPECT_FALSE(files.Exists("D:\\zhlt\\older.bsp"));
    EXPECT_FALSE(files.Exists("D:\\zhlt\\older.p0"));
    EXPECT_FALSE(files.Exists("D:\\zhlt\\older.map"));
    for (const char* kept : {"D:\\zhlt\\older.wad", "D:\\zhlt\\hlcsg.exe", "D:\\zhlt\\older.txt",
                             "D:\\zhlt\\older.log"}) {
        EXPECT_TRUE(files.Exists(kept)) << kept;
    }
    // Without an ended compile before it, nothing is known to be ours.
    files.WriteWhole("D:\\zhlt\\older.bsp", "x");
    // The same plan and a file just like the one removed above; only the previous compile is
    // missing, and that alone must stop the deletion.
    ClearCompileFolder(plan, env, std::nullopt);
    EXPECT_TRUE(files.Exists("D:\\zhlt\\older.bsp"));
}

}  // namespace
}  // namespace qlix
