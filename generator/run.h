#pragma once
// One generator run: the command line, the settings, both layout stages and the output files.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/run_state.h"

namespace qlix {

constexpr char kFatalMessage[] =
    "FATAL ERROR!FATAL ERROR!FATAL ERROR!Failed to generate homing zone!\r\n\r\n\r\n";

struct CommandLine {
    std::optional<std::string> seed_text;
    std::optional<std::string> output_name;
    bool pause_at_end = false;  // any third argument
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// A fresh run: every layer and table zeroed, the random source seeded.
std::unique_ptr<RunState> StartRun(const std::string& wad, const DoFileSettings& settings,
                                   std::uint32_t seed);

// Rooms, the start, connections, tidying, zones, doors and pits. Returns false when the
// level has no start cell.
bool LayOutFirstStage(RunState& run);
// Crates, opened walls, loose crates, lights and sky, the level end, monsters and items.
void LayOutSecondStage(RunState& run);
// Both layout stages on a run whose settings are read and whose random source is seeded.
// Returns false when the level has no start cell.
bool LayOutLevel(RunState& run);

// A whole level in memory, as a run with these settings, seed and output name writes it.
struct LevelTexts {
    bool has_start = false;
    std::string console_preview;
    std::string preview_file;
    std::string map_file;
};
LevelTexts GenerateLevelTexts(const std::string& wad, const DoFileSettings& settings,
                              std::uint32_t seed, std::optional<std::string_view> output_name);

// The program: reads dofile.txt from the current folder, writes map_prev.txt and the .map
// file there. Returns the exit status: 0 for a finished run, 1 after the fatal message.
int RunGenerator(const std::vector<std::string>& arguments);

}  // namespace qlix
