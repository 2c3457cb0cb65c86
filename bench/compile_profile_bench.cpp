// SPDX-License-Identifier: GPL-3.0-or-later
// The compile profiles with the real compile tools on the default level: compile.sh as the
// front end writes it, run whole (the four tools, the copy into the game). Skipped without
// the tools: QLIX_COMPILE_TOOLS names their folder (hlcsg... or sdHLCSG...), QLIX_TEST_WAD a
// wad holding every texture a level names. Goal: Quick in 2.5 s or less, 4.5 times faster
// than Normal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

#include "frontend/core/compile_profile.h"
#include "frontend/core/tool_sets.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace {

using qlix::CompileProfile;

struct Setup {
    QTemporaryDir root;
    qlix::CompileFolders folders;
    QString work_dir;
};

std::unique_ptr<Setup> setup;
std::map<CompileProfile, double> seconds_of;

bool Run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The default level of seed 1234, its wad line pointing at the test wad in the game folder.
std::unique_ptr<Setup> MakeSetup(const QString& tools_dir, const QString& wad) {
    auto made = std::make_unique<Setup>();
    const QString root = made->root.path();
    made->folders = {root + "/game", tools_dir, root + "/quellix"};
    made->work_dir = qlix::CompileWorkDir(made->folders.files_dir);
    for (const QString& dir : {made->folders.game_dir + "/valve", made->work_dir}) {
        if (!QDir().mkpath(dir)) return nullptr;
    }
    const QString game_wad = made->folders.game_dir + "/valve/halflife.wad";
    if (!QFile::copy(wad, game_wad)) return nullptr;
    const QString program = made->folders.files_dir;
    if (!QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), program + "/dofile.txt")) return nullptr;
    if (!Run(QStringLiteral(QLIX_GEN_PROGRAM_PATH), {"1234", "bench.map"}, program)) return nullptr;
    QFile map(program + "/bench.map");
    if (!map.open(QIODevice::ReadOnly)) return nullptr;
    QString text = QString::fromLatin1(map.readAll());
    map.close();
    text.replace(QRegularExpression(QStringLiteral("\"wad\" \"[^\"]*\"")),
                 QStringLiteral("\"wad\" \"") + game_wad + u'"');
    if (!map.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
    map.write(text.toLatin1());
    map.close();
    const std::optional<qlix::ToolSet> set = qlix::FindToolSet(
        qlix::Platform::Posix,
        [&](const QString& file) { return QFile::exists(tools_dir + u'/' + file); });
    if (!set) return nullptr;
    made->folders.tools = *set;
    return made;
}

void BM_Compile(benchmark::State& state, CompileProfile profile) {
    if (!setup) {
        state.SkipWithError("no compile tools: set QLIX_COMPILE_TOOLS and QLIX_TEST_WAD");
        return;
    }
    const QString script = setup->folders.files_dir + "/compile.sh";
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(
        qlix::CompileShText("bench", setup->folders, setup->work_dir, profile).toLocal8Bit());
    file.close();
    double total = 0;
    for (auto _ : state) {
        QFile::remove(setup->folders.game_dir + "/valve/maps/bench.bsp");
        QFile light(setup->work_dir + "/bench.rad");
        if (light.open(QIODevice::WriteOnly)) light.write(qlix::LightFileText().toLatin1());
        light.close();
        QElapsedTimer clock;
        clock.start();
        const bool ok = Run(QStringLiteral("/bin/sh"), {script}, setup->folders.files_dir);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (!ok || !QFile::exists(setup->folders.game_dir + "/valve/maps/bench.bsp")) {
            state.SkipWithError("the compile failed");
            return;
        }
    }
    seconds_of[profile] = total / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString tools = qEnvironmentVariable("QLIX_COMPILE_TOOLS");
    const QString wad = qEnvironmentVariable("QLIX_TEST_WAD");
    if (!tools.isEmpty() && !wad.isEmpty()) setup = MakeSetup(tools, wad);
    if (!setup) std::puts("compile tools or test wad missing: the compile benchmarks are skipped");
    for (const CompileProfile profile : qlix::kCompileProfiles) {
        benchmark::RegisterBenchmark(
            ("BM_Compile/" + qlix::CompileProfileName(profile)).toStdString().c_str(), BM_Compile,
            profile)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (seconds_of.count(CompileProfile::Quick) != 0 &&
        seconds_of.count(CompileProfile::Normal) != 0) {
        const double quick = seconds_of[CompileProfile::Quick];
        const double normal = seconds_of[CompileProfile::Normal];
        std::printf(
            "Quick %.2f s (goal <= 2.5 s), Normal %.2f s: Quick is %.1f times faster "
            "(goal 4.5)\n",
            quick, normal, normal / quick);
    }
    return 0;
}
