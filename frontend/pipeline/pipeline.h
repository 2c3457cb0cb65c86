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
#include <functional>
#include <optional>

#include "frontend/core/compile_profile.h"
#include "frontend/core/folders.h"
#include "frontend/core/processors.h"
#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/compile_progress.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// Play a New Level: the three steps run one after another, each as its button runs it.
enum class ChainStep : std::uint8_t { Starting, Generating, Compiling, Playing };
struct NewLevelChain {
    ChainStep step = ChainStep::Starting;
    // The map that waited for COMPILE before the generation, back there if it is stopped.
    QString previous_map;
    qint64 generator_pid = 0;  // the generation's process, to stop it

    bool operator==(const NewLevelChain&) const = default;
};

// The three steps as the window shows them, and the counters and flags that drive them.
struct PipelineState {
    bool generate_enabled = true;  // GENERATE
    bool compile_enabled = true;   // COMPILE
    bool play_enabled = true;      // PLAY!
    QString generated_map;         // the generated map's file name, waiting for COMPILE
    // Its level code; empty when its seed is not known (a map found at the start).
    QString generated_code;
    // The settings GENERATE wrote for the generation under way: its code is made of these,
    // whatever the boxes hold by the time its preview comes.
    SettingsTexts generating_settings;
    QString compiled_level;              // the compiled level's file name, waiting for PLAY!
    std::int16_t temp_script_ticks = 0;  // ticks left before temp.bat is deleted
    bool preview_pending = false;        // a generation runs; its preview is awaited
    // The running generator's end will be reported (GeneratorEnded), and how it ended once it
    // has: its level is taken only after it ended well.
    bool generator_exit_expected = false;
    std::optional<GeneratorExit> generator_exit;
    // When GENERATE wrote the settings, on the program folder's clock: a level written before
    // is an older one.
    std::optional<QDateTime> generate_started;
    // The running compile, or the last one with how it ended; nothing before the first.
    std::optional<Compile> compile;
    // Play a New Level while it runs.
    std::optional<NewLevelChain> chain;

    bool operator==(const PipelineState&) const = default;
};

// A compile was started and has not ended: its delay runs or its end is watched.
bool CompileRunning(const PipelineState& state);
// The name PLAY! gets when the running compile ends well; empty when none runs.
QString CompilingLevel(const PipelineState& state);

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
    // The clock the compile's times are taken on, in milliseconds.
    std::function<qint64()> now_ms = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // The processors the compile tools may use, and whether they could rise above the
    // desktop's priority: they set the arguments Quellix adds to each tool (ToolThreadArguments).
    // Without a count Quellix adds none, and the tools' lines are their profile's alone.
    ProcessorCount processor_count = nullptr;
    std::function<bool()> tools_may_rise_above_desktop = ToolsMayRiseAboveDesktop;
};

// The pipeline ticks this often; the tick counts below are counted in these ticks.
inline constexpr int kTickIntervalMs = 4000;
inline constexpr std::int16_t kCompileDelayTicks = 5;
inline constexpr std::int16_t kTempScriptTicks = 2;

void ClickGenerate(FrontEndState& state, PipelineEnv& env);
void ClickCompile(FrontEndState& state, PipelineEnv& env);
void ClickPlay(FrontEndState& state, PipelineEnv& env);
// Stops the running compile: its whole process tree ends, the marker goes, and the level that
// was in the game before stays (or goes back) there. Nothing when no compile runs.
void StopCompile(FrontEndState& state, PipelineEnv& env);
// The running compile's script as far as is known: its steps done and the progress bar, from
// its output (the log on Linux, the tools' own log on Windows). Nothing when none runs.
void FollowCompile(FrontEndState& state, PipelineEnv& env);

// Opens a document of the program folder with its associated program, through temp.bat
// ("start <document>") or temp.sh (xdg-open).
void OpenDocument(FrontEndState& state, PipelineEnv& env, const QString& document);

// One tick of the pipeline's timer.
void TimerTick(FrontEndState& state, PipelineEnv& env);

// The running generator has ended so: its level is taken, or the user told why not.
void GeneratorEnded(FrontEndState& state, PipelineEnv& env, const GeneratorExit& exit);

// PLAY! may offer the level `name` (e.g. quellix.bsp): the current game folder's maps hold
// it whole.
bool LevelOfferable(const FrontEndState& state, PipelineEnv& env, const QString& name);
// The level PLAY! offers is withdrawn when the game folder no longer holds it whole (another
// game folder was chosen, the file was removed or replaced).
void CheckOfferedLevel(FrontEndState& state, PipelineEnv& env);

// The parts of the tick, for tests.
void CleanUpTempScript(FrontEndState& state, PipelineEnv& env);
void CheckPreviewReady(FrontEndState& state, PipelineEnv& env);
void CheckCompileDone(FrontEndState& state, PipelineEnv& env);

// The compile's tools as far as known: from the log on Linux (with their output), from the
// tools' own log (which tool began last) on Windows.
std::optional<std::vector<ToolOutput>> CompileToolsKnown(const Compile& compile, PipelineEnv& env);

// The running or ended compile's tools as its output in the pipeline log shows them;
// nothing where its output is not in the log.
std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const Compile& compile, PipelineEnv& env);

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

// The messages of a file or process the pipeline could not make or start.
QString WriteFailureText(const QString& path, const QString& reason);
QString StartFailureText(const QString& what, const QString& error);
QString FolderFailureText(const QString& path);
// A script's bytes: a batch in the console's code page, which the command interpreter reads
// it in; nothing when a folder's name has no form there.
std::optional<QByteArray> ScriptBytes(Platform platform, const QString& text);
QString UnwritableInBatchText(const QString& script_name);
QString InFilesDir(const PipelineEnv& env, const QString& name);
// The window shows the state, then the user reads the message.
void Report(FrontEndState& state, PipelineEnv& env, const QString& text);
void ShowLogWhenUsed(PipelineEnv& env, const StartOutcome& outcome);

}  // namespace qlix
