// SPDX-License-Identifier: GPL-3.0-or-later
// Reading which tool the compile runs, and which failed, from its traced output in the log.
#include "frontend/pipeline/compile_progress.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Checks the text functions that turn a compile's raw log into what the user sees.
// LastCompileOutput cuts the log down to one run, ToolsStarted splits that run into a ToolOutput
// per tool, and FailedTool picks the culprit from those; the status line, the failure message and
// the progress bar are all built from the same ToolOutput values. Logs and elapsed times are
// passed in as literals, so no process, file or clock takes part, and the only data the tests
// share are constants.
const QString kScript = QStringLiteral("/home/u/quellix/compile.sh");
// The space inside the path checks that a traced command is not simply cut at its first space to
// find the tool. The closing slash belongs to the value, as the tool's name follows it directly.
const QString kTools = QStringLiteral("/opt/zhlt tools/");

// A log as the launcher and the traced compile.sh write it.
const QByteArray kLog =
    "> /home/u/quellix/qlix_gen 0 quellix.map\n"
    "picture line\n"
    "> /bin/sh -x /home/u/quellix/compile.sh\n"
    "+ cd -- /home/u/quellix\n"
    "+ cp -- quellix.map /home/u/quellix/compile\n"
    "+ /opt/zhlt tools/hlcsg quellix\n"
    "hlcsg v3.4\r\n"
    "CSG done\n"
    "+ /opt/zhlt tools/hlbsp quellix\n"
    "hlbsp v3.4\n"
    "\n"
    "Warning: === LEAK in hull 0 ===\n"
    "Error: quellix.bsp not written\n"
    "+ /opt/zhlt tools/hlvis quellix\n"
    "Error: Portal file 'quellix.prt' does not exist\n";

TEST(CompileProgress, TheLastCompileInTheLogIsTheOneFollowed) {
    // A second launch line makes the first run, with all its tools and errors, stale: only the
    // bytes after the last launch line may come back, and the launch line itself is left out.
    const QByteArray two = kLog + "> /bin/sh -x /home/u/quellix/compile.sh\n+ cd -- /x\n";
    EXPECT_EQ(LastCompileOutput(two, kScript), QByteArray("+ cd -- /x\n"));
    // A launch of a different script is not this compile, so the result is nullopt rather than an
    // empty output.
    EXPECT_EQ(LastCompileOutput("> /bin/sh -x /other/compile.sh\n", kScript), std::nullopt);
    EXPECT_EQ(LastCompileOutput("", kScript), std::nullopt);
}

TEST(CompileProgress, ToolsAreTheTracedCommandsInTheToolsFolder) {
    // The traced cd and cp commands also begin with "+ " but do not run from the tools folder, so
    // three tools remain.
    const std::vector<ToolOutput> tools = ToolsStarted(*LastCompileOutput(kLog, kScript), kTools);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0].name, QStringLiteral("hlcsg"));
    // The carriage return of the "\r\n" ending after "hlcsg v3.4" must not survive into the line.
    EXPECT_EQ(tools[0].lines, QStringList({"hlcsg v3.4", "CSG done"}));
    EXPECT_EQ(tools[1].name, QStringLiteral("hlbsp"));
    EXPECT_EQ(tools[2].name, QStringLiteral("hlvis"));
    // The last tool started counts as the running one, and 7500 ms is cut down to 7 whole seconds,
    // not rounded up to 8.
    EXPECT_EQ(CompileRunningText(tools, 7500),
              QStringLiteral("Compiling: hlvis (3 of 4), 0:07 since COMPILE"));
}

TEST(CompileProgress, TheFirstToolWithAnErrorIsTheOneThatFailed) {
    const std::vector<ToolOutput> tools = ToolsStarted(*LastCompileOutput(kLog, kScript), kTools);
    // Both hlbsp and hlvis print an "Error:" line. The earlier one wins, since hlvis complains
    // only about a file that the failed step before it did not leave.
    const std::optional<ToolOutput> failed = FailedTool(tools);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->name, QStringLiteral("hlbsp"));
    // The empty line that hlbsp prints after its version is dropped from the quote.
    EXPECT_EQ(
        WithToolLines(QStringLiteral("No level."), failed),
        QStringLiteral("No level.\n\nhlbsp said:\nhlbsp v3.4\nWarning: === LEAK in hull 0 ===\n"
                       "Error: quellix.bsp not written"));
    // An empty level name means that no level was made; 61000 ms is 61 seconds, shown as 1:01.
    EXPECT_EQ(CompileEndedText(QString(), failed, 61000),
              QStringLiteral("No level: hlbsp failed after 1:01"));
}

TEST(CompileProgress, WithoutAnErrorLineTheLastToolThatStartedFailed) {
    const QByteArray output = "+ /t/hlcsg m\nok\n+ /t/hlbsp m\nsegfault, core dumped\n";
    const std::optional<ToolOutput> failed = FailedTool(ToolsStarted(output, "/t/"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->name, QStringLiteral("hlbsp"));
}

TEST(CompileProgress, AMissingToolIsReportedByTheShell) {
    const QByteArray output =
        "+ /t/hlcsg m\n/home/u/compile.sh: 6: /t/hlcsg: not found\n+ /t/hlbsp m\n";
    // The shell's "not found" line has no "Error:" prefix but must count as one. Otherwise the
    // rule for output without errors would blame hlbsp, the last tool started.
    const std::optional<ToolOutput> failed = FailedTool(ToolsStarted(output, "/t/"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->name, QStringLiteral("hlcsg"));
}

TEST(CompileProgress, OtherProgramsOutputIsNoToolsOutput) {
    const QByteArray output =
        "+ /t/hlcsg m\ncsg\n> /p/qlix_gen 0 quellix.map\nerror in picture\n+ cd -- /p\nx\n";
    // Both a launcher line ("> ") and a traced command outside the tools folder ("+ cd") end a
    // tool's output. Otherwise "error in picture" would be charged to hlcsg and make it look
    // failed.
    const std::vector<ToolOutput> tools = ToolsStarted(output, "/t/");
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].lines, QStringList({"csg"}));
}

TEST(CompileProgress, OnlyTheLastLinesOfAChattyToolAreQuoted) {
    ToolOutput tool{QStringLiteral("hlrad"), {}};
    for (int i = 0; i < 20; ++i) tool.lines << QString::number(i);
    const QString text = WithToolLines(QStringLiteral("M"), tool);
    EXPECT_EQ(text, QStringLiteral("M\n\nhlrad said:\n12\n13\n14\n15\n16\n17\n18\n19"));
    // A tool whose lines are all blank adds no "said:" heading, just like having no tool at all.
    EXPECT_EQ(WithToolLines(QStringLiteral("M"), ToolOutput{QStringLiteral("hlcsg"), {" ", ""}}),
              QStringLiteral("M"));
    EXPECT_EQ(WithToolLines(QStringLiteral("M"), std::nullopt), QStringLiteral("M"));
}

struct RunningCase {
    const char* name;
    // nullopt means the tools' output can't be read here, while an empty vector means it can but
    // no tool has started yet; the two give different texts.
    std::optional<std::vector<ToolOutput>> tools;
    qint64 elapsed_ms;
    const char* text;
    // Lets GoogleTest print the case's name in a failure instead of the raw bytes of the struct.
    friend std::ostream& operator<<(std::ostream& out, const RunningCase& c) {
        return out << c.name;
    }
};

class CompileRunningLine : public testing::TestWithParam<RunningCase> {};

TEST_P(CompileRunningLine, SaysWhatRunsAndHowLongAgoCompileWasPressed) {
    EXPECT_EQ(CompileRunningText(GetParam().tools, GetParam().elapsed_ms),
              QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CompileRunningLine,
    testing::Values(RunningCase{"OutputInItsOwnConsole", std::nullopt, 3000,
                                "Compiling, 0:03 since COMPILE"},
                    RunningCase{"BeforeTheFirstTool", std::vector<ToolOutput>{}, 0,
                                "Compiling: starting, 0:00 since COMPILE"},
                    RunningCase{"FirstTool", std::vector<ToolOutput>{{"hlcsg", {}}}, 59999,
                                "Compiling: hlcsg (1 of 4), 0:59 since COMPILE"},
                    RunningCase{"LastTool",
                                std::vector<ToolOutput>{
                                    {"hlcsg", {}}, {"hlbsp", {}}, {"hlvis", {}}, {"hlrad", {}}},
                                600000, "Compiling: hlrad (4 of 4), 10:00 since COMPILE"}),
    [](const testing::TestParamInfo<RunningCase>& param_info) {
        // GoogleTest needs these names to be unique and made of letters and digits, so a new
        // case's name can't contain spaces or dashes.
        return std::string(param_info.param.name);
    });

TEST(CompileProgress, EndedLineNamesTheLevel) {
    EXPECT_EQ(CompileEndedText(QStringLiteral("quellix.bsp"), std::nullopt, 13200),
              QStringLiteral("Compiled quellix.bsp after 0:13"));
    // With neither a level nor a failed tool, the line gives just the outcome and the time.
    EXPECT_EQ(CompileEndedText(QString(), std::nullopt, 1000),
              QStringLiteral("No level after 0:01"));
}

// The real tools rewrite a counter in place: "\r     0 /  4656\r     1 /  4656...".
TEST(ToolOutputLines, TextRewrittenWithCarriageReturnsCountsAsItsLastState) {
    // The blank text after the final carriage return is passed over, so the last state with
    // visible text wins, and its leading spaces are kept.
    EXPECT_EQ(LastState("\r     0 /  4656\r     1 /  4656\r  4655 /  4656\r   "),
              QStringLiteral("  4655 /  4656"));
    EXPECT_EQ(LastState("hlcsg v3.4\r"), QStringLiteral("hlcsg v3.4"));
    EXPECT_EQ(LastState("\r\r"), QString());
    // The line end is split off before carriage returns are resolved, so "a\r\n" stays "a". The
    // counter collapses to its final text, and "last" counts although no newline ends it.
    EXPECT_EQ(OutputLines("a\r\nFaces:\n\r 1 / 9\r 9 / 9\r (0.08 seconds)\nlast"),
              QStringList({"a", "Faces:", " (0.08 seconds)", "last"}));
}

TEST(ToolOutputLines, TheCauseComesFirstAndTheDetailsAreTheLastLines) {
    QStringList lines;
    // Three times the kept number of lines, so the details must really be cut and the cause has to
    // be found by searching all lines, not just the tail.
    for (int i = 0; i < 3 * kDetailLines; ++i) lines << QStringLiteral("counter %1").arg(i);
    lines << ""
          << "Error: Could not open wad file /hl/valve/halflife.wad"
          << "Error: Could not find wad file"
          << "   ";
    const FailureDetails details = CondenseToolOutput(lines);
    EXPECT_EQ(details.cause,
              QStringLiteral("Error: Could not open wad file /hl/valve/halflife.wad"));
    ASSERT_EQ(details.last_lines.size(), kDetailLines);
    // The blank lines at the end are not counted, so the details close on the last line with text.
    EXPECT_EQ(details.last_lines.back(), QStringLiteral("Error: Could not find wad file"));

    // Without an error line the cause stays empty, and the output is still handed on as details.
    const FailureDetails quiet = CondenseToolOutput({"Segmentation fault"});
    EXPECT_TRUE(quiet.cause.isEmpty());
    EXPECT_EQ(quiet.last_lines, QStringList({"Segmentation fault"}));
    const FailureDetails long_line =
        CondenseToolOutput({QStringLiteral("Error: ") + QString(2000, u'x')});
    // The line has 2007 characters; it is cut at the limit and three characters are added, so the
    // result may exceed kMaxCauseLength by that much.
    EXPECT_EQ(long_line.cause.size(), kMaxCauseLength + 3);
}

struct FractionCase {
    const char* name;
    const char* last_line;
    double fraction;  // < 0: none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FractionCase.
void PrintTo(const FractionCase& c, std::ostream* out) { *out << c.name; }

class ToolStep : public testing::TestWithParam<FractionCase> {};

TEST_P(ToolStep, FractionComesFromTheToolsCounterOrPercentages) {
    // The case's text comes last, after a heading without numbers, because progress is read from
    // the newest line: "  1164 /  4656" gives 0.25, and "10%...20%...30%..." gives 0.3 from its
    // last percentage.
    const ToolOutput tool{
        QStringLiteral("hlrad"),
        {QStringLiteral("BuildFacelights:"), QString::fromUtf8(GetParam().last_line)}};
    const std::optional<double> fraction = ToolStepFraction(tool);
    // A negative value stands for no fraction, which covers "0 / 0", where a division would have
    // no meaning.
    if (GetParam().fraction < 0) {
        EXPECT_FALSE(fraction);
    } else {
        ASSERT_TRUE(fraction);
        EXPECT_DOUBLE_EQ(*fraction, GetParam().fraction);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ToolStep,
    testing::Values(FractionCase{"Counter", "  1164 /  4656", 0.25},
                    FractionCase{"CounterDone", "  4656 /  4656", 1.0},
                    FractionCase{"CounterOfNothing", "     0 /     0", -1},
                    FractionCase{"Percentages", "10%...20%...30%...", 0.3},
                    FractionCase{"PercentagesWithTime", "10%...90%... (0.05 seconds)", 0.9},
                    // A table's fullness is no progress.
                    FractionCase{"Fullness", "planes  1201/32768  24020/655360  ( 3.7%)", -1},
                    FractionCase{"Words", "Bounce 1 GatherLight:", -1}),
    test::NameByField());

TEST(CompileProgressBar, RunsOverTheFourToolsFromTheRunningToolsStep) {
    const ToolOutput done{QStringLiteral("hlcsg"), {QStringLiteral("done")}};
    const ToolOutput half{QStringLiteral("hlvis"), {QStringLiteral("  50 / 100")}};
    EXPECT_EQ(CompileProgressSteps({}), 0);
    // The last tool in the list is the running one. Without a counter it adds nothing, so a single
    // tool still stands at 0.
    EXPECT_EQ(CompileProgressSteps({done}), 0);
    // Each tool is a quarter of the bar: two tools passed plus half of the third is 2.5 / 4, or 5
    // / 8. The first two count in full without a counter, because a later tool has started.
    EXPECT_EQ(CompileProgressSteps({done, done, half}), kProgressSteps * 5 / 8);
    EXPECT_EQ(
        CompileProgressSteps({done, done, done,
                              ToolOutput{QStringLiteral("hlrad"), {QStringLiteral(" 100 / 100")}}}),
        kProgressSteps);
}

}  // namespace
}  // namespace qlix
