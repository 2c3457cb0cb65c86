// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of a whole generation in-process, of each layout stage and of the map writer alone,
// over a fixed set of seeds with the shipped settings.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "generator/level_map.h"
#include "generator/run.h"
#include "settings/dofile_reader.h"

namespace {

using namespace qlix;

const DoFileContent& DefaultSettings() {
    static const DoFileContent content = [] {
        std::ifstream file(QLIX_DEFAULT_DOFILE, std::ios::binary);
        return ReadDoFileText(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }();
    return content;
}

constexpr std::uint32_t kSeeds[] = {1,     2,      3,       42,        1234,       98765,
                                    31337, 271828, 3141592, 123456789, 4000000000u};
constexpr std::size_t kSeedCount = std::size(kSeeds);

std::uint32_t SeedFor(std::size_t iteration) { return kSeeds[iteration % kSeedCount]; }

void WholeLevel(benchmark::State& state) {
    const DoFileContent& settings = DefaultSettings();
    std::size_t iteration = 0;
    for (auto _ : state) {
        LevelTexts texts =
            GenerateLevelTexts(settings.wad, settings.settings, SeedFor(iteration++), "b.map");
        benchmark::DoNotOptimize(texts.map_file.data());
    }
}
BENCHMARK(WholeLevel);

// The level the whole-program figure of tools/bench.sh makes, a heavy one: what of that
// program's time is the level itself.
void LevelOfSeed1234(benchmark::State& state) {
    const DoFileContent& settings = DefaultSettings();
    for (auto _ : state) {
        LevelTexts texts = GenerateLevelTexts(settings.wad, settings.settings, 1234, "b.map");
        benchmark::DoNotOptimize(texts.map_file.data());
    }
}
BENCHMARK(LevelOfSeed1234);

void FirstStage(benchmark::State& state) {
    const DoFileContent& settings = DefaultSettings();
    std::size_t iteration = 0;
    for (auto _ : state) {
        std::unique_ptr<RunState> run =
            StartRun(settings.wad, settings.settings, SeedFor(iteration++));
        benchmark::DoNotOptimize(LayOutFirstStage(*run));
    }
}
BENCHMARK(FirstStage);

// Runs after the first stage of each seed, prepared outside the timing.
std::vector<std::unique_ptr<RunState>> PreparedRuns(bool both_stages) {
    const DoFileContent& settings = DefaultSettings();
    std::vector<std::unique_ptr<RunState>> runs;
    for (std::uint32_t seed : kSeeds) {
        std::unique_ptr<RunState> run = StartRun(settings.wad, settings.settings, seed);
        if (!LayOutFirstStage(*run)) continue;
        if (both_stages) LayOutSecondStage(*run);
        runs.push_back(std::move(run));
    }
    return runs;
}

void SecondStage(benchmark::State& state) {
    const std::vector<std::unique_ptr<RunState>> prepared = PreparedRuns(false);
    auto run = std::make_unique<RunState>();
    std::size_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *run = *prepared[iteration++ % prepared.size()];
        state.ResumeTiming();
        LayOutSecondStage(*run);
        benchmark::DoNotOptimize(run->level.occupants.cells.data());
    }
}
BENCHMARK(SecondStage);

void MapWriter(benchmark::State& state) {
    const std::vector<std::unique_ptr<RunState>> prepared = PreparedRuns(true);
    std::string text;
    std::size_t iteration = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The writer only reads the level; each pass starts from the layout's random state.
        const RunState& run = *prepared[iteration++ % prepared.size()];
        Random random = run.random;
        text.clear();
        WriteLevelMap(run.level, run.settings, run.wad, run.seed, random, text);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(MapWriter);

}  // namespace

BENCHMARK_MAIN();
