// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/pipeline.h"

#include <QDir>
#include <algorithm>

#include "frontend/core/text_files.h"
#include "frontend/pipeline/compile_outcome.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/level_keeping.h"
#include "frontend/pipeline/new_level_chain.h"
#include "frontend/pipeline/remembered_levels.h"

namespace qlix {
namespace {

// The map name the generator writes first is short; this is ample for it and bounds what a
// stray file can make us read.
constexpr qint64 kPreviewStartBytes = 64 * 1024;
// A preview is its name, its seed and 64 lines of 64 cells.
constexpr qint64 kWholePreviewBytes = 1024 * 1024;
const QString kDoFileName = QStringLiteral("dofile.txt");

}  // namespace

// Folder names in the scripts keep the bytes they were read with (config.txt's).
QByteArray FileBytes(const QString& text) { return ToFileNameBytes(text); }

QString InFilesDir(const PipelineEnv& env, const QString& name) {
    return JoinPath(env.platform, env.files_dir, name);
}

QString StartFailureText(const QString& what, const QString& error) {
    QString text = QStringLiteral("Could not start ") + what + u'.';
    if (!error.isEmpty()) text += u'\n' + error;
    return text;
}

// "Could not write C:\zhlt\quellix.rad: Access is denied." in the system's words.
QString WriteFailureText(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Could not write ") + path;
    if (reason.isEmpty()) return text + u'.';
    text += QStringLiteral(": ") + reason;
    if (!reason.endsWith(u'.')) text += u'.';
    return text;
}

QString FolderFailureText(const QString& path) {
    return QStringLiteral("Could not create the folder ") + path + u'.';
}

void Report(FrontEndState& state, PipelineEnv& env, const QString& text) {
    env.host.ShowState(state);
    env.host.ShowMessage(text);
}

void ShowLogWhenUsed(PipelineEnv& env, const StartOutcome& outcome) {
    if (!outcome.log_path.isEmpty()) env.host.ShowLog(outcome.log_path);
}

std::optional<QByteArray> ScriptBytes(Platform platform, const QString& text) {
    if (platform == Platform::Windows) return BatchFileBytes(text);
    return FileBytes(text);
}

QString UnwritableInBatchText(const QString& script_name) {
    return QStringLiteral("Could not write ") + script_name +
           QStringLiteral(
               ": a folder's name holds a letter the command interpreter cannot read "
               "in a batch file. Move the game, the compile tools or Quellix to a "
               "folder without it.");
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

    // The old preview stays with its map until the generator puts a new pair in their place:
    // a generation that fails keeps the level before it whole. What is older than the
    // settings written above is not taken for the new level.
    state.pipeline.preview_pending = true;
    state.pipeline.generating_settings = settings;
    state.pipeline.generator_exit.reset();
    state.pipeline.generate_started = env.files.LastModified(InFilesDir(env, kDoFileName));
    const ProcessRequest request = GeneratorRequest(env.platform, env.files_dir, arguments,
                                                    settings.console_preview, env.install_dir);
    const StartOutcome outcome = env.launcher.Start(request);
    state.pipeline.generator_exit_expected = outcome.started && outcome.exit_reported;
    if (state.pipeline.chain) state.pipeline.chain->generator_pid = outcome.pid;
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
        OpenDocument(state, env, kMapPreviewFile);
        return;
    }
    const std::optional<QByteArray> preview =
        env.files.ReadStart(InFilesDir(env, kMapPreviewFile), kWholePreviewBytes);
    const QString readable = InFilesDir(env, kReadablePreviewFile);
    if (!preview) {
        Report(state, env, WriteFailureText(readable, QString()));
        return;
    }
    if (const std::optional<QString> why =
            env.files.WriteWhole(readable, ReadablePreview(*preview))) {
        Report(state, env, WriteFailureText(readable, *why));
        return;
    }
    OpenDocument(state, env, kReadablePreviewFile);
}

void GeneratorEnded(FrontEndState& state, PipelineEnv& env, const GeneratorExit& exit) {
    PipelineState& pipeline = state.pipeline;
    if (!pipeline.preview_pending || !pipeline.generator_exit_expected) return;
    pipeline.generator_exit = exit;
    CheckPreviewReady(state, env);
    AdvanceChain(state, env);
}

namespace {

// No level from this generation: GENERATE works again, and the user reads why. The level
// before it is offered again when it is still there whole, with its own preview.
void GenerationFailed(FrontEndState& state, PipelineEnv& env,
                      const std::function<QString(const QString& kept_map)>& text) {
    PipelineState& pipeline = state.pipeline;
    pipeline.preview_pending = false;
    pipeline.generator_exit_expected = false;
    pipeline.generator_exit.reset();
    // A pair this generation wrote before it was stopped is not the level before it.
    QString kept = FindGeneratedMap(env.platform, env.files_dir, env.files);
    if (!kept.isEmpty() &&
        WrittenSince(env.files, InFilesDir(env, kept), pipeline.generate_started)) {
        kept.clear();
    }
    pipeline.generated_map = kept;
    pipeline.generate_enabled = true;
    Report(state, env, text(pipeline.generated_map));
}

}  // namespace

void CheckPreviewReady(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    // A generator whose end will be reported: nothing is taken while it runs.
    if (pipeline.generator_exit_expected && !pipeline.generator_exit) return;
    const bool ended = pipeline.generator_exit.has_value();
    if (ended) {
        const GeneratorExit exit = *pipeline.generator_exit;
        if (GeneratorFailureText(exit, QString(), env.platform)) {
            GenerationFailed(state, env, [&](const QString& kept) {
                return *GeneratorFailureText(exit, kept, env.platform);
            });
            return;
        }
    }
    // Without its end, the files alone tell: a later tick looks again until both are whole,
    // written by this generation and of one run.
    const auto failed = [&](const QString& problem) {
        if (!ended) return;
        GenerationFailed(state, env,
                         [&](const QString& kept) { return IncompleteLevelText(problem, kept); });
    };
    const QString preview = InFilesDir(env, kMapPreviewFile);
    const std::optional<QByteArray> bytes =
        WrittenSince(env.files, preview, pipeline.generate_started)
            ? env.files.ReadStart(preview, kPreviewStartBytes)
            : std::nullopt;
    const std::optional<QByteArray> line = bytes ? FirstCompleteLine(*bytes) : std::nullopt;
    if (!bytes || !PreviewIsComplete(*bytes) || !line) {
        failed(kMapPreviewFile + QStringLiteral(" is not complete"));
        return;
    }
    const QString name = QString::fromLocal8Bit(*line);
    const QString map = InFilesDir(env, name);
    const std::optional<QByteArray> map_bytes =
        WrittenSince(env.files, map, pipeline.generate_started)
            ? env.files.ReadStart(map, kMostMapBytes)
            : std::nullopt;
    if (!map_bytes || !MapIsComplete(*map_bytes)) {
        failed(name + QStringLiteral(" is not complete"));
        return;
    }
    if (!PreviewShowsMap(*bytes, *map_bytes)) {
        failed(kMapPreviewFile + QStringLiteral(" is not the picture of ") + name);
        return;
    }

    pipeline.preview_pending = false;
    pipeline.generator_exit_expected = false;
    pipeline.generator_exit.reset();
    pipeline.generated_map = name;
    pipeline.generated_code = GeneratedLevelCode(pipeline.generating_settings, *bytes);
    // Play a New Level shows the preview in the level picture only: no editor opens while the
    // game starts.
    if (state.settings.notepad_preview && !pipeline.chain) OpenPreviewDocument(state, env);
    pipeline.generate_enabled = true;
    env.host.ShowState(state);
    env.host.PreviewArrived(preview);
}

bool LevelOfferable(const FrontEndState& state, PipelineEnv& env, const QString& name) {
    const std::optional<QString> base = WithoutExtension(name);
    if (!base) return false;
    const QString bsp = GameMapsBsp(env.platform, state.folders.game_dir, *base);
    return LevelInFile(bsp, env.files) == LevelVerdict::Complete;
}

void CheckOfferedLevel(FrontEndState& state, PipelineEnv& env) {
    QString& offered = state.pipeline.compiled_level;
    if (!offered.isEmpty() && !LevelOfferable(state, env, offered)) offered.clear();
}

void ClickPlay(FrontEndState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;

    if (state.pipeline.compiled_level.isEmpty() && CompileRunning(state.pipeline)) {
        Report(state, env, CompileRunningForPlayText(CompilingLevel(state.pipeline)));
        return;
    }
    const std::optional<QString> map = WithoutExtension(state.pipeline.compiled_level);
    if (!map) {
        Report(state, env, QStringLiteral("No map in queue, please COMPILE a map and try again."));
        return;
    }
    // The game folder may have changed since, or the level gone or been cut in the game.
    if (!LevelOfferable(state, env, state.pipeline.compiled_level)) {
        const QString bsp = GameMapsBsp(env.platform, state.folders.game_dir, *map);
        state.pipeline.compiled_level.clear();
        Report(state, env, LevelNotInGameText(bsp));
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

void OpenDocument(FrontEndState& state, PipelineEnv& env, const QString& document) {
    const QString script_name = TempScriptName(env.platform);
    const QString script = InFilesDir(env, script_name);
    // Without the desktop's opener the script would fail unseen; the user is told instead, and
    // no script is left behind.
    if (env.platform == Platform::Posix && !env.launcher.ProgramFound(kDocumentOpener)) {
        env.files.Remove(script);
        Report(state, env, NoDocumentOpenerText(InFilesDir(env, document)));
        return;
    }
    const QString text = env.platform == Platform::Windows
                             ? TempBatText(OpenDocumentCommand(document))
                             : TempShText(document);
    const std::optional<QByteArray> bytes = ScriptBytes(env.platform, text);
    if (!bytes) {
        Report(state, env, UnwritableInBatchText(script_name));
        return;
    }
    if (const std::optional<QString> why = env.files.WriteWhole(script, *bytes)) {
        Report(state, env, WriteFailureText(script, *why));
        return;
    }
    const StartOutcome outcome = env.launcher.Start(ScriptRequest(
        env.platform, env.files_dir, script_name, WindowStyle::MinimisedFocus, false));
    if (!outcome.started) Report(state, env, StartFailureText(script_name, outcome.error));
    env.host.ShowState(state);
    env.host.ProcessEvents();
    // Armed also after a failed start: the file written above goes again all the same.
    state.pipeline.temp_script_ticks = kTempScriptTicks;
}

void CleanUpTempScript(FrontEndState& state, PipelineEnv& env) {
    --state.pipeline.temp_script_ticks;
    // A file already gone is as good as deleted; one that cannot be deleted now is replaced
    // by the next OpenDocument.
    if (state.pipeline.temp_script_ticks == 0)
        env.files.Remove(InFilesDir(env, TempScriptName(env.platform)));
}

void TimerTick(FrontEndState& state, PipelineEnv& env) {
    if (state.pipeline.temp_script_ticks != 0) CleanUpTempScript(state, env);
    if (state.pipeline.preview_pending) CheckPreviewReady(state, env);
    CheckOfferedLevel(state, env);
    if (CompileRunning(state.pipeline)) {
        // The compile's end is looked for from the tick that ends its delay on.
        std::int16_t& delay = state.pipeline.compile->progress.delay_ticks;
        if (delay > 0) --delay;
        if (delay == 0) CheckCompileDone(state, env);
    }
    AdvanceChain(state, env);
}

}  // namespace qlix
