// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One generator run: the command line, the settings, both layout stages and the output files.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/grid/run_state.h"
#include "settings/dofile_reader.h"

namespace qlix {

constexpr char kFatalMessage[] =
    "FATAL ERROR!FATAL ERROR!FATAL ERROR!Failed to generate homing zone!\r\n\r\n\r\n";

struct CommandLine {
    std::optional<std::string> seed_text;
    std::optional<std::string> output_name;
    bool pause_at_end = false;  // any third argument
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Exit statuses of the program.
constexpr int kExitSuccess = 0;  // a level written, or the usage or version shown
constexpr int kExitNoStartCell = 1;
constexpr int kExitFileNotWritten = 2;

constexpr char kUsage[] =
    "usage: qlix_gen [seed [output-name [pause]]]\n"
    "       qlix_gen -h | --help | -v | --version\n"
    "Makes one level from dofile.txt in the current folder: prints its picture and writes\n"
    "map_prev.txt and the .map file there.\n"
    "  seed         any text; none or 0 takes the seed from the clock\n"
    "  output-name  the .map file's name (two characters or more), else gen<seed>.map\n"
    "  pause        any third argument waits for a key at the end\n"
    "Exit status: 0 level written, 1 no start cell, 2 a file could not be written.\n";

// Exactly one argument, --help or -h. With more arguments these are seed texts like any
// other, since the front end passes whatever seed its user typed.
bool AsksForHelp(const std::vector<std::string>& arguments);

// Exactly one argument, --version or -v; with more arguments these are seed texts too.
bool AsksForVersion(const std::vector<std::string>& arguments);
// "qlix_gen 1.0.0" and a line end.
std::string VersionText();

// The error stream's line for a file that could not be written.
std::string CannotWriteText(const std::string& name, const std::string& reason);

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

// A whole level in memory: what a run with these settings, seed and output name prints and
// writes. The program writes exactly these texts, so a level made here is the level it makes.
struct LevelTexts {
    bool has_start = false;  // false: the layout found no start cell, and nothing else is set
    std::string output_name;
    std::string console_preview;
    std::string preview_file;
    std::string map_file;
};
LevelTexts GenerateLevelTexts(const std::string& wad, const DoFileSettings& settings,
                              std::uint32_t seed, std::optional<std::string_view> output_name);

// What the program says about the settings it read: why dofile.txt could not be read, on the
// error stream; the warning of a damaged file and its pause, on the console.
void ReportDoFile(const DoFileContent& dofile);

// The end of a run: the fatal message for a level without a start, else the console picture
// and the two files (a file that cannot be written is named on the error stream, and the
// other is still written), then the pause when asked. Returns the exit status.
int ShowAndWriteLevel(const LevelTexts& texts, bool pause_at_end);

// The program: reads dofile.txt from the current folder, writes map_prev.txt and the .map
// file there. Returns one of the exit statuses above; a file that cannot be written is named
// on the error stream, and the other file is still written.
int RunGenerator(const std::vector<std::string>& arguments);

}  // namespace qlix
