// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A compile as one value: its plan (the ordered steps, each with the files it makes or keeps,
// made by a pure function of the map, the folders and the profile), how far it has come, and
// how it ended. The steps before the script starts and after it ends are done by the compile
// runner (compile_runner.h); the tools and the copy into the game run inside compile.bat or
// compile.sh, whose text is rendered here from the plan. A compile can be written to a file
// and read back, so that a window started later finds a compile still running.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/core/compile_options.h"
#include "frontend/core/compile_profile.h"
#include "frontend/core/paths.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {

enum class CompileStepKind : std::uint8_t {
    MakeWorkFolder,  // the folder compile.sh compiles in (not on Windows)
    SetWadLine,      // the map names the textures of the game folder chosen now
    KeepPreview,     // a copy of the map's preview: a GENERATE meanwhile writes a new one
    WriteLightFile,  // the light file where the tools compile
    KeepGameLevel,   // a copy of the level already in the game's maps folder, for the way back
    PlaceMarker,     // the marker whose going ends the compile
    WriteScript,     // compile.bat or compile.sh, rendered from this plan
    StartScript,     // the script starts; the steps below run inside it
    RunTool,         // one compile tool
    CopyIntoGame,    // the compiled level into the game's maps folder
    JudgeLevel,      // after the script: the level the tools made, complete?
    JudgeCopy,       // its copy in the game, complete?
    KeepInLibrary,   // a complete level kept among the player's levels
};

// Who does a step: the runner before the script, the script, or the runner after it.
enum class StepPlace : std::uint8_t { BeforeScript, InScript, AfterScript };
StepPlace PlaceOf(CompileStepKind kind);

struct CompileStep {
    CompileStepKind kind = CompileStepKind::RunTool;
    QString file;    // the file the step makes, keeps or judges; empty when none
    QString source;  // the file it reads: the map, the game's level, the compiled level
    // A tool: its name (hlcsg), its program as the script calls it, and its arguments (its
    // options, then the map's base name).
    QString tool;
    QString program;
    QStringList arguments;

    bool operator==(const CompileStep&) const = default;
};

struct CompilePlan {
    Platform platform = HostPlatform();
    QString map;          // the generated map's file name, e.g. quellix.map
    QString base;         // its name without ".map"
    QString files_dir;    // the programs' folder: the map, the marker and the script lie there
    QString tools_dir;    // the compile tools as the user chose them
    QString compile_dir;  // where the tools compile (the tools folder on Windows)
    QString game_dir;
    // The tools folder as compile.sh names its tools, with its trailing separator, to find
    // them in the log; empty on Windows, whose batch output is its console's.
    QString tools_prefix;
    QString failed_tool_file;  // compile.sh's record of a failed tool; empty on Windows
    QString error_file;        // the tools' own error file, base + ".err"
    QString tools_log;         // the tools' own log, base + ".log"
    CompileProfile profile = CompileProfile::Normal;
    // The level code of the map (the settings GENERATE made it with, and its seed), which
    // KeepInLibrary keeps it with; empty when not known, and then the level is not kept.
    QString level_code;
    std::vector<CompileStep> steps;

    bool operator==(const CompilePlan&) const = default;
};

// The compiled level in the game's maps folder: game_dir, valve, maps, base + ".bsp".
QString GameMapsBsp(Platform platform, const QString& game_dir, const QString& base);

// Where the level in the game's maps folder is kept while a compile may replace it.
inline const QString kPreviousLevelFile = QStringLiteral("previous_level.bsp");
// The compiled map's preview, kept until the level is kept with it.
inline const QString kCompiledPreviewFile = QStringLiteral("compiled_prev.txt");

// The plan for compiling `map` (the name GENERATE showed) with the tools of folders.tools in
// the profile's way: each tool gets `added` (Quellix's own arguments: ToolThreadArguments),
// then the profile's options from the player's table. Nothing when the name has no base (four
// characters or fewer).
std::optional<CompilePlan> PlanCompile(Platform platform, const QString& map,
                                       const CompileFolders& folders, CompileProfile profile,
                                       const ToolArguments& added = {},
                                       const CompileOptionsTable& options = ShippedOptionsTable());

// The plan's first step of a kind; nullptr when it has none.
const CompileStep* FindStep(const CompilePlan& plan, CompileStepKind kind);
// The plan's tool steps, in order.
std::vector<const CompileStep*> ToolSteps(const CompilePlan& plan);
QString CompiledLevelName(const CompilePlan& plan);  // base + ".bsp"

// compile.bat's lines (joined by CR LF, no line end after the last) or compile.sh's text.
QStringList CompileBatLinesOf(const CompilePlan& plan);
QString CompileShTextOf(const CompilePlan& plan);
QString CompileScriptText(const CompilePlan& plan);

// What the compile's time left is told from, and what its record in the history is made of.
struct CompileTiming {
    CompileProfile profile = CompileProfile::Normal;
    int threads = 1;         // the processors the tools were given
    qint64 level_bytes = 0;  // the map's size
    // Each tool's seconds, from the compiles of this profile before; nothing before the first.
    std::optional<PerTool<double>> estimate;
    // The clock when each tool was seen to begin, in order (the first: COMPILE's click).
    std::vector<qint64> tool_started_ms;

    bool operator==(const CompileTiming&) const = default;
};

// How far a compile has come, and what the way back needs to know.
struct CompileProgress {
    // The plan's steps done, in order; the script's own as far as its output tells.
    std::size_t steps_done = 0;
    // The step under way (its index), and how far it is, 0 to 1, when it tells.
    std::size_t step = 0;
    std::optional<double> step_fraction;
    // The ticks left before the marker is looked for.
    std::int16_t delay_ticks = 0;
    qint64 pid = 0;  // the script's process, 0 when not known
    // The pipeline log's size when the script started: its output follows.
    qint64 log_start = 0;
    bool marker_placed = false;  // the marker is this compile's (not one left by another)
    // Where KeepGameLevel put the game's level; empty when the game had none.
    QString kept_level;
    // The light file's time, on the clock of the folder the tools compile in: what the
    // compile makes is written after it.
    std::optional<QDateTime> started;
    // The level PLAY! offered before COMPILE took it; offered again when the compile leaves
    // the game the level it had.
    QString previous_level;
    // The tools the script has begun, as far as their output tells: nothing when it cannot
    // be read here (it goes to the batch's console window); the progress bar's value.
    std::optional<int> tools_begun;
    int bar = 0;
    qint64 clicked_ms = 0;  // the clock when COMPILE was clicked
    CompileTiming timing;

    bool operator==(const CompileProgress&) const = default;
};

enum class CompileEnd : std::uint8_t { Compiled, Failed, Stopped };

struct CompileOutcome {
    CompileEnd end = CompileEnd::Compiled;
    // Its script ended before deleting the marker (a closed window, a failed last step).
    bool ended_early = false;
    // The tool the failure's message named, for the status line to name the same.
    QString failed_tool;
    qint64 ended_ms = 0;  // the clock when the end was found

    bool operator==(const CompileOutcome&) const = default;
};

struct Compile {
    CompilePlan plan;
    CompileProgress progress;
    std::optional<CompileOutcome> outcome;  // nothing while it runs

    bool operator==(const Compile&) const = default;
};

// A compile as text, one field a line, and back; nothing for a text that is not one.
QByteArray CompileText(const Compile& compile);
std::optional<Compile> ParseCompile(const QByteArray& text);

}  // namespace qlix
