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
void Report(FrontEndState& state, PipelineEnv& env, const QString& text) {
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

void ClickGenerate(FrontEndState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    SettingsTexts& settings = state.settings;
    settings.map_name = ToFileString(CleanMapName(FromFileString(settings.map_name)));
    settings.seed_text = ToFileString(CleanSeedText(FromFileString(settings.seed_text)));
    if (settings.seed_text.empty()) settings.seed_specified = false;

    // A generation that does not start leaves the map waiting for COMPILE where it was.
    const QString waiting = state.pipeline.generated_map;
    state.pipeline.generate_enabled = false;
    state.pipeline.generated_map.clear();
    env.host.ShowState(state);
    // The generator reads its settings from the file: without them it would make a level the
    // window does not show.
    if (!env.host.SaveDoFile()) {
        state.pipeline.generate_enabled = true;
        state.pipeline.generated_map = waiting;
        env.host.ShowState(state);
        return;
    }

    const QStringList arguments = GeneratorArguments(settings);

    // An old preview left in place would be taken for the new one; better not to start.
    const QString preview = InProgramDir(env, kMapPreviewFile);
    if (env.files.Exists(preview) && !env.files.Remove(preview)) {
        state.pipeline.generate_enabled = true;
        state.pipeline.generated_map = waiting;
        Report(state, env, QStringLiteral("Could not delete ") + preview + u'.');
        return;
    }

    state.pipeline.preview_pending = true;
    state.pipeline.generator_exit.reset();
    state.pipeline.generate_started = env.files.LastModified(InProgramDir(env, kDoFileName));
    const ProcessRequest request = GeneratorRequest(env.platform, env.program_dir, arguments,
                                                    settings.console_preview, env.generator_dir);
    const StartOutcome outcome = env.launcher.Start(request);
    state.pipeline.generator_exit_expected = outcome.started && outcome.exit_reported;
    if (!outcome.started) {
        // Nothing will write the preview: waiting for it would keep GENERATE disabled for good.
        state.pipeline.preview_pending = false;
        state.pipeline.generate_enabled = true;
        state.pipeline.generated_map = waiting;
        Report(state, env, StartFailureText(request.program, outcome.error));
        return;
    }
    env.host.ShowState(state);
    ShowLogWhenUsed(env, outcome);
}

void GeneratorEnded(FrontEndState& state, PipelineEnv& env, const GeneratorExit& exit) {
    PipelineState& pipeline = state.pipeline;
    if (!pipeline.preview_pending || !pipeline.generator_exit_expected) return;
    pipeline.generator_exit = exit;
    CheckPreviewReady(state, env);
}

namespace {

// No level from this generation: nothing is offered for COMPILE, GENERATE works again, and
// the user reads why.
void GenerationFailed(FrontEndState& state, PipelineEnv& env, const QString& text) {
    PipelineState& pipeline = state.pipeline;
    pipeline.preview_pending = false;
    pipeline.generator_exit_expected = false;
    pipeline.generator_exit.reset();
    pipeline.generated_map.clear();
    pipeline.generate_enabled = true;
    Report(state, env, text);
}

// The map the preview names, complete and written by this generation (the generator writes
// it whole, after the preview, so an older one may still lie there).
bool MapWrittenWhole(const PipelineState& pipeline, PipelineEnv& env, const QString& map) {
    if (!WrittenSince(env.files, map, pipeline.generate_started)) return false;
    const std::optional<QByteArray> bytes = env.files.ReadStart(map, kMostMapBytes);
    return bytes && MapIsComplete(*bytes);
}

}  // namespace

void CheckPreviewReady(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    // A generator whose end will be reported: nothing is taken while it runs.
    if (pipeline.generator_exit_expected && !pipeline.generator_exit) return;
    const bool ended = pipeline.generator_exit.has_value();
    if (ended) {
        if (const std::optional<QString> failure = GeneratorFailureText(*pipeline.generator_exit)) {
            GenerationFailed(state, env, *failure);
            return;
        }
    }
    // Without its end, the files alone tell: a later tick looks again until both are whole.
    const QString preview = InProgramDir(env, kMapPreviewFile);
    const std::optional<QByteArray> bytes =
        env.files.Exists(preview) ? env.files.ReadStart(preview, kPreviewStartBytes) : std::nullopt;
    const std::optional<QByteArray> line = bytes ? FirstCompleteLine(*bytes) : std::nullopt;
    if (!bytes || !PreviewIsComplete(*bytes) || !line) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(kMapPreviewFile));
        return;
    }
    const QString name = QString::fromLocal8Bit(*line);
    if (!MapWrittenWhole(pipeline, env, InProgramDir(env, name))) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(name));
        return;
    }

    pipeline.preview_pending = false;
    pipeline.generator_exit_expected = false;
    pipeline.generator_exit.reset();
    pipeline.generated_map = name;
    if (state.settings.notepad_preview) RunThroughTempBat(state, env, kMapPreviewFile);
    pipeline.generate_enabled = true;
    env.host.ShowState(state);
    env.host.PreviewArrived(preview);
}

void ClickCompile(FrontEndState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    // Fewer than five characters leave no name once the extension is taken off: such a box
    // holds nothing to compile, like an empty one.
    const std::optional<QString> base = WithoutExtension(state.pipeline.generated_map);
    if (!base) {
        Report(state, env, QStringLiteral("No map in queue, please GENERATE a map and try again."));
        return;
    }

    const QString generated = state.pipeline.generated_map;
    const QString compiled_before = state.pipeline.compiled_level;
    state.pipeline.compile_enabled = false;
    state.pipeline.compiled_level.clear();
    state.pipeline.compiling_level = *base + QStringLiteral(".bsp");
    state.pipeline.generated_map.clear();

    // A compile that cannot go ahead gives back the map waiting in each status box.
    auto give_back = [&](const QString& text) {
        state.pipeline.generated_map = generated;
        state.pipeline.compiled_level = compiled_before;
        state.pipeline.compiling_level.clear();
        state.pipeline.compile_enabled = true;
        Report(state, env, text);
    };

    CompileFolders folders{state.folders, env.program_dir};
    folders.tools = ToolSetOf(env, folders.tools_dir);
    const QString compile_dir = CompileDir(env, folders);
    if (env.platform != Platform::Windows && !env.files.MakeFolder(compile_dir)) {
        give_back(FolderFailureText(compile_dir));
        return;
    }
    // The map names the game's textures in the game folder as it was at GENERATE; the tools
    // must find them in the one chosen since.
    const QString map_path = InProgramDir(env, generated);
    if (const std::optional<QByteArray> map = env.files.ReadStart(map_path, kMostMapBytes)) {
        const std::string wad =
            WadLine(ToFileNameBytes(folders.game_dir).toStdString(), env.platform);
        if (const std::optional<QByteArray> updated =
                MapWithWad(*map, QByteArray::fromStdString(wad))) {
            if (!env.files.WriteWhole(map_path, *updated)) {
                give_back(WriteFailureText(map_path));
                return;
            }
        }
    }
    const QString light = JoinPath(env.platform, compile_dir, LightFileName(*base));
    if (!env.files.WriteWhole(light, FileBytes(LightFileText()))) {
        give_back(WriteFailureText(light));
        return;
    }
    state.pipeline.compiling_map = generated;
    state.pipeline.compile_built_bsp =
        JoinPath(env.platform, compile_dir, *base + QStringLiteral(".bsp"));
    state.pipeline.compile_game_bsp = GameMapsBsp(env.platform, folders.game_dir, *base);
    state.pipeline.compile_started = env.files.LastModified(light);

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
        state.pipeline.compile_tools_prefix =
            QDir(env.program_dir).filePath(JoinPath(env.platform, folders.tools_dir, QString()));
    } else {
        state.pipeline.compile_tools_prefix.clear();
    }
    const StartOutcome outcome = env.launcher.Start(request);
    if (!outcome.started) {
        drop_marker();
        give_back(StartFailureText(script_name, outcome.error));
        return;
    }
    state.pipeline.compile_delay_ticks = kCompileDelayTicks;
    env.host.ShowState(state);
    ShowLogWhenUsed(env, outcome);
}

void CheckCompileDone(FrontEndState& state, PipelineEnv& env) {
    if (env.files.Exists(InProgramDir(env, kBatchMarkerFile))) return;
    state.pipeline.compile_watch = false;
    state.pipeline.compile_enabled = true;
    const QString compiled = state.pipeline.compiling_level;
    state.pipeline.compiling_level.clear();
    if (CompileLeftItsLevel(state.pipeline, env)) {
        state.pipeline.compiled_level = compiled;
        env.host.ShowState(state);
        return;
    }
    // Nothing to play. The map goes back under GENERATE for another COMPILE, unless a newer
    // generation has taken that place (or is writing a map of the same name now).
    if (state.pipeline.generated_map.isEmpty() && !state.pipeline.preview_pending)
        state.pipeline.generated_map = state.pipeline.compiling_map;
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(state.pipeline, env);
    Report(state, env,
           WithToolLines(CompileFailedText(state.pipeline.compile_game_bsp),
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

void ClickPlay(FrontEndState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    const std::optional<QString> map = WithoutExtension(state.pipeline.compiled_level);
    if (!map) {
        Report(state, env, QStringLiteral("No map in queue, please COMPILE a map and try again."));
        return;
    }

    const QString compiled = state.pipeline.compiled_level;
    state.pipeline.compiled_level.clear();
    state.pipeline.play_enabled = false;
    const ProcessRequest request =
        GameRequest(env.platform, env.program_dir, state.folders.game_dir, *map, env.files);
    const StartOutcome outcome = env.launcher.Start(request);
    if (!outcome.started) {
        // The window stays, with the map still waiting to be played.
        state.pipeline.compiled_level = compiled;
        state.pipeline.play_enabled = true;
        Report(state, env, StartFailureText(request.program, outcome.error));
        return;
    }
    env.host.ShowState(state);
    env.host.CloseWindow();
}

void RunThroughTempBat(FrontEndState& state, PipelineEnv& env, const QString& document) {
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
    state.pipeline.temp_script_ticks = kTempBatTicks;
}

void CleanUpTempBat(FrontEndState& state, PipelineEnv& env) {
    --state.pipeline.temp_script_ticks;
    // A file already gone is as good as deleted; one that cannot be deleted now is replaced
    // by the next RunThroughTempBat.
    if (state.pipeline.temp_script_ticks == 0)
        env.files.Remove(InProgramDir(env, TempScriptName(env.platform)));
}

void TimerTick(FrontEndState& state, PipelineEnv& env) {
    if (state.pipeline.temp_script_ticks != 0) CleanUpTempBat(state, env);
    if (state.pipeline.preview_pending) CheckPreviewReady(state, env);
    if (state.pipeline.compile_delay_ticks > 0) {
        --state.pipeline.compile_delay_ticks;
        if (state.pipeline.compile_delay_ticks == 0) state.pipeline.compile_watch = true;
    }
    if (state.pipeline.compile_watch) CheckCompileDone(state, env);
}

}  // namespace qlix
