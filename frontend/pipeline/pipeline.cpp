// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/pipeline.h"

#include <QDir>
#include <algorithm>

#include "frontend/core/text_files.h"
#include "frontend/pipeline/compile_outcome.h"

namespace qlix {
namespace {

// The map name the generator writes first is short; this is ample for it and bounds what a
// stray file can make us read.
constexpr qint64 kPreviewStartBytes = 64 * 1024;
// A preview is its name, its seed and 64 lines of 64 cells.
constexpr qint64 kWholePreviewBytes = 1024 * 1024;
// A level is well under a few megabytes; this bounds what a stray file can make us read.
constexpr qint64 kMostMapBytes = 64 * 1024 * 1024;
const QString kDoFileName = QStringLiteral("dofile.txt");
// The compile's output in the log: the four tools of one map print far less than this.
constexpr qint64 kCompileOutputBytes = 512 * 1024;
// The whole output of one compile: the tools' counters make it a megabyte or two; this bounds
// what a stray log can make us read.
constexpr qint64 kMostCompileOutputBytes = 32 * 1024 * 1024;

QString InFilesDir(const PipelineEnv& env, const QString& name) {
    return JoinPath(env.platform, env.files_dir, name);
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
    return env.platform == Platform::Windows ? folders.tools_dir : CompileWorkDir(env.files_dir);
}

// The tool set the tools folder holds, found as EnsureFolders finds it; the classic names when it
// holds none (the script then fails as the batch always did on missing tools).
ToolSet ToolSetOf(PipelineEnv& env, const QString& tools_dir) {
    const bool windows = env.platform == Platform::Windows;
    // compile.sh counts a folder typed without its leading / from the program folder.
    const QString folder = windows ? tools_dir : QDir(env.files_dir).filePath(tools_dir);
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

// The tools' names as the scripts call them.
std::array<QString, kCompileToolCount> ToolNames(const ToolSet& tools) {
    return {QString::fromLatin1(tools.csg), QString::fromLatin1(tools.bsp),
            QString::fromLatin1(tools.vis), QString::fromLatin1(tools.rad)};
}

// The level the compile may have replaced goes back: the copy kept at COMPILE, or, when the
// game had none, nothing at all instead of a level that is not complete.
void PutBackEarlierLevel(PipelineState& state, PipelineEnv& env) {
    if (!state.compile_backup.isEmpty()) {
        if (env.files.Copy(state.compile_backup, state.compile_game_bsp)) {
            env.files.Remove(state.compile_backup);
        }
        state.compile_backup.clear();
        return;
    }
    if (WrittenSince(env.files, state.compile_game_bsp, state.compile_started)) {
        env.files.Remove(state.compile_game_bsp);
    }
}

// The map goes back under GENERATE for another COMPILE, unless a newer generation has taken
// that place (or is writing a map of the same name now).
void GiveBackCompiledMap(PipelineState& state) {
    if (state.generated_map.isEmpty() && !state.preview_pending) {
        state.generated_map = state.compiling_map;
    }
}

// A compile that made no level left the game the level it had: PLAY! offers it again.
void GiveBackPreviousLevel(PipelineState& state) {
    if (state.compiled_level.isEmpty()) state.compiled_level = state.compile_previous_level;
    state.compile_previous_level.clear();
}

void EndCompile(PipelineState& state) {
    state.compile_watch = false;
    state.compile_delay_ticks = 0;
    state.compile_enabled = true;
    state.compiling_level.clear();
    state.compile_pid = 0;
}

// The scripts' bytes: a batch in the console's code page, which the command interpreter reads
// it in; nothing when a folder's name has no form there.
std::optional<QByteArray> ScriptBytes(const PipelineEnv& env, const QString& text) {
    if (env.platform == Platform::Windows) return BatchFileBytes(text);
    return FileBytes(text);
}

QString UnwritableInBatchText(const QString& script_name) {
    return QStringLiteral("Could not write ") + script_name +
           QStringLiteral(
               ": a folder's name holds a letter the command interpreter cannot read "
               "in a batch file. Move the game, the compile tools or Quellix to a "
               "folder without it.");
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

ProcessRequest GeneratorRequest(Platform platform, const QString& files_dir,
                                const QStringList& arguments, bool console_preview,
                                const QString& install_dir) {
    ProcessRequest request;
    // The full path: the generator installed with the front end, never one found on a search
    // path.
    const QString installed = install_dir.isEmpty() ? files_dir : install_dir;
    request.program = JoinPath(platform, installed, GeneratorProgramName(platform));
    request.arguments = arguments;
    request.working_dir = files_dir;
    request.style = WindowStyle::NormalFocus;
    request.shows_console = console_preview;
    request.report_exit = true;
    return request;
}

ProcessRequest ScriptRequest(Platform platform, const QString& files_dir, const QString& script,
                             WindowStyle style, bool shows_console) {
    ProcessRequest request;
    if (platform == Platform::Windows) {
        request.program = QStringLiteral("cmd.exe");
        request.arguments = {QStringLiteral("/c"), script};
    } else {
        request.program = QStringLiteral("/bin/sh");
        request.arguments = {JoinPath(platform, files_dir, script)};
    }
    request.working_dir = files_dir;
    request.style = style;
    request.shows_console = shows_console;
    return request;
}

ProcessRequest GameRequest(Platform platform, const QString& files_dir, const QString& game_dir,
                           const QString& map, PipelineFiles& files) {
    ProcessRequest request;
    request.arguments = GameArguments(map);
    request.style = WindowStyle::MinimisedFocus;
    if (platform == Platform::Windows) {
        request.program = WindowsGameProgram(game_dir);
        // The game is started from the front end's current folder, as it always was.
        request.working_dir = files_dir;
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
    const QString preview = InFilesDir(env, kMapPreviewFile);
    if (env.files.Exists(preview) && !env.files.Remove(preview)) {
        state.pipeline.generate_enabled = true;
        state.pipeline.generated_map = waiting;
        Report(state, env, QStringLiteral("Could not delete ") + preview + u'.');
        return;
    }

    state.pipeline.preview_pending = true;
    state.pipeline.generator_exit.reset();
    state.pipeline.generate_started = env.files.LastModified(InFilesDir(env, kDoFileName));
    const ProcessRequest request = GeneratorRequest(env.platform, env.files_dir, arguments,
                                                    settings.console_preview, env.install_dir);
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

// The preview for the document opener: on Windows the file itself (Notepad reads its code
// page); elsewhere a UTF-8 copy, since a desktop's text viewer would show the picture's bytes
// as garbage.
void OpenPreviewDocument(FrontEndState& state, PipelineEnv& env) {
    if (env.platform == Platform::Windows) {
        RunThroughTempBat(state, env, kMapPreviewFile);
        return;
    }
    const std::optional<QByteArray> preview =
        env.files.ReadStart(InFilesDir(env, kMapPreviewFile), kWholePreviewBytes);
    const QString readable = InFilesDir(env, kReadablePreviewFile);
    if (!preview || !env.files.WriteWhole(readable, ReadablePreview(*preview))) {
        Report(state, env, WriteFailureText(readable));
        return;
    }
    RunThroughTempBat(state, env, kReadablePreviewFile);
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
    const QString preview = InFilesDir(env, kMapPreviewFile);
    const std::optional<QByteArray> bytes =
        env.files.Exists(preview) ? env.files.ReadStart(preview, kPreviewStartBytes) : std::nullopt;
    const std::optional<QByteArray> line = bytes ? FirstCompleteLine(*bytes) : std::nullopt;
    if (!bytes || !PreviewIsComplete(*bytes) || !line) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(kMapPreviewFile));
        return;
    }
    const QString name = QString::fromLocal8Bit(*line);
    if (!MapWrittenWhole(pipeline, env, InFilesDir(env, name))) {
        if (ended) GenerationFailed(state, env, IncompleteLevelText(name));
        return;
    }

    pipeline.preview_pending = false;
    pipeline.generator_exit_expected = false;
    pipeline.generator_exit.reset();
    pipeline.generated_map = name;
    if (state.settings.notepad_preview) OpenPreviewDocument(state, env);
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

    CompileFolders folders{state.folders, env.files_dir};
    folders.tools = ToolSetOf(env, folders.tools_dir);
    const QString compile_dir = CompileDir(env, folders);
    if (env.platform != Platform::Windows && !env.files.MakeFolder(compile_dir)) {
        give_back(FolderFailureText(compile_dir));
        return;
    }
    // The map names the game's textures in the game folder as it was at GENERATE; the tools
    // must find them in the one chosen since.
    const QString map_path = InFilesDir(env, generated);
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
    PipelineState& compile = state.pipeline;
    compile.compile_failed_tool_file = env.platform == Platform::Windows
                                           ? QString()
                                           : JoinPath(env.platform, compile_dir, kFailedToolFile);
    compile.compile_error_file =
        JoinPath(env.platform, compile_dir, *base + QStringLiteral(".err"));
    compile.compile_tools_log = JoinPath(env.platform, compile_dir, *base + QStringLiteral(".log"));
    compile.compile_tool_names = ToolNames(folders.tools);
    compile.compile_stopped = false;
    compile.compile_ended_early = false;
    compile.compile_failed = false;
    compile.compile_failed_tool.clear();
    compile.compile_previous_level = compiled_before;

    // The batch copies whatever the tools made over the level in the game: a copy of that level
    // goes back if the new one is not complete.
    compile.compile_backup.clear();
    if (env.files.Exists(compile.compile_game_bsp)) {
        const QString backup = InFilesDir(env, kPreviousLevelFile);
        if (!env.files.Copy(compile.compile_game_bsp, backup)) {
            give_back(QStringLiteral("Could not keep a copy of ") + compile.compile_game_bsp +
                      QStringLiteral(" in ") + backup +
                      QStringLiteral(", so the compile did not start."));
            return;
        }
        compile.compile_backup = backup;
    }

    const QString marker = InFilesDir(env, kBatchMarkerFile);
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
    const QString script = InFilesDir(env, script_name);
    const CompileProfile profile = state.compile_profile;
    const QString script_text = env.platform == Platform::Windows
                                    ? CompileBatText(*base, folders, profile)
                                    : CompileShText(*base, folders, compile_dir, profile);
    const std::optional<QByteArray> script_bytes = ScriptBytes(env, script_text);
    // Without its compile the earlier level's copy would be left in the program folder.
    auto drop_backup = [&] {
        if (!compile.compile_backup.isEmpty()) env.files.Remove(compile.compile_backup);
        compile.compile_backup.clear();
    };
    if (!script_bytes) {
        drop_marker();
        drop_backup();
        give_back(UnwritableInBatchText(script_name));
        return;
    }
    if (!env.files.WriteWhole(script, *script_bytes)) {
        drop_marker();
        drop_backup();
        give_back(WriteFailureText(script));
        return;
    }

    ProcessRequest request =
        ScriptRequest(env.platform, env.files_dir, script_name, WindowStyle::NormalFocus, true);
    // In a process group (Linux) or job (Windows) of its own, so that Cancel can end every tool
    // it started.
    request.stoppable = true;
    if (env.platform == Platform::Posix) {
        // The shell announces each command before it runs it: the window reads from these lines
        // which tool is running. Being stoppable, its output goes to the log the window shows
        // (a terminal emulator would put the tools out of Cancel's reach). The batch's lines
        // stay as they are; its output is its console's.
        request.arguments.prepend(QStringLiteral("-x"));
        request.log_output = true;
        compile.compile_tools_prefix =
            QDir(env.files_dir).filePath(JoinPath(env.platform, folders.tools_dir, QString()));
    } else {
        compile.compile_tools_prefix.clear();
    }
    compile.compile_log_start = env.files.Size(InFilesDir(env, kPipelineLogFile)).value_or(0);
    const StartOutcome outcome = env.launcher.Start(request);
    if (!outcome.started) {
        drop_marker();
        drop_backup();
        give_back(StartFailureText(script_name, outcome.error));
        return;
    }
    compile.compile_pid = outcome.pid;
    state.pipeline.compile_delay_ticks = kCompileDelayTicks;
    env.host.ShowState(state);
    ShowLogWhenUsed(env, outcome);
}

bool CompileHasEnded(PipelineState& state, PipelineEnv& env) {
    const QString marker = InFilesDir(env, kBatchMarkerFile);
    if (!env.files.Exists(marker)) return true;
    // A batch whose window was closed, or that stopped before its last line, leaves the marker.
    if (state.compile_pid == 0 || !env.launcher.HasEnded(state.compile_pid)) return false;
    env.files.Remove(marker);
    state.compile_ended_early = true;
    return true;
}

void CheckCompileDone(FrontEndState& state, PipelineEnv& env) {
    PipelineState& compile = state.pipeline;
    if (!CompileHasEnded(compile, env)) return;
    const QString compiled = compile.compiling_level;
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(compile, env);
    EndCompile(compile);

    CompileRecord record;
    record.built_bsp = compile.compile_built_bsp;
    record.game_bsp = compile.compile_game_bsp;
    record.backup = compile.compile_backup;
    record.started = compile.compile_started;
    record.failed_tool_file = compile.compile_failed_tool_file;
    record.error_file = compile.compile_error_file;
    record.tool_names = compile.compile_tool_names;
    const CompileJudgement judgement = JudgeCompile(record, env.files, tools);
    GiveBackCompiledMap(compile);
    if (judgement.complete) {
        if (!compile.compile_backup.isEmpty()) env.files.Remove(compile.compile_backup);
        compile.compile_backup.clear();
        compile.compile_previous_level.clear();
        compile.compiled_level = compiled;
        env.host.ShowState(state);
        return;
    }
    // Nothing to play: the game keeps the level it had.
    const bool had_level = !compile.compile_backup.isEmpty();
    PutBackEarlierLevel(compile, env);
    GiveBackPreviousLevel(compile);
    compile.compile_failed = true;
    compile.compile_failed_tool = judgement.failed_tool;
    QString message = judgement.message;
    if (compile.compile_ended_early) {
        message = QStringLiteral(
                      "The compile ended before its last step (was its window "
                      "closed?).\n\n") +
                  message;
    }
    if (had_level) {
        message += QStringLiteral("\n\n") + EarlierLevelKeptText(compile.compile_game_bsp);
    }
    env.host.ShowState(state);
    env.host.ShowFailure(message, judgement.details);
}

void StopCompile(FrontEndState& state, PipelineEnv& env) {
    PipelineState& compile = state.pipeline;
    if (compile.compile_delay_ticks <= 0 && !compile.compile_watch) return;
    if (compile.compile_pid != 0) env.launcher.StopProcessTree(compile.compile_pid);
    env.files.Remove(InFilesDir(env, kBatchMarkerFile));
    EndCompile(compile);
    PutBackEarlierLevel(compile, env);
    GiveBackCompiledMap(compile);
    GiveBackPreviousLevel(compile);
    compile.compile_stopped = true;
    env.host.ShowState(state);
}

std::optional<std::vector<ToolOutput>> CompileToolsKnown(const PipelineState& state,
                                                         PipelineEnv& env) {
    if (env.platform != Platform::Windows) return CompileToolsSoFar(state, env);
    if (state.compile_tools_log.isEmpty() ||
        !WrittenSince(env.files, state.compile_tools_log, state.compile_started)) {
        return std::vector<ToolOutput>{};
    }
    const std::optional<QByteArray> log =
        env.files.ReadEnd(state.compile_tools_log, kCompileOutputBytes);
    if (!log) return std::nullopt;
    return ToolsBegunInToolsLog(*log, state.compile_tool_names);
}

std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const PipelineState& state,
                                                         PipelineEnv& env) {
    if (env.platform == Platform::Windows || state.compile_tools_prefix.isEmpty()) {
        return std::nullopt;
    }
    // From where the log stood when the compile started, so that a compile's output longer than
    // any tail is read whole; a log started afresh since is read from its start.
    const QString log = InFilesDir(env, kPipelineLogFile);
    const qint64 size = env.files.Size(log).value_or(0);
    const qint64 from = state.compile_log_start <= size ? state.compile_log_start : 0;
    const qint64 wanted = std::max(size - from, kCompileOutputBytes);
    const std::optional<QByteArray> tail =
        env.files.ReadEnd(log, std::min(wanted, kMostCompileOutputBytes));
    if (!tail) return std::nullopt;
    const std::optional<QByteArray> output =
        LastCompileOutput(*tail, InFilesDir(env, CompileScriptName(env.platform)));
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
        GameRequest(env.platform, env.files_dir, state.folders.game_dir, *map, env.files);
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
    const QString script = InFilesDir(env, script_name);
    const QString text = env.platform == Platform::Windows
                             ? TempBatText(OpenDocumentCommand(document))
                             : TempShText(document);
    const std::optional<QByteArray> bytes = ScriptBytes(env, text);
    if (!bytes) {
        Report(state, env, UnwritableInBatchText(script_name));
        return;
    }
    if (!env.files.WriteWhole(script, *bytes)) {
        Report(state, env, WriteFailureText(script));
        return;
    }
    const StartOutcome outcome = env.launcher.Start(ScriptRequest(
        env.platform, env.files_dir, script_name, WindowStyle::MinimisedFocus, false));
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
        env.files.Remove(InFilesDir(env, TempScriptName(env.platform)));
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
