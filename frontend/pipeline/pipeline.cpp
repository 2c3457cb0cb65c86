#include "frontend/pipeline/pipeline.h"

#include <QDir>

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// The map name the generator writes first is short; this is ample for it and bounds what a
// stray file can make us read.
constexpr qint64 kPreviewStartBytes = 64 * 1024;
// A level is well under a few megabytes; this bounds what a stray file can make us read.
constexpr qint64 kMostMapBytes = 64 * 1024 * 1024;
const QString kDoFileName = QStringLiteral("dofile.txt");
// The compile's output in the log: the four tools of one map print far less than this.
constexpr qint64 kCompileOutputBytes = 512 * 1024;

QString InProgramDir(const PipelineEnv& env, const QString& name) {
    return JoinPath(env.platform, env.program_dir, name);
}

QString StartFailureText(const QString& what, const QString& error) {
    QString text = QStringLiteral("Could not start ") + what + u'.';
    if (!error.isEmpty()) text += u'\n' + error;
    return text;
}

QString WriteFailureText(const QString& path) {
    return QStringLiteral("Could not write ") + path + u'.';
}

QString FolderFailureText(const QString& path) {
    return QStringLiteral("Could not create the folder ") + path + u'.';
}

// Where the tools compile: the light file goes there and the .bsp is made there. The batch
// works in the tools folder itself; compile.sh in a work folder of ours, since the tools
// folder may be one the user cannot write to.
QString CompileDir(const PipelineEnv& env, const CompileFolders& folders) {
    return env.platform == Platform::Windows ? folders.tools_dir : CompileWorkDir(env.program_dir);
}

// The tool set the tools folder holds, found as EnsureFolders finds it; the classic names when it
// holds none (the script then fails as the batch always did on missing tools).
ToolSet ToolSetOf(PipelineEnv& env, const QString& tools_dir) {
    const bool windows = env.platform == Platform::Windows;
    // compile.sh counts a folder typed without its leading / from the program folder.
    const QString folder = windows ? tools_dir : QDir(env.program_dir).filePath(tools_dir);
    return FindToolSet(env.platform,
                       [&](const QString& file) {
                           return env.files.Exists(JoinPath(env.platform, folder, file));
                       })
        .value_or(kClassicToolSet);
}

// The window shows the state, then the user reads the message.
void Report(PipelineState& state, PipelineEnv& env, const QString& text) {
    env.host.ShowState(state);
    env.host.ShowMessage(text);
}

void ShowLogWhenUsed(PipelineEnv& env, const StartOutcome& outcome) {
    if (!outcome.log_path.isEmpty()) env.host.ShowLog(outcome.log_path);
}

bool WrittenSince(PipelineFiles& files, const QString& path,
                  const std::optional<QDateTime>& since) {
    const std::optional<QDateTime> modified = files.LastModified(path);
    if (!modified) return false;
    return !since || *modified >= since->addSecs(-kFileTimeSlackSeconds);
}

// The batch deletes its marker whether or not the tools succeeded. A .bsp older than the
// compile where the tools compile is one a tool failed to replace; an older one in the game
// is one the copy failed to replace.
bool CompileLeftItsLevel(const PipelineState& state, PipelineEnv& env) {
    return WrittenSince(env.files, state.compile_built_bsp, state.compile_started) &&
           WrittenSince(env.files, state.compile_game_bsp, state.compile_started);
}

}  // namespace

// Folder names in the scripts keep the bytes they were read with (config.txt's).
QByteArray FileBytes(const QString& text) { return ToFileNameBytes(text); }

QString GameMapsBsp(Platform platform, const QString& game_dir, const QString& base) {
    const QString valve = JoinPath(platform, game_dir, QStringLiteral("valve"));
    const QString maps = JoinPath(platform, valve, QStringLiteral("maps"));
    return JoinPath(platform, maps, base + QStringLiteral(".bsp"));
}

QString CompileFailedText(const QString& game_bsp) {
    return QStringLiteral("The compile did not make ") + game_bsp +
           QStringLiteral(
               ". The compile tools could not build the map, or the level could not "
               "be copied into the game.");
}

std::optional<QByteArray> FirstCompleteLine(const QByteArray& start) {
    const qsizetype line_end = start.indexOf('\n');
    if (line_end < 0) return std::nullopt;
    QByteArray line = start.left(line_end);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

ProcessRequest GeneratorRequest(Platform platform, const QString& program_dir,
                                const QStringList& arguments, bool console_preview,
                                const QString& generator_dir) {
    ProcessRequest request;
    // The full path: the generator installed with the front end, never one found on a search
    // path.
    const QString installed = generator_dir.isEmpty() ? program_dir : generator_dir;
    request.program = JoinPath(platform, installed, GeneratorProgramName(platform));
    request.arguments = arguments;
    request.working_dir = program_dir;
    request.style = WindowStyle::NormalFocus;
    request.shows_console = console_preview;
    request.report_exit = true;
    return request;
}

ProcessRequest ScriptRequest(Platform platform, const QString& program_dir, const QString& script,
                             WindowStyle style, bool shows_console) {
    ProcessRequest request;
    if (platform == Platform::Windows) {
        request.program = QStringLiteral("cmd.exe");
        request.arguments = {QStringLiteral("/c"), script};
    } else {
        request.program = QStringLiteral("/bin/sh");
        request.arguments = {JoinPath(platform, program_dir, script)};
    }
    request.working_dir = program_dir;
    request.style = style;
    request.shows_console = shows_console;
    return request;
}

ProcessRequest GameRequest(Platform platform, const QString& program_dir, const QString& game_dir,
                           const QString& map, PipelineFiles& files) {
    ProcessRequest request;
    request.arguments = GameArguments(map);
    request.style = WindowStyle::MinimisedFocus;
    if (platform == Platform::Windows) {
        request.program = WindowsGameProgram(game_dir);
        // The game is started from the front end's current folder, as it always was.
        request.working_dir = program_dir;
    } else {
        // The launcher script when the game has one, else the binary; the binary finds its
        // libraries only when started in its own folder.
        const QStringList candidates = PosixGamePrograms(game_dir);
        request.program = candidates.back();
        for (const QString& candidate : candidates) {
            if (files.Exists(candidate)) {
                request.program = candidate;
                break;
            }
        }
        request.working_dir = game_dir;
    }
    return request;
}

void ClickGenerate(PipelineState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    WindowChoices& choices = state.choices;
    choices.map_name = CleanMapName(choices.map_name);
    choices.seed_text = CleanSeedText(choices.seed_text);
    if (choices.seed_text.isEmpty()) choices.seed_random = true;

    // A generation that does not start leaves the map waiting for COMPILE where it was.
    const QString waiting = state.generated_map;
    state.generate_enabled = false;
    state.generated_map.clear();
    env.host.ShowState(state);
    // The generator reads its settings from the file: without them it would make a level the
    // window does not show.
    if (!env.host.SaveDoFile()) {
        state.generate_enabled = true;
        state.generated_map = waiting;
        env.host.ShowState(state);
        return;
    }

    const QStringList arguments =
        GeneratorArguments({choices.seed_random, choices.seed_text, choices.name_after_seed,
                            choices.map_name, choices.console_preview});

    // An old preview left in place would be taken for the new one; better not to start.
    const QString preview = InProgramDir(env, kMapPreviewFile);
    if (env.files.Exists(preview) && !env.files.Remove(preview)) {
        state.generate_enabled = true;
        state.generated_map = waiting;
        Report(state, env, QStringLiteral("Could not delete ") + preview + u'.');
        return;
    }

    state.preview_pending = true;
    state.generator_exit.reset();
    state.generate_started = env.files.LastModified(InProgramDir(env, kDoFileName));
    const ProcessRequest request = GeneratorRequest(env.platform, env.program_dir, arguments,
                                                    choices.console_preview, env.generator_dir);
    const StartOutcome outcome = env.launcher.Start(request);
    state.generator_exit_expected = outcome.started && outcome.exit_reported;
    if (!outcome.started) {
        // Nothing will write the preview: waiting for it would keep GENERATE disabled for good.
        state.preview_pending = false;
        state.generate_enabled = true;
        state.generated_map = waiting;
        Report(state, env, StartFailureText(request.program, outcome.error));
        return;
    }
    env.host.ShowState(state);
    ShowLogWhenUsed(env, outcome);
}

void GeneratorEnded(PipelineState& state, PipelineEnv& env, const GeneratorExit& exit) {
    if (!state.preview_pending || !state.generator_exit_expected) return;
    state.generator_exit = exit;
    CheckPreviewReady(state, env);
}

namespace {

// No level from this generation: nothing is offered for COMPILE, GENERATE works again, and
// the user reads why.
void GenerationFailed(PipelineState& state, PipelineEnv& env, const QString& text) {
    state.preview_pending = false;
    state.generator_exit_expected = false;
    state.generator_exit.reset();
    state.generated_map.clear();
    state.generate_enabled = true;
    Report(state, env, text);
}

// The map the preview names, complete and written by this generation (the generator writes
// it whole, after the preview, so an older one may still lie there).
bool MapWrittenWhole(const PipelineState& state, PipelineEnv& env, const QString& map) {
    if (!WrittenSince(env.files, map, state.generate_started)) return false;
    const std::optional<QByteArray> bytes = env.files.ReadStart(map, kMostMapBytes);
    return bytes && MapIsComplete(*bytes);
}

}  // namespace

void CheckPreviewReady(PipelineState& state, PipelineEnv& env) {
    // A generator whose end will be reported: nothing is taken while it runs.
    if (state.generator_exit_expected && !state.generator_exit) return;
    const bool ended = state.generator_exit.has_value();
    if (ended) {
        if (const std::optional<QString> failure = GeneratorFailureText(*state.generator_exit)) {
            GenerationFailed(state, env, *failure);
            return;
        }
    }
    // Without its end, the files alone tell: a later tick looks again until both are whole.
    const QString preview = InProgramDir(env, kMapPreviewFile);
    const std::optional<QByteArray> bytes =
        env.files.Exists(preview) ? env.files.ReadStart(preview, kPreviewStartBytes)
                                  : std::nullopt;
    const std::optional<QByteArray> line = bytes ? FirstCompleteLine(*bytes) : std::nullopt;
    if (!bytes || !PreviewIsComplete(*bytes) || !line) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(kMapPreviewFile));
        return;
    }
    const QString name = QString::fromLocal8Bit(*line);
    if (!MapWrittenWhole(state, env, InProgramDir(env, name))) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(name));
        return;
    }

    state.preview_pending = false;
    state.generator_exit_expected = false;
    state.generator_exit.reset();
    state.generated_map = name;
    if (state.choices.notepad_preview) RunThroughTempBat(state, env, kMapPreviewFile);
    state.generate_enabled = true;
    env.host.ShowState(state);
    env.host.PreviewArrived(preview);
}

void ClickCompile(PipelineState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    // Fewer than five characters leave no name once the extension is taken off: such a box
    // holds nothing to compile, like an empty one.
    const std::optional<QString> base = WithoutExtension(state.generated_map);
    if (!base) {
        Report(state, env, QStringLiteral("No map in queue, please GENERATE a map and try again."));
        return;
    }

    const QString generated = state.generated_map;
    const QString compiled_before = state.compiled_level;
    state.compile_enabled = false;
    state.compiled_level.clear();
    state.compiling_level = *base + QStringLiteral(".bsp");
    state.generated_map.clear();

    // A compile that cannot go ahead gives back the map waiting in each status box.
    auto give_back = [&](const QString& text) {
        state.generated_map = generated;
        state.compiled_level = compiled_before;
        state.compiling_level.clear();
        state.compile_enabled = true;
        Report(state, env, text);
    };

    CompileFolders folders{env.host.GameDir(), env.host.ToolsDir(), env.program_dir};
    folders.tools = ToolSetOf(env, folders.tools_dir);
    const QString compile_dir = CompileDir(env, folders);
    if (env.platform != Platform::Windows && !env.files.MakeFolder(compile_dir)) {
        give_back(FolderFailureText(compile_dir));
        return;
    }
    const QString light = JoinPath(env.platform, compile_dir, LightFileName(*base));
    if (!env.files.WriteWhole(light, FileBytes(LightFileText()))) {
        give_back(WriteFailureText(light));
        return;
    }
    state.compiling_map = generated;
    state.compile_built_bsp = JoinPath(env.platform, compile_dir, *base + QStringLiteral(".bsp"));
    state.compile_game_bsp = GameMapsBsp(env.platform, folders.game_dir, *base);
    state.compile_started = env.files.LastModified(light);

    const QString marker = InProgramDir(env, kBatchMarkerFile);
    bool created_marker = false;
    if (!env.files.Exists(marker)) {
        if (!env.files.WriteWhole(marker, QByteArray())) {
            give_back(WriteFailureText(marker));
            return;
        }
        created_marker = true;
    }
    // Only a marker of ours goes again; one left by an earlier compile is that compile's.
    auto drop_marker = [&] {
        if (created_marker) env.files.Remove(marker);
    };

    const QString script_name = CompileScriptName(env.platform);
    const QString script = InProgramDir(env, script_name);
    const QString script_text = env.platform == Platform::Windows
                                    ? CompileBatText(*base, folders)
                                    : CompileShText(*base, folders, compile_dir);
    if (!env.files.WriteWhole(script, FileBytes(script_text))) {
        drop_marker();
        give_back(WriteFailureText(script));
        return;
    }

    ProcessRequest request =
        ScriptRequest(env.platform, env.program_dir, script_name, WindowStyle::NormalFocus, true);
    if (env.platform == Platform::Posix) {
        // The shell announces each command before it runs it: the window reads from these lines
        // which tool is running. The batch's lines stay as they are; its output is its console's.
        request.arguments.prepend(QStringLiteral("-x"));
        request.log_output = true;
        state.compile_tools_prefix =
            QDir(env.program_dir).filePath(JoinPath(env.platform, folders.tools_dir, QString()));
    } else {
        state.compile_tools_prefix.clear();
    }
    const StartOutcome outcome = env.launcher.Start(request);
    if (!outcome.started) {
        drop_marker();
        give_back(StartFailureText(script_name, outcome.error));
        return;
    }
    state.compile_delay_ticks = kCompileDelayTicks;
    env.host.ShowState(state);
    ShowLogWhenUsed(env, outcome);
}

void CheckCompileDone(PipelineState& state, PipelineEnv& env) {
    if (env.files.Exists(InProgramDir(env, kBatchMarkerFile))) return;
    state.compile_watch = false;
    state.compile_enabled = true;
    const QString compiled = state.compiling_level;
    state.compiling_level.clear();
    if (CompileLeftItsLevel(state, env)) {
        state.compiled_level = compiled;
        env.host.ShowState(state);
        return;
    }
    // Nothing to play. The map goes back under GENERATE for another COMPILE, unless a newer
    // generation has taken that place (or is writing a map of the same name now).
    if (state.generated_map.isEmpty() && !state.preview_pending)
        state.generated_map = state.compiling_map;
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(state, env);
    Report(state, env,
           WithToolLines(CompileFailedText(state.compile_game_bsp),
                         tools ? FailedTool(*tools) : std::nullopt));
}

std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const PipelineState& state,
                                                         PipelineEnv& env) {
    if (env.platform == Platform::Windows || state.compile_tools_prefix.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> tail =
        env.files.ReadEnd(InProgramDir(env, kPipelineLogFile), kCompileOutputBytes);
    if (!tail) return std::nullopt;
    const std::optional<QByteArray> output =
        LastCompileOutput(*tail, InProgramDir(env, CompileScriptName(env.platform)));
    if (!output) return std::nullopt;
    return ToolsStarted(*output, state.compile_tools_prefix);
}

void ClickPlay(PipelineState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    const std::optional<QString> map = WithoutExtension(state.compiled_level);
    if (!map) {
        Report(state, env, QStringLiteral("No map in queue, please COMPILE a map and try again."));
        return;
    }

    const QString compiled = state.compiled_level;
    state.compiled_level.clear();
    state.play_enabled = false;
    const ProcessRequest request =
        GameRequest(env.platform, env.program_dir, env.host.GameDir(), *map, env.files);
    const StartOutcome outcome = env.launcher.Start(request);
    if (!outcome.started) {
        // The window stays, with the map still waiting to be played.
        state.compiled_level = compiled;
        state.play_enabled = true;
        Report(state, env, StartFailureText(request.program, outcome.error));
        return;
    }
    env.host.ShowState(state);
    env.host.CloseWindow();
}

void RunThroughTempBat(PipelineState& state, PipelineEnv& env, const QString& document) {
    const QString script_name = TempScriptName(env.platform);
    const QString script = InProgramDir(env, script_name);
    const QString text = env.platform == Platform::Windows
                             ? TempBatText(OpenDocumentCommand(document))
                             : TempShText(document);
    if (!env.files.WriteWhole(script, FileBytes(text))) {
        Report(state, env, WriteFailureText(script));
        return;
    }
    const StartOutcome outcome = env.launcher.Start(ScriptRequest(
        env.platform, env.program_dir, script_name, WindowStyle::MinimisedFocus, false));
    if (!outcome.started) Report(state, env, StartFailureText(script_name, outcome.error));
    env.host.ShowState(state);
    env.host.ProcessEvents();
    // Armed also after a failed start: the file written above goes again all the same.
    state.temp_script_ticks = kTempBatTicks;
}

void CleanUpTempBat(PipelineState& state, PipelineEnv& env) {
    --state.temp_script_ticks;
    // A file already gone is as good as deleted; one that cannot be deleted now is replaced
    // by the next RunThroughTempBat.
    if (state.temp_script_ticks == 0)
        env.files.Remove(InProgramDir(env, TempScriptName(env.platform)));
}

void TimerTick(PipelineState& state, PipelineEnv& env) {
    if (state.temp_script_ticks != 0) CleanUpTempBat(state, env);
    if (state.preview_pending) CheckPreviewReady(state, env);
    if (state.compile_delay_ticks > 0) {
        --state.compile_delay_ticks;
        if (state.compile_delay_ticks == 0) state.compile_watch = true;
    }
    if (state.compile_watch) CheckCompileDone(state, env);
}

}  // namespace qlix
