// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "generator/level_map.h"
#include "generator/mapwriter/preview.h"
#include "generator/seed.h"
#include "generator/stage1/connection.h"
#include "generator/stage1/pits.h"
#include "generator/stage1/tidying.h"
#include "generator/stage1/wall_lines.h"
#include "generator/stage1/zones_and_doors.h"
#include "generator/stage2/crates.h"
#include "generator/stage2/items.h"
#include "generator/stage2/level_end.h"
#include "generator/stage2/loose_crates.h"
#include "generator/stage2/monsters.h"
#include "generator/stage2/opened_walls.h"
#include "generator/stage2/zones_and_lights.h"
#include "platform/console.h"
#include "platform/version.h"
#include "platform/whole_file.h"
#include "settings/dofile_reader.h"

namespace qlix {

// Runs the generator from command line to exit code. RunGenerator answers help and version
// requests, reads the settings, chooses a seed and has GenerateLevelTexts build the whole level in
// memory; ShowAndWriteLevel then prints the preview and puts the files on disk. The layout steps
// share one RunState, which carries the level, the settings and the random generator, so their
// order is part of the result. A layout without a start cell ends the run before any file is
// touched.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    if (arguments.size() > 1) line.seed_text = arguments[1];
    if (arguments.size() > 2) line.output_name = arguments[2];
    line.pause_at_end = arguments.size() > 3;
    return line;
}

// Each step works on the state left by the ones before it. False means that FindStartCell failed;
// the steps after it have then not run, and the half-built level must not be used.
bool LayOutFirstStage(RunState& run) {
    DrawWallLines(run);
    FillBorderAreas(run);
    FillRandomAreas(run);
    if (!FindStartCell(run)) return false;
    ConnectAreas(run);
    TidyCorridors(run);
    FillUnreached(run);
    MarkDoorSides(run);
    TrimDeadEnds(run);
    CountAllExits(run);
    NumberZones(run);
    NumberDoors(run);
    PlacePitRooms(run);
    SpreadPits(run);
    return true;
}

// Runs only on a level whose first stage succeeded, and has no failure result of its own.
void LayOutSecondStage(RunState& run) {
    FillCrateRooms(run);
    MarkCrateNooks(run);
    MarkCrateRoomNodes(run);
    OpenSharedWalls(run);
    GrowLooseCrates(run);
    RenumberZones(run);
    LayLights(run);
    MarkPassageNodes(run);
    PlaceLevelEnd(run);
    PlaceMonsters(run);
    PlaceItems(run);
}

bool LayOutLevel(RunState& run) {
    if (!LayOutFirstStage(run)) return false;
    LayOutSecondStage(run);
    return true;
}

// The generator is seeded here, before any layout step can draw from it. The seed is also kept as
// a number in the state.
std::unique_ptr<RunState> StartRun(const std::string& wad, const DoFileSettings& settings,
                                   std::uint32_t seed) {
    auto run = std::make_unique<RunState>();
    run->wad = wad;
    run->settings = settings;
    run->seed = seed;
    run->random.Seed(seed);
    return run;
}

// The first element is the program name, so a size of 2 means exactly one argument. With more
// arguments, "--help" is taken as seed text like any other word.
bool AsksForHelp(const std::vector<std::string>& arguments) {
    return arguments.size() == 2 && (arguments[1] == "--help" || arguments[1] == "-h");
}

bool AsksForVersion(const std::vector<std::string>& arguments) {
    return arguments.size() == 2 && (arguments[1] == "--version" || arguments[1] == "-v");
}

std::string VersionText() { return std::string("qlix_gen ") + kVersion + "\n"; }

// Carries no line end; the caller that prints it adds one.
std::string CannotWriteText(const std::string& name, const std::string& reason) {
    return "qlix_gen: cannot write " + name + ": " + reason;
}

// Touches no file and prints nothing itself: the three texts come back to the caller. When
// has_start is not set, the other fields have not been filled.
LevelTexts GenerateLevelTexts(const std::string& wad, const DoFileSettings& settings,
                              std::uint32_t seed, std::optional<std::string_view> output_name) {
    LevelTexts texts;
    std::unique_ptr<RunState> run = StartRun(wad, settings, seed);
    if (!LayOutLevel(*run)) return texts;
    texts.has_start = true;
    // Chosen before the preview file's text, which names the map in its first line.
    texts.output_name = ChooseOutputName(output_name, seed);
    texts.console_preview = ConsolePreviewText(run->level);
    texts.preview_file = PreviewFileText(run->level, texts.output_name, seed);
    // Reserves 1,048,576 bytes up front to spare regrowth while brushes are appended; a longer map
    // still fits, as the string grows.
    texts.map_file.reserve(1 << 20);
    // Takes the same random generator the layout used, so it carries on from wherever the layout
    // left it. An added or dropped draw in an earlier step shifts what is drawn here for the same
    // seed.
    WriteLevelMap(run->level, run->settings, run->wad, seed, run->random, texts.map_file);
    return texts;
}

// Neither problem stops the run, which goes on with whatever settings the content holds. The two
// checks are independent, so both messages can appear.
void ReportDoFile(const DoFileContent& dofile) {
    if (dofile.read_error) {
        std::fprintf(stderr, "qlix_gen: cannot read %s: %s\n", kDoFileName,
                     dofile.read_error->c_str());
    }
    if (dofile.damaged) {
        WriteConsoleText(std::string(kDoFileWarning) + "\r\n");
        // Waits here whatever the command line says about pausing at the end.
        ConsolePause();
    }
}

// The preview is printed before the files are written, so it appears even when writing fails.
int ShowAndWriteLevel(const LevelTexts& texts, bool pause_at_end) {
    if (!texts.has_start) {
        WriteConsoleText(kFatalMessage);
        return kExitNoStartCell;
    }
    WriteConsolePreview(texts.console_preview);
    // The two files are one level: both are written whole before either is put into place,
    // so a full disk or a failed write leaves the previous map and its preview as a pair. The
    // map goes into place first and the preview last, so the front end, which waits for
    // map_prev.txt, finds the map it names already there.
    const std::vector<std::optional<std::string>> failures = ReplaceWholeFiles(
        {{texts.output_name, texts.map_file}, {kPreviewFileName, texts.preview_file}});
    // Told preview first, then map, as a run has always told them.
    std::vector<std::string> errors;
    // The indexes follow the list given to ReplaceWholeFiles: 0 is the map, 1 the preview.
    // Reordering that list means changing both lines.
    if (failures[1]) errors.push_back(CannotWriteText(kPreviewFileName, *failures[1]));
    if (failures[0]) errors.push_back(CannotWriteText(texts.output_name, *failures[0]));

    // Before the pause, so a console kept open shows why the level is missing.
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (pause_at_end) ConsolePause();
    return errors.empty() ? kExitSuccess : kExitFileNotWritten;
}

int RunGenerator(const std::vector<std::string>& arguments) {
    if (AsksForHelp(arguments)) {
        WriteConsoleText(kUsage);
        return kExitSuccess;
    }
    if (AsksForVersion(arguments)) {
        WriteConsoleText(VersionText());
        return kExitSuccess;
    }
    const CommandLine command_line = ParseCommandLine(arguments);

    const DoFileContent dofile = ReadDoFile();
    ReportDoFile(dofile);

    std::optional<std::string_view> seed_text;
    // The view points into command_line, which has to outlive it; the same holds for the name
    // below.
    if (command_line.seed_text) seed_text = *command_line.seed_text;
    const std::uint32_t seed = ChooseSeed(seed_text, ClockSeconds());
    std::optional<std::string_view> name_argument;
    if (command_line.output_name) name_argument = *command_line.output_name;
    const LevelTexts texts = GenerateLevelTexts(dofile.wad, dofile.settings, seed, name_argument);
    return ShowAndWriteLevel(texts, command_line.pause_at_end);
}

}  // namespace qlix
