// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the main window answers the end of a step, over real processes: the real
// generator (wrapped so it stamps the moment it ends) and stand-in compile tools (the last
// stamps its end), driven through the window's buttons under the offscreen platform with
// the tick timer running as usual. Each repetition is one GENERATE or one COMPILE; the figure
// is the time from the stamp to the name in the generated map's or the compiled level's status
// box, 0 when the name was there first. Stop's figure is the time from its click to the
// hanging tool gone and the status line saying so.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "tests/pipeline/stand_ins.h"
#include "tests/support/platform_notes.h"

namespace {

using qlix::testing_support::MakeStandInGame;
using qlix::testing_support::MakeStandInTools;
using qlix::testing_support::ReadWhole;
using qlix::testing_support::WriteExecutable;

class SilentPrompts final : public qlix::WindowPrompts {
public:
    void ShowMessage(QWidget*, const QString& text) override { messages << text; }
    bool AskYesNo(QWidget*, const QString&) override { return true; }
    void RunDialog(QDialog& dialog) override { dialog.reject(); }
    bool OpenDocument(const QString&) override { return true; }
    QStringList messages;
};

// Nanoseconds since 1970 on the clock the stamps were written with (date +%s%N).
qint64 NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs the window's events until done; the moment done was first seen, or nothing.
std::optional<qint64> EventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired()) return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(200);
    }
    return NowNs();
}

std::optional<qint64> StampIn(const QString& path) {
    const QByteArray text = ReadWhole(path).trimmed();
    bool ok = false;
    const qint64 ns = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(ns) : std::nullopt;
}

// A program folder with the generator and the tools, and the main window over it.
struct Bench {
    Bench() {
        files_dir = root.filePath("Quellix");
        game_dir = root.filePath("Half-Life");
        tools_dir = root.filePath("zhlt");
        for (const QString& dir : {files_dir, game_dir, tools_dir, root.filePath("home")}) {
            QDir().mkpath(dir);
        }
        QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH), files_dir + "/qlix_gen.real");
        QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), files_dir + "/dofile.txt");
        WriteExecutable(files_dir + "/qlix_gen",
                        "#!/bin/sh\n\"$(dirname \"$0\")/qlix_gen.real\" \"$@\"\nstatus=$?\n"
                        "date +%s%N > gen_end.part && mv gen_end.part gen_end.txt\nexit $status\n");
        MakeStandInTools(tools_dir);
        // The light tool lights the level, as the stand-in does, then stamps its end.
        WriteExecutable(
            tools_dir + "/hlrad",
            "#!/bin/sh\n" + qlix::testing_support::kBaseName +
                qlix::testing_support::RewriteHeader(true, true) +
                "date +%s%N > compile_end.part\n"
                "mv compile_end.part \"$(dirname \"$0\")/../Quellix/compile_end.txt\"\n");
        MakeStandInGame(game_dir);
        QFile hl(game_dir + "/hl_linux");
        hl.open(QIODevice::WriteOnly);
        hl.close();
        QFile config(files_dir + "/config.txt");
        config.open(QIODevice::WriteOnly);
        config.write((game_dir + "\r\n" + tools_dir).toLocal8Bit());
        config.close();

        qlix::MainWindowEnvironment environment;
        environment.files_dir = files_dir;
        environment.home_dir = root.filePath("home");
        environment.platform = qlix::Platform::Posix;
        environment.posix_tool_dirs = {};
        environment.prompts = &prompts;
        window = std::make_unique<qlix::MainWindow>(environment);
        window->Load();
        window->show();
        window->Controls().notepad_preview_box->setChecked(
            false);  // no preview opened in an editor
    }

    // GENERATE: the time from the generator's end to its name in the generated map's box.
    std::optional<qint64> Generate() {
        QFile::remove(files_dir + "/gen_end.txt");
        const qlix::MainWindowControls& c = window->Controls();
        c.generate_button->click();
        const std::optional<qint64> shown =
            EventsUntil([&] { return !c.generated_map_box->text().isEmpty(); });
        if (!shown || !EventsUntil([&] { return QFile::exists(files_dir + "/gen_end.txt"); })) {
            return std::nullopt;
        }
        const std::optional<qint64> ended = StampIn(files_dir + "/gen_end.txt");
        if (!ended) return std::nullopt;
        return *shown > *ended ? *shown - *ended : 0;
    }

    // COMPILE: the time from the last tool's end to the compiled name in the compiled level's box.
    std::optional<qint64> Compile() {
        QFile::remove(files_dir + "/compile_end.txt");
        const qlix::MainWindowControls& c = window->Controls();
        c.compile_button->click();
        const std::optional<qint64> shown =
            EventsUntil([&] { return !c.compiled_level_box->text().isEmpty(); });
        if (!shown) return std::nullopt;
        const std::optional<qint64> ended = StampIn(files_dir + "/compile_end.txt");
        if (!ended) return std::nullopt;
        return *shown > *ended ? *shown - *ended : 0;
    }

    // COMPILE with a VIS that hangs, then Stop: the time from Stop's click to the tool gone
    // and the line saying "Compile stopped".
    std::optional<qint64> Stop() {
        const QString pid_file = files_dir + "/compile/vis.pid";
        QFile::remove(pid_file);
        WriteExecutable(tools_dir + "/hlvis",
                        "#!/bin/sh\necho $$ > vis.pid.part\nmv vis.pid.part vis.pid\n"
                        "exec sleep 60\n");
        const qlix::MainWindowControls& c = window->Controls();
        c.compile_button->click();
        const bool hanging = EventsUntil([&] { return QFile::exists(pid_file); }).has_value();
        MakeStandInTools(tools_dir);  // the next compile's VIS ends again
        if (!hanging) return std::nullopt;
        const auto vis = static_cast<pid_t>(ReadWhole(pid_file).trimmed().toLongLong());
        const qint64 clicked = NowNs();
        c.stop_compile_button->click();
        const std::optional<qint64> gone = EventsUntil([&] {
            return !ToolRuns(vis) &&
                   c.compile_progress->text() == QStringLiteral("Compile stopped");
        });
        if (!gone) return std::nullopt;
        return *gone - clicked;
    }

    // Running, and not a zombie waiting for its parent.
    static bool ToolRuns(pid_t pid) {
        if (kill(pid, 0) != 0) return false;
        const QByteArray stat = ReadWhole(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype name_end = stat.lastIndexOf(')');
        return name_end < 0 || stat.mid(name_end + 2, 1) != "Z";
    }

    QTemporaryDir root;
    QString files_dir;
    QString game_dir;
    QString tools_dir;
    SilentPrompts prompts;
    std::unique_ptr<qlix::MainWindow> window;
};

// Made on first use, gone before the application object.
std::unique_ptr<Bench> the_bench;
Bench& TheBench() {
    if (!the_bench) the_bench = std::make_unique<Bench>();
    return *the_bench;
}

void SetSeconds(benchmark::State& state, const std::optional<qint64>& latency_ns) {
    if (!latency_ns) {
        state.SkipWithError("the step did not end");
        return;
    }
    state.SetIterationTime(static_cast<double>(*latency_ns) / 1e9);
}

void BM_GeneratorEndToGeneratedMapBox(benchmark::State& state) {
    for (auto _ : state) SetSeconds(state, TheBench().Generate());
}

// Each repetition compiles a map GENERATE has just made, then measures `step`.
void AfterGenerating(benchmark::State& state, std::optional<qint64> (Bench::*step)()) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::optional<qint64> generated = TheBench().Generate();
        state.ResumeTiming();
        if (!generated) {
            state.SkipWithError("no map to compile");
            break;
        }
        SetSeconds(state, (TheBench().*step)());
    }
}

void BM_CompileEndToCompiledLevelBox(benchmark::State& state) {
    AfterGenerating(state, &Bench::Compile);
}

void BM_StopToToolsGone(benchmark::State& state) { AfterGenerating(state, &Bench::Stop); }

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

BENCHMARK(BM_GeneratorEndToGeneratedMapBox)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Largest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileEndToCompiledLevelBox)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Largest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopToToolsGone)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Largest)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qlix::test::LeaveOutPlatformNotes();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    the_bench.reset();
    return 0;
}
