// SPDX-License-Identifier: GPL-3.0-or-later
// The compile profiles with the real compile tools on the default level (seed 1234), each on
// one thread and on the threads the window gives them, side by side in one run. The tools run
// one after another as the compile runs them: the tool, Quellix's arguments, the profile's
// options, the map's name. Skipped without the tools: QLIX_COMPILE_TOOLS names their folder
// (hlcsg... or sdHLCSG..., Linux builds), QLIX_TEST_WAD a wad holding every texture a level
// names. Goals with N processors: Normal on all of them in at most min(1, max(1/5, 2.5/N)) of
// its time on one; on 15 processors, Quick in at most 1.0 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "bench_processes.h"
#include "frontend/core/compile_options.h"
#include "frontend/core/processors.h"
#include "frontend/core/tool_sets.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace {

using qlix::Run;

using qlix::CompileProfile;
using qlix::CompileTool;

// What the benchmarks share on disk. QTemporaryDir deletes its folder when destroyed, so work_dir
// and all the files in it last just as long as the Setup that owns them.
struct Setup {
    QTemporaryDir root;
    QString tools_dir;
    qlix::ToolSet tools = qlix::kClassicToolSet;
    QString work_dir;
    qint64 level_bytes = 0;
};

// Null when a variable is unset or any step of MakeSetup failed. BM_Compile then skips itself, and
// main prints no table.
std::unique_ptr<Setup> setup;
// Mean seconds of each tool, by profile and thread count.
std::map<std::pair<CompileProfile, int>, qlix::PerTool<double>> seconds_of;

// The default level of seed 1234 in the work folder, its wad line pointing at the test wad.
std::unique_ptr<Setup> MakeSetup(const QString& tools_dir, const QString& wad) {
    auto made = std::make_unique<Setup>();
    made->tools_dir = tools_dir;
    made->work_dir = made->root.path() + "/work";
    if (!QDir().mkpath(made->work_dir)) return nullptr;
    const QString game_wad = made->root.path() + "/halflife.wad";
    if (!QFile::copy(wad, game_wad)) return nullptr;
    // The copy comes before the generator, which runs in this same folder.
    if (!QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), made->work_dir + "/dofile.txt")) {
        return nullptr;
    }
    if (!Run(QStringLiteral(QLIX_GEN_PROGRAM_PATH), {"1234", "bench.map"}, made->work_dir)) {
        return nullptr;
    }
    QFile map(made->work_dir + "/bench.map");
    if (!map.open(QIODevice::ReadOnly)) return nullptr;
    // Latin-1 turns each byte into one character and back, so everything outside the wad line
    // comes through the rewriting byte for byte.
    QString text = QString::fromLatin1(map.readAll());
    map.close();
    // The value is matched up to its closing quote whatever it holds, so "wad" "a.wad;b.wad"
    // becomes the one path of the copied wad.
    text.replace(QRegularExpression(QStringLiteral("\"wad\" \"[^\"]*\"")),
                 QStringLiteral("\"wad\" \"") + game_wad + u'"');
    // Truncated because the new wad line can be shorter than the old one, which would leave old
    // bytes at the end.
    if (!map.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
    map.write(text.toLatin1());
    map.close();
    // Read after the close, so the buffered text is on disk and the size is that of the rewritten
    // map.
    made->level_bytes = QFileInfo(map).size();
    // The choice of tool set rests on which file names exist in the tools' folder. With no
    // complete answer there is no setup, and the benchmarks skip.
    const std::optional<qlix::ToolSet> set = qlix::FindToolSet(
        qlix::Platform::Posix,
        [&](const QString& file) { return QFile::exists(tools_dir + u'/' + file); });
    if (!set) return nullptr;
    made->tools = *set;
    return made;
}

// Times one profile at one thread count. The iteration time is the sum of the tools' own times, so
// clearing old files and writing the light file stay out of it. A failure returns before
// seconds_of is filled, which keeps a partial mean out of the table.
void BM_Compile(benchmark::State& state, CompileProfile profile, int processors) {
    if (!setup) {
        state.SkipWithError("no compile tools: set QLIX_COMPILE_TOOLS and QLIX_TEST_WAD");
        return;
    }
    const qlix::ToolArguments extra = qlix::ToolThreadArguments(qlix::Platform::Posix, processors);
    const qlix::ToolArguments options =
        qlix::CompileProfileOptions(qlix::ShippedOptionsTable(), profile);
    qlix::PerTool<double> total;
    for (auto _ : state) {
        // Without this the .bsp of the previous iteration would satisfy the check after the tools.
        for (const char* made : {"bench.bsp", "bench.log"}) {
            QFile::remove(setup->work_dir + u'/' + QString::fromLatin1(made));
        }
        // Closed before the first tool starts, so that the tools find the whole text on disk and
        // not in this process's buffer.
        QFile light(setup->work_dir + "/bench.rad");
        if (light.open(QIODevice::WriteOnly)) light.write(qlix::LightFileText().toLatin1());
        light.close();
        double seconds = 0;
        for (const CompileTool tool : qlix::kCompileTools) {
            // Run blocks until the tool has ended, so the figure includes starting the process.
            QElapsedTimer clock;
            clock.start();
            const bool ok =
                Run(setup->tools_dir + u'/' + qlix::ToolName(setup->tools, tool),
                    extra[tool] + options[tool] + QStringList{"bench"}, setup->work_dir);
            const double tool_seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            if (!ok) {
                state.SkipWithError("a compile tool failed");
                return;
            }
            total[tool] += tool_seconds;
            seconds += tool_seconds;
        }
        // The registration asks for manual time, so each finished iteration has to report its
        // seconds here.
        state.SetIterationTime(seconds);
        // Exit codes of zero are not taken as proof of a level; the file itself has to be there.
        if (!QFile::exists(setup->work_dir + "/bench.bsp")) {
            state.SkipWithError("the compile made no .bsp");
            return;
        }
    }
    // Totals become means: three iterations of 1.2, 1.1 and 1.3 s add up to 3.6 and give 1.2.
    for (const CompileTool tool : qlix::kCompileTools) {
        total[tool] /= static_cast<double>(state.iterations());
    }
    // The key is the processor count as passed in, not the capped thread count; PrintSideBySide
    // looks it up the same way.
    seconds_of[{profile, processors}] = total;
}

double Sum(const qlix::PerTool<double>& seconds) {
    double sum = 0;
    for (const double value : seconds.of_tool) sum += value;
    return sum;
}

// Needs the benchmarks to have run, as it only reads seconds_of. On a machine with one processor
// both lookups find the same entry and the ratio is 1.000.
void PrintSideBySide(int processors) {
    // Used in the printed labels only; the lookups below need the uncapped count.
    const int threads = std::min(processors, qlix::kMaxToolThreads);
    std::printf("\nThe default level (%lld bytes), seconds: CSG BSP VIS RAD = all\n",
                static_cast<long long>(setup->level_bytes));
    std::printf("%-7s %-34s %-34s %s\n", "", "1 thread",
                (QByteArray::number(threads) + " threads (the window's)").constData(), "ratio");
    for (const CompileProfile profile : qlix::kCompileProfiles) {
        const auto one = seconds_of.find({profile, 1});
        const auto all = seconds_of.find({profile, processors});
        // A profile has no entry when a filter on the command line left it out or when it failed,
        // and its row is dropped.
        if (one == seconds_of.end() || all == seconds_of.end()) continue;
        // Returns a QByteArray because the buffer is gone after the call; snprintf cuts anything
        // past 63 characters.
        const auto row = [](const qlix::PerTool<double>& s) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f = %.2f", s[CompileTool::Csg],
                          s[CompileTool::Bsp], s[CompileTool::Vis], s[CompileTool::Rad], Sum(s));
            return QByteArray(text);
        };
        std::printf("%-7s %-34s %-34s %.3f\n",
                    qlix::CompileProfileName(profile).toLatin1().constData(),
                    row(one->second).constData(), row(all->second).constData(),
                    Sum(all->second) / Sum(one->second));
    }
    const auto normal_one = seconds_of.find({CompileProfile::Normal, 1});
    const auto normal_all = seconds_of.find({CompileProfile::Normal, processors});
    const auto quick_all = seconds_of.find({CompileProfile::Quick, processors});
    if (normal_one != seconds_of.end() && normal_all != seconds_of.end()) {
        // With 2 processors 2.5/2 is 1.25, capped to 1.0; with 4 it is 0.625; with 15 it is about
        // 0.167, raised to 0.2.
        const double goal = std::min(1.0, std::max(1.0 / 5, 2.5 / static_cast<double>(processors)));
        std::printf("Normal on %d threads: %.3f of its one-thread time (goal <= %.3f)\n", threads,
                    Sum(normal_all->second) / Sum(normal_one->second), goal);
    }
    // Printed for any processor count, though the goal it quotes holds for 15.
    if (quick_all != seconds_of.end()) {
        std::printf("Quick on %d threads: %.2f s (goal on 15 processors: <= 1.0 s)\n", threads,
                    Sum(quick_all->second));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString tools = qEnvironmentVariable("QLIX_COMPILE_TOOLS");
    const QString wad = qEnvironmentVariable("QLIX_TEST_WAD");
    if (!tools.isEmpty() && !wad.isEmpty()) setup = MakeSetup(tools, wad);
    // The benchmarks are still registered below, so each one reports itself as skipped.
    if (!setup) std::puts("compile tools or test wad missing: the compile benchmarks are skipped");
    const int processors = qlix::SystemProcessorCount();
    for (const CompileProfile profile : qlix::kCompileProfiles) {
        for (const int count : {1, processors}) {
            // The name carries the capped thread count while the benchmark gets the count itself,
            // so both ends of the table stay tied to the same key.
            const QString name = "BM_Compile/" + qlix::CompileProfileName(profile) + "/threads:" +
                                 QString::number(std::min(count, qlix::kMaxToolThreads));
            benchmark::RegisterBenchmark(name.toStdString().c_str(), BM_Compile, profile, count)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            // With one processor both counts are 1, and the second round would register the same
            // benchmark again.
            if (processors == 1) break;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only after the runs have filled seconds_of, and only with a setup, whose level size the
    // heading prints.
    if (setup) PrintSideBySide(processors);
    return 0;
}
