// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generate, compile and play pipeline: the three buttons and the timer tick, as
// procedures over plain state. The front end's model owns the state; the window shows it and
// writes the user's edits into it, and the pipeline changes it in place, telling the window
// through PipelineHost::ShowState before anything that lets the window or the user act.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "frontend/core/compile_profile.h"
#include "frontend/core/folders.h"
#include "frontend/pipeline/compile_progress.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// The three steps as the window shows them, and the counters and flags that drive them.
struct PipelineState {
    bool generate_enabled = true;  // GENERATE
    bool compile_enabled = true;   // COMPILE
    bool play_enabled = true;      // PLAY!
    QString generated_map;         // the generated map's file name, waiting for COMPILE
    QString compiled_level;        // the compiled level's file name, waiting for PLAY!
    QString compiling_level;       // the name compiled_level gets when the running compile ends
    std::int16_t temp_script_ticks = 0;    // ticks left before temp.bat is deleted
    std::int16_t compile_delay_ticks = 0;  // ticks left before the compile's end is watched
    bool preview_pending = false;          // a generation runs; its preview is awaited
    // The running generator's end will be reported (GeneratorEnded), and how it ended once it
    // has: its level is taken only after it ended well.
    bool generator_exit_expected = false;
    std::optional<GeneratorExit> generator_exit;
    // When GENERATE wrote the settings, on the program folder's clock: a level written before
    // is an older one.
    std::optional<QDateTime> generate_started;
    bool compile_watch = false;  // every tick looks for the compile's end
    // What the running compile must leave behind to count as done: its map's name as
    // generated_map showed it, the .bsp where the tools compile (the tools folder on Windows,
    // the work folder elsewhere) and its copy in the game's maps folder, both written since the
    // compile started (the light file's time, on the clock of the folder the tools compile in).
    QString compiling_map;
    QString compile_built_bsp;
    QString compile_game_bsp;
    std::optional<QDateTime> compile_started;
    // The tools folder as the compile script names its tools, to find them in its output.
    QString compile_tools_prefix;
    // The pipeline log's size when the compile started: its output follows.
    qint64 compile_log_start = 0;
    // The running compile's process (the batch or the script), to stop it and to learn that it
    // ended; 0 when not known.
    qint64 compile_pid = 0;
    // Where the level that was in the game's maps folder before the compile is kept until the
    // new one is known to be complete; empty when there was none.
    QString compile_backup;
    // compile.sh's record of a failed tool, and the tools' own error and log files.
    QString compile_failed_tool_file;
    QString compile_error_file;
    QString compile_tools_log;
    std::array<QString, kCompileToolCount> compile_tool_names;
    // The level PLAY! offered before COMPILE took it; offered again when the compile leaves the
    // game the level it had.
    QString compile_previous_level;
    // How the last compile ended, for the window's line: stopped by the player, its process
    // ended before deleting the marker (a closed window, a failed last step), or failed.
    bool compile_stopped = false;
    bool compile_ended_early = false;
    bool compile_failed = false;
    // The tool the failure's message named, for the window's line to name the same.
    QString compile_failed_tool;

    bool operator==(const PipelineState&) const = default;
};

// Everything the main window shows and the pipeline works on: the settings as the boxes hold
// them, the game and compile-tools folders, and the pipeline's own state. Its initial values
// are the window's at its start.
struct FrontEndState {
    SettingsTexts settings;
    Folders folders;
    PipelineState pipeline;
    // How thoroughly COMPILE has the tools work; kept in its own file beside config.txt.
    CompileProfile compile_profile = CompileProfile::Normal;

    bool operator==(const FrontEndState&) const = default;
};

struct PipelineEnv {
    PipelineHost& host;
    PipelineFiles& files;
    ProcessLauncher& launcher;
    QString files_dir;  // with the platform's separators
    Platform platform = HostPlatform();
    // Where qlix_gen is installed, when not in files_dir (a system install, whose files live
    // in the user's data folder).
    QString install_dir = QString();
};

// The pipeline ticks this often; the tick counts below are counted in these ticks.
inline constexpr int kTickIntervalMs = 4000;
inline constexpr std::int16_t kCompileDelayTicks = 5;
inline constexpr std::int16_t kTempBatTicks = 2;
// Some file systems keep file times to two seconds only.
inline constexpr int kFileTimeSlackSeconds = 2;

void ClickGenerate(FrontEndState& state, PipelineEnv& env);
void ClickCompile(FrontEndState& state, PipelineEnv& env);
void ClickPlay(FrontEndState& state, PipelineEnv& env);
// Stops the running compile: its whole process tree ends, the marker goes, and the level that
// was in the game before stays (or goes back) there. Nothing when no compile runs.
void StopCompile(FrontEndState& state, PipelineEnv& env);
// The compile has ended: its marker is gone, or its process has ended without deleting it
// (the marker then goes).
bool CompileHasEnded(PipelineState& state, PipelineEnv& env);

// Opens a document of the program folder with its associated program, through temp.bat
// ("start <document>") or temp.sh (xdg-open).
void RunThroughTempBat(FrontEndState& state, PipelineEnv& env, const QString& document);

// One tick of the pipeline's timer.
void TimerTick(FrontEndState& state, PipelineEnv& env);

// The running generator has ended so: its level is taken, or the user told why not.
void GeneratorEnded(FrontEndState& state, PipelineEnv& env, const GeneratorExit& exit);

// The parts of the tick, for tests.
void CleanUpTempBat(FrontEndState& state, PipelineEnv& env);
void CheckPreviewReady(FrontEndState& state, PipelineEnv& env);
void CheckCompileDone(FrontEndState& state, PipelineEnv& env);

// The compiled level in the game's maps folder: game_dir, valve, maps, base + ".bsp".
QString GameMapsBsp(Platform platform, const QString& game_dir, const QString& base);

// The message when the compile's marker is gone but the level is not in the game.
QString CompileFailedText(const QString& game_bsp);

// Where the level in the game's maps folder is kept while a compile may replace it.
inline const QString kPreviousLevelFile = QStringLiteral("previous_level.bsp");

// The compile's tools as far as known: from the log on Linux (with their output), from the
// tools' own log (which tool began last) on Windows.
std::optional<std::vector<ToolOutput>> CompileToolsKnown(const PipelineState& state,
                                                         PipelineEnv& env);

// The running or ended compile's tools as its output in the pipeline log shows them;
// nothing where its output is not in the log.
std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const PipelineState& state,
                                                         PipelineEnv& env);

// The first line of a preview file's start, without its line end; nothing while the line
// end has not been written yet.
std::optional<QByteArray> FirstCompleteLine(const QByteArray& start);

// The requests the pipeline starts, per platform.
ProcessRequest GeneratorRequest(Platform platform, const QString& files_dir,
                                const QStringList& arguments, bool console_preview,
                                const QString& install_dir = QString());
ProcessRequest ScriptRequest(Platform platform, const QString& files_dir, const QString& script,
                             WindowStyle style, bool shows_console);
ProcessRequest GameRequest(Platform platform, const QString& files_dir, const QString& game_dir,
                           const QString& map, PipelineFiles& files);

// The file texts in the bytes that go to disk: the platform's single-byte code page on
// Windows, the locale's encoding elsewhere.
QByteArray FileBytes(const QString& text);

}  // namespace qlix
