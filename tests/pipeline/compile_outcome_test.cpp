// SPDX-License-Identifier: GPL-3.0-or-later
// Judging an ended compile by what it left: the level in the game, compile.sh's record of a
// failed tool, the tools' error file and their output.
#include "frontend/pipeline/compile_outcome.h"

#include <gtest/gtest.h>

#include "level_bytes.h"
#include "pipeline_fakes.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;

using testing_support::LevelBytes;

// Inverts its flag for LevelBytes: Level(true) passes false as the second argument and gives the
// level that JudgeCompile refuses for holding no light data, while plain Level() gives one it
// accepts as complete.
QByteArray Level(bool unlit = false) { return LevelBytes(true, !unlit); }

// Each test fills the in-memory FakeFiles under the paths of the record and then asks JudgeCompile
// for its verdict. A file with no entry in files.times passes as written by this compile, so only
// the tests about old files set a time.
class JudgeCompileTest : public testing::Test {
protected:
    void SetUp() override {
        record.built_bsp = QStringLiteral("/q/compile/quellix.bsp");
        record.game_bsp = QStringLiteral("/hl/valve/maps/quellix.bsp");
        // The start is the fake clock's own now, so a file stamped files.now still counts as this
        // compile's, and one stamped addSecs(-60) was there before it.
        record.started = files.now;
        record.failed_tool_file = QStringLiteral("/q/compile/failed_tool.txt");
        record.error_file = QStringLiteral("/q/compile/quellix.err");
        // These names differ from the defaults of CompileRecord, so the messages below can only be
        // right if they take the tool names from the record.
        record.tool_names = {QStringLiteral("sdHLCSG"), QStringLiteral("sdHLBSP"),
                             QStringLiteral("sdHLVIS"), QStringLiteral("sdHLRAD")};
    }
    FakeFiles files;
    CompileRecord record;
};

TEST_F(JudgeCompileTest, ACompleteLevelWrittenSinceCompileIsSuccess) {
    files.files[record.built_bsp] = Level();
    files.files[record.game_bsp] = Level();
    EXPECT_TRUE(JudgeCompile(record, files, std::nullopt).complete);
    // The same level from before the compile is not this compile's: the copy failed.
    files.times[record.game_bsp] = files.now.addSecs(-60);
    // The built level is still fresh here and only the game's copy is old, which is why the
    // message blames the copying and no tool.
    CompileJudgement old = JudgeCompile(record, files, std::nullopt);
    EXPECT_FALSE(old.complete);
    EXPECT_EQ(old.message, QStringLiteral("The level was compiled, but could not be copied into "
                                          "the game: /hl/valve/maps/quellix.bsp."));
    // Nor is a level no tool replaced.
    files.times[record.built_bsp] = files.now.addSecs(-60);
    old = JudgeCompile(record, files, std::nullopt);
    EXPECT_EQ(old.message, QStringLiteral("The compile did not make /hl/valve/maps/quellix.bsp. "
                                          "sdHLCSG or sdHLBSP failed."));
    // A copy cut short.
    files.times[record.built_bsp] = files.now;
    // The built level is fresh again, so the fault lies in the copy alone. 200 bytes are enough
    // for the header to be read but leave data it points to past the end, the verdict LumpOutside
    // in the LevelInMaps test.
    files.files[record.game_bsp] = Level().left(200);
    files.times[record.game_bsp] = files.now;
    EXPECT_EQ(JudgeCompile(record, files, std::nullopt).message,
              QStringLiteral("The level copied into the game is not complete: "
                             "/hl/valve/maps/quellix.bsp it was cut short."));
}

// The batch runs BSP after a CSG that failed without a word: BSP's complaint about the
// missing hull names CSG, and the details come from the tools' own log.
TEST_F(JudgeCompileTest, ACsgThatMadeNoHullIsBlamedNotTheToolAfterIt) {
    record.failed_tool_file.clear();
    record.csg_output = QStringLiteral("/q/compile/quellix.p0");
    record.tools_log = QStringLiteral("/q/compile/quellix.log");
    files.files[record.error_file] = "sdHLBSP: Error: Can't open quellix.p0\r\n";
    files.files[record.tools_log] =
        "-----  BEGIN  sdHLCSG -----\r\n-----  BEGIN  sdHLBSP -----\r\nError: Can't open "
        "quellix.p0\r\n";
    CompileJudgement judgement = JudgeCompile(record, files, std::nullopt);
    EXPECT_EQ(judgement.failed_tool, QStringLiteral("sdHLCSG"));
    EXPECT_EQ(judgement.message,
              QStringLiteral("The compile did not make /hl/valve/maps/quellix.bsp. sdHLCSG "
                             "failed.\n\nsdHLCSG did not make /q/compile/quellix.p0; sdHLBSP "
                             "then said: Error: Can't open quellix.p0"));
    // Show Details... has what the tools' log holds, here that CSG wrote nothing.
    EXPECT_FALSE(judgement.details.isEmpty());
    // With the hull made, BSP's own error is BSP's.
    files.files[record.csg_output] = "hull";
    judgement = JudgeCompile(record, files, std::nullopt);
    EXPECT_EQ(judgement.failed_tool, QStringLiteral("sdHLBSP"));
    EXPECT_EQ(judgement.details, QStringLiteral("Error: Can't open quellix.p0"));
}

TEST_F(JudgeCompileTest, AFailedToolIsNamedWithItsStatusAndCauseAndItsLastLinesAsDetails) {
    files.files[record.game_bsp] = Level();
    files.times[record.game_bsp] = files.now.addSecs(-600);  // the good level, untouched
    // The record is one line of tool name and exit status; both parts return in the message as
    // "sdHLRAD failed (exit status 1)". No built level exists in this test, yet the answer is the
    // recorded failure and not that the level was not made.
    files.files[record.failed_tool_file] = "sdHLRAD 1\n";
    const std::vector<ToolOutput> tools = {
        {QStringLiteral("sdHLCSG"), {QStringLiteral("ok")}},
        {QStringLiteral("sdHLRAD"),
         {QStringLiteral("Load Textures:"), QStringLiteral("Error: LEAK in hull 0"),
          QStringLiteral("  12 /  698")}}};
    const CompileJudgement judgement = JudgeCompile(record, files, tools);
    EXPECT_FALSE(judgement.complete);
    // The cause is the one line that starts with "Error:", picked from between two ordinary lines.
    EXPECT_EQ(judgement.message,
              QStringLiteral("sdHLRAD failed (exit status 1), so the compile stopped.\n\n"
                             "Error: LEAK in hull 0"));
    // The details keep the failed tool's lines unaltered, leading blanks included. The "ok" of
    // sdHLCSG is absent because only the output of the recorded tool is quoted.
    EXPECT_EQ(judgement.details,
              QStringLiteral("Load Textures:\nError: LEAK in hull 0\n  12 /  698"));
    EXPECT_EQ(judgement.failed_tool, QStringLiteral("sdHLRAD"));
}

// On Windows the batch goes on after a failed tool: the level it copied tells which failed,
// the tools' error file why.
TEST_F(JudgeCompileTest, AnUnlitLevelNamesRadAndQuotesTheErrorFile) {
    // Without a path for the failure record, the tool has to be worked out from the state of the
    // level.
    record.failed_tool_file.clear();
    files.files[record.built_bsp] = Level(true);
    files.files[record.game_bsp] = Level(true);
    // The message quotes this line without its "sdHLRAD: " prefix and without the empty line after
    // it.
    files.files[record.error_file] =
        "sdHLRAD: Error: Could not open wad file C:\\hl\\valve\\halflife.wad\r\n\r\n";
    const CompileJudgement judgement = JudgeCompile(record, files, std::nullopt);
    EXPECT_FALSE(judgement.complete);
    EXPECT_EQ(judgement.message,
              QStringLiteral("The compile did not make a complete level: "
                             "/hl/valve/maps/quellix.bsp it holds no light data (RAD did not "
                             "finish). sdHLRAD failed.\n\n"
                             "Error: Could not open wad file C:\\hl\\valve\\halflife.wad"));
    // An error file of an earlier compile says nothing about this one.
    files.times[record.error_file] = files.now.addSecs(-600);
    EXPECT_EQ(JudgeCompile(record, files, std::nullopt).message,
              QStringLiteral("The compile did not make a complete level: "
                             "/hl/valve/maps/quellix.bsp it holds no light data (RAD did not "
                             "finish). sdHLRAD failed."));
}

TEST_F(JudgeCompileTest, AnOldFailureRecordOrOneThatSaysNothingIsNotThisCompilesAnswer) {
    files.files[record.built_bsp] = Level();
    files.files[record.game_bsp] = Level();
    // The record names a failed tool but is 600 seconds older than the start, so the complete
    // level decides.
    files.files[record.failed_tool_file] = "sdHLCSG 1\n";
    files.times[record.failed_tool_file] = files.now.addSecs(-600);
    EXPECT_TRUE(JudgeCompile(record, files, std::nullopt).complete);
    // This text has no tool name followed by a status. Its time is set to now on the next line, so
    // its content is the only reason left to ignore it.
    files.files[record.failed_tool_file] = "garbage";
    files.times[record.failed_tool_file] = files.now;
    EXPECT_TRUE(JudgeCompile(record, files, std::nullopt).complete);
}

TEST(LevelInFileTest, ReadsTheHeaderAndSizeOfTheFile) {
    FakeFiles files;
    EXPECT_EQ(LevelInFile(QStringLiteral("/none.bsp"), files), LevelVerdict::TooShort);
    files.files[QStringLiteral("/cut.bsp")] = Level().left(200);
    EXPECT_EQ(LevelInFile(QStringLiteral("/cut.bsp"), files), LevelVerdict::LumpOutside);
    EXPECT_EQ(ToolOfVerdict(LevelVerdict::NoVisibility, CompileRecord{}.tool_names),
              QStringLiteral("hlvis"));
}

}  // namespace
}  // namespace qlix
