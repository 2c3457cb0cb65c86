// SPDX-License-Identifier: GPL-3.0-or-later
// What the status bar shows of the compile, from the state and the clock alone: no window.

#include "frontend/pipeline/compile_status.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Turns table rows into a pipeline state holding one compile, asks for its status at a chosen
// clock time, and compares the line, running flag, bar and elapsed time. Times in a row are
// milliseconds after one fixed click time, so no real clock is read. A separate test covers a
// state that holds no compile.
constexpr qint64 kClicked = 1767268800000;

struct StatusCase {
    const char* name;
    // Empty and 0 differ: empty gives a line that names no stage, 0 gives "starting". From 1 on it
    // counts the tool now running, so 3 reads "hlvis (3 of 4)".
    std::optional<int> tools_begun;  // while it runs
    int bar;
    std::optional<CompileOutcome> outcome;
    // The ended rows use 600000, long after their outcome, so a status that measured to the clock
    // instead of to the end would fail.
    qint64 now_after_click_ms;
    const char* text;
    bool running;
    qint64 elapsed_ms;
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

CompileOutcome Outcome(CompileEnd end, qint64 after_click_ms, const char* failed_tool = "") {
    return {end, false, QString::fromLatin1(failed_tool), kClicked + after_click_ms};
}

PipelineState WithCompile(const StatusCase& c) {
    CompileFolders folders;
    folders.game_dir = QStringLiteral("C:\\hl");
    folders.tools_dir = QStringLiteral("C:\\zhlt");
    folders.files_dir = QStringLiteral("C:\\Quellix");
    PipelineState state;
    // The plan is dereferenced unchecked, so the map name and folders must be ones PlanCompile
    // accepts. The expected "quellix.bsp" follows from this map name.
    state.compile = Compile{*PlanCompile(Platform::Windows, QStringLiteral("quellix.map"), folders,
                                         CompileProfile::Normal),
                            {},
                            c.outcome};
    state.compile->progress.clicked_ms = kClicked;
    state.compile->progress.tools_begun = c.tools_begun;
    state.compile->progress.bar = c.bar;
    return state;
}

class Status : public testing::TestWithParam<StatusCase> {};

TEST_P(Status, LineBarStopAndTime) {
    const StatusCase& c = GetParam();
    const CompileStatus status = CompileStatusOf(WithCompile(c), kClicked + c.now_after_click_ms);
    EXPECT_EQ(status.text, QString::fromUtf8(c.text));
    EXPECT_EQ(status.running, c.running);  // the bar and Stop are shown
    // An ended compile must report 0 although its progress still holds a value: the Compiled row
    // stores 1000 and expects 0.
    EXPECT_EQ(status.bar, c.running ? c.bar : 0);
    EXPECT_EQ(status.elapsed_ms, c.elapsed_ms);
}

// The line shows whole seconds, rounded down: 400 ms reads 0:00 and 65000 ms reads 1:05, while
// elapsed_ms keeps the exact value.
INSTANTIATE_TEST_SUITE_P(
    Compiles, Status,
    testing::Values(StatusCase{"OutputNotReadable", std::nullopt, 0, std::nullopt, 3000,
                               "Compiling, 0:03 since COMPILE", true, 3000},
                    StatusCase{"NoToolYet", 0, 0, std::nullopt, 400,
                               "Compiling: starting, 0:00 since COMPILE", true, 400},
                    StatusCase{"ThirdTool", 3, 500, std::nullopt, 65000,
                               "Compiling: hlvis (3 of 4), 1:05 since COMPILE", true, 65000},
                    // The ended lines keep the time of the end, however late they are shown.
                    StatusCase{"Stopped", 2, 250, Outcome(CompileEnd::Stopped, 9000), 600000,
                               "Compile stopped", false, 9000},
                    StatusCase{"Compiled", 4, 1000, Outcome(CompileEnd::Compiled, 13000), 600000,
                               "Compiled quellix.bsp after 0:13", false, 13000},
                    StatusCase{"FailedTool", 4, 900, Outcome(CompileEnd::Failed, 7000, "hlrad"),
                               600000, "No level: hlrad failed after 0:07", false, 7000},
                    StatusCase{"FailedNoTool", std::nullopt, 0, Outcome(CompileEnd::Failed, 1000),
                               600000, "No level after 0:01", false, 1000}),
    test::NameByField());

TEST(Status, NothingBeforeTheFirstCompile) {
    const CompileStatus status = CompileStatusOf(PipelineState{}, kClicked);
    EXPECT_TRUE(status.text.isEmpty());
    EXPECT_FALSE(status.running);
}

}  // namespace
}  // namespace qlix
