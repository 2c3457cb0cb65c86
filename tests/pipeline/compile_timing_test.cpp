// SPDX-License-Identifier: GPL-3.0-or-later
// The compile's time left and its record: the estimate from the compiles recorded before, the
// status line's words while it runs, and each tool's seconds as their starts were seen.

#include "frontend/pipeline/compile_timing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frontend/pipeline/compile_status.h"
#include "pipeline_fakes.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;
using testing_support::FakeHost;
using testing_support::FakeLauncher;

constexpr qint64 kClicked = 1767268800000;

struct Timed {
    Timed() {
        env.files_dir = dir.path();
        env.platform = Platform::Posix;
        env.processor_count = [] { return 1; };
        folders.files_dir = dir.path();
        folders.tools_dir = QStringLiteral("/opt/zhlt");
        folders.game_dir = QStringLiteral("/hl");
        files.files[dir.path() + QStringLiteral("/quellix.map")] = QByteArray(480000, 'x');
    }
    // A compile of the profile started at kClicked, its timing begun as COMPILE begins it.
    Compile Started(CompileProfile profile) {
        Compile compile{
            *PlanCompile(Platform::Posix, QStringLiteral("quellix.map"), folders, profile),
            {},
            std::nullopt};
        compile.progress.clicked_ms = kClicked;
        StartTiming(compile, profile, env);
        return compile;
    }
    QTemporaryDir dir;
    FakeHost host;
    FakeFiles files;
    FakeLauncher launcher;
    PipelineEnv env{host, files, launcher, QString(), Platform::Posix};
    CompileFolders folders;
};

// The seconds a "about m:ss left" line says.
double SaidSeconds(const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral("about "));
    if (at < 0) return -1;
    const QStringList parts = line.mid(at + 6).section(u' ', 0, 0).split(u':');
    return parts.size() == 2 ? parts[0].toDouble() * 60 + parts[1].toDouble() : -1;
}

// A compile of 14 s on one thread (a Final one), as the tools' starts were seen: the next one
// of the same kind shows at its start a time left within 30% of the time it then takes, and
// none before the first was made.
TEST(CompileTiming, ASecondLongCompileShowsItsTimeLeftAtItsStart) {
    Timed timed;
    Compile first = timed.Started(CompileProfile::Final);
    EXPECT_FALSE(first.progress.timing.estimate);
    PipelineState state;
    state.compile = first;
    EXPECT_FALSE(CompileStatusOf(state, kClicked).text.contains(QStringLiteral("left")));

    // hlcsg 1.5 s, hlbsp 0.5 s, hlvis 4 s, hlrad 8 s.
    const qint64 starts[] = {1500, 2000, 6000};
    for (int tool = 0; tool < 3; ++tool) {
        NoteToolsBegun(first.progress.timing, tool + 2, kClicked + starts[tool]);
    }
    first.outcome = CompileOutcome{CompileEnd::Compiled, false, {}, kClicked + 14000};
    RecordCompileTimes(first, timed.env);

    state.compile = timed.Started(CompileProfile::Final);
    ASSERT_TRUE(state.compile->progress.timing.estimate);
    const QString line = CompileStatusOf(state, kClicked).text;
    EXPECT_TRUE(line.endsWith(QStringLiteral(", about 0:14 left"))) << line.toStdString();
    EXPECT_NEAR(SaidSeconds(line), 14.0, 14.0 * 0.3);
    // Halfway through hlvis, 8 s have passed and about 6 are left; after all of it, nothing.
    NoteToolsBegun(state.compile->progress.timing, 3, kClicked + 2000);
    EXPECT_NEAR(SaidSeconds(CompileStatusOf(state, kClicked + 4000).text), 10.0, 0.01);
    NoteToolsBegun(state.compile->progress.timing, 4, kClicked + 6000);
    EXPECT_TRUE(
        CompileStatusOf(state, kClicked + 15000).text.endsWith(QStringLiteral("almost done")));

    // Another profile, or another thread count, has no estimate of its own yet.
    EXPECT_FALSE(timed.Started(CompileProfile::Quick).progress.timing.estimate);
    timed.env.processor_count = [] { return 15; };
    EXPECT_FALSE(timed.Started(CompileProfile::Final).progress.timing.estimate);
}

// A compile whose end came before its later tools were seen to begin: the time from the last
// start seen is split evenly among the tools from there.
TEST(CompileTiming, ToolsNotSeenShareTheTimeAfterTheLastStartSeen) {
    CompileTiming timing;
    timing.tool_started_ms = {kClicked};
    NoteToolsBegun(timing, 2, kClicked + 1000);
    EXPECT_EQ(ToolSeconds(timing, kClicked + 4000).of_tool,
              (std::array<double, 4>{1.0, 1.0, 1.0, 1.0}));
    NoteToolsBegun(timing, 9, kClicked + 2000);  // more than four tools never happens
    EXPECT_EQ(timing.tool_started_ms.size(), 4u);
    EXPECT_EQ(ToolSeconds(timing, kClicked + 7000).of_tool,
              (std::array<double, 4>{1.0, 1.0, 0.0, 5.0}));
}

// Only a compile that made its level is recorded.
TEST(CompileTiming, OnlyACompileThatMadeItsLevelIsRecorded) {
    Timed timed;
    for (const CompileEnd end : {CompileEnd::Failed, CompileEnd::Stopped}) {
        Compile compile = timed.Started(CompileProfile::Normal);
        compile.outcome = CompileOutcome{end, false, {}, kClicked + 9000};
        RecordCompileTimes(compile, timed.env);
    }
    EXPECT_TRUE(ReadCompileHistory(timed.dir.path()).empty());
}

}  // namespace
}  // namespace qlix
