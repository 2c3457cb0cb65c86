#pragma once
// The generate, compile and play pipeline: the three buttons and the timer tick, as
// procedures over plain state. The window owns a PipelineState, mirrors its boxes into it
// before each call, and shows it again afterwards (and whenever the pipeline asks through
// PipelineHost::ShowState).

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "frontend/pipeline/compile_progress.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {

// The window's choices the pipeline reads and tidies, with the window's initial values.
struct WindowChoices {
    bool seed_random = true;  // "Random" (else "Specify:")
    QString seed_text = QStringLiteral("123456789");
    bool name_after_seed = false;  // "Name after seed" (else "Specify: (no extension)")
    QString map_name = QStringLiteral("quellix");
    bool console_preview = false;  // "On command prompt"
    bool notepad_preview = true;   // "In Notepad"
};

struct PipelineState {
    WindowChoices choices;
    bool generate_enabled = true;  // GENERATE
    bool compile_enabled = true;   // COMPILE
    bool play_enabled = true;      // PLAY!
    QString generated_map;         // the generated map's file name
    QString compiled_level;        // the compiled map's file name
    QString compiling_level;       // the name compiled_level shows when the running compile ends
    std::int16_t temp_script_ticks = 0;
    std::int16_t compile_delay_ticks = 0;
    bool preview_pending = false;
    // The running generator's end will be reported (GeneratorEnded), and how it ended once it
    // has: its level is taken only after it ended well.
    bool generator_exit_expected = false;
    std::optional<GeneratorExit> generator_exit;
    // When GENERATE wrote the settings, on the program folder's clock: a level written before
    // is an older one.
    std::optional<QDateTime> generate_started;
    bool compile_watch = false;
    // What the running compile must leave behind to count as done: its map's name as generated_map
    // showed it, the .bsp where the tools compile (the tools folder on Windows, the work folder
    // elsewhere) and its copy in the game's maps folder, both written since the compile
    // started (the light file's time, on the clock of the folder the tools compile in).
    QString compiling_map;
    QString compile_built_bsp;
    QString compile_game_bsp;
    std::optional<QDateTime> compile_started;
    // The tools folder as the compile script names its tools, to find them in its output.
    QString compile_tools_prefix;
};

struct PipelineEnv {
    PipelineHost& host;
    PipelineFiles& files;
    ProcessLauncher& launcher;
    QString program_dir;  // with the platform's separators
    Platform platform = HostPlatform();
    // Where qlix_gen is installed, when not in program_dir (a system install, whose files live
    // in the user's data folder).
    QString generator_dir = QString();
};

// The pipeline ticks this often; the tick counts below are counted in these ticks.
inline constexpr int kTickIntervalMs = 4000;
inline constexpr std::int16_t kCompileDelayTicks = 5;
inline constexpr std::int16_t kTempBatTicks = 2;
// Some file systems keep file times to two seconds only.
inline constexpr int kFileTimeSlackSeconds = 2;

void ClickGenerate(PipelineState& state, PipelineEnv& env);
void ClickCompile(PipelineState& state, PipelineEnv& env);
void ClickPlay(PipelineState& state, PipelineEnv& env);

// Opens a document of the program folder with its associated program, through temp.bat
// ("start <document>") or temp.sh (xdg-open).
void RunThroughTempBat(PipelineState& state, PipelineEnv& env, const QString& document);

// One tick of the pipeline's timer.
void TimerTick(PipelineState& state, PipelineEnv& env);

// The running generator has ended so: its level is taken, or the user told why not.
void GeneratorEnded(PipelineState& state, PipelineEnv& env, const GeneratorExit& exit);

// The parts of the tick, for tests.
void CleanUpTempBat(PipelineState& state, PipelineEnv& env);
void CheckPreviewReady(PipelineState& state, PipelineEnv& env);
void CheckCompileDone(PipelineState& state, PipelineEnv& env);

// The compiled level in the game's maps folder: game_dir, valve, maps, base + ".bsp".
QString GameMapsBsp(Platform platform, const QString& game_dir, const QString& base);

// The message when the compile's marker is gone but the level is not in the game.
QString CompileFailedText(const QString& game_bsp);

// The running or ended compile's tools as its output in the pipeline log shows them;
// nothing where its output is not in the log.
std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const PipelineState& state,
                                                         PipelineEnv& env);

// The first line of a preview file's start, without its line end; nothing while the line
// end has not been written yet.
std::optional<QByteArray> FirstCompleteLine(const QByteArray& start);

// The requests the pipeline starts, per platform.
ProcessRequest GeneratorRequest(Platform platform, const QString& program_dir,
                                const QStringList& arguments, bool console_preview,
                                const QString& generator_dir = QString());
ProcessRequest ScriptRequest(Platform platform, const QString& program_dir, const QString& script,
                             WindowStyle style, bool shows_console);
ProcessRequest GameRequest(Platform platform, const QString& program_dir, const QString& game_dir,
                           const QString& map, PipelineFiles& files);

// The file texts in the bytes that go to disk: the platform's single-byte code page on
// Windows, the locale's encoding elsewhere.
QByteArray FileBytes(const QString& text);

}  // namespace qlix
