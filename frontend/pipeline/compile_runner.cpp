// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_runner.h"

#include <QDir>
#include <algorithm>

#include "frontend/core/text_files.h"
#include "frontend/pipeline/compile_folder.h"
#include "frontend/pipeline/compile_timing.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/level_keeping.h"
#include "frontend/pipeline/running_compile.h"

namespace qlix {
namespace {

// The compile's output in the log: the four tools of one map print far less than this.
constexpr qint64 kCompileOutputBytes = 512 * 1024;
// The whole output of one compile: the tools' counters make it a megabyte or two; this bounds
// what a stray log can make us read.
constexpr qint64 kMostCompileOutputBytes = 32 * 1024 * 1024;

void ReportStep(PipelineEnv& env, std::size_t step, StepEvent event,
                std::optional<double> fraction = std::nullopt) {
    env.host.CompileStepChanged({step, event, fraction});
}

// The compile has come to the step `target`: the one under way ends, those between it and the
// target (done by the script unseen) start and end, and the target starts.
void MoveToStep(CompileProgress& progress, PipelineEnv& env, std::size_t target) {
    if (target == progress.step) return;
    for (std::size_t step = progress.step; step < target; ++step) {
        if (step != progress.step) ReportStep(env, step, StepEvent::Started);
        ReportStep(env, step, StepEvent::Ended);
    }
    ReportStep(env, target, StepEvent::Started);
    progress.step = target;
}

// The tool set the tools folder holds, found as EnsureFolders finds it; the classic names
// when it holds none (the script then fails as the batch always did on missing tools).
// compile.sh counts a folder typed without its leading / from the program folder.
std::function<bool(const QString&)> HeldIn(PipelineEnv& env, const QString& tools_dir) {
    const bool windows = env.platform == Platform::Windows;
    const QString folder = windows ? tools_dir : QDir(env.files_dir).filePath(tools_dir);
    return [&env, folder](const QString& file) {
        return env.files.Exists(JoinPath(env.platform, folder, file));
    };
}

ToolSet ToolSetOf(PipelineEnv& env, const QString& tools_dir) {
    return FindToolSet(env.platform, HeldIn(env, tools_dir)).value_or(kClassicToolSet);
}

// The message for a tools folder that holds a set's first tool but not all four.
std::optional<QString> MissingToolOf(PipelineEnv& env, const QString& tools_dir) {
    const auto held = HeldIn(env, tools_dir);
    const std::optional<ToolSet> set = FindToolSet(env.platform, held);
    if (!set) return std::nullopt;
    const std::optional<QString> missing = MissingTool(*set, env.platform, held);
    if (!missing) return std::nullopt;
    return MissingToolText(tools_dir, ToolFileName(set->csg, env.platform), *missing);
}

// The map names the game's textures in the game folder as it was at GENERATE; the tools
// must find them in the one chosen since. A map that cannot be read is left to the tools.
std::optional<QString> SetWadLine(const CompilePlan& plan, const CompileStep& step,
                                  PipelineEnv& env) {
    const std::optional<QByteArray> map = env.files.ReadStart(step.source, kMostMapBytes);
    if (!map) return std::nullopt;
    const std::string wad = WadLine(ToFileNameBytes(plan.game_dir).toStdString(), plan.platform);
    const std::optional<QByteArray> updated = MapWithWad(*map, QByteArray::fromStdString(wad));
    if (!updated) return std::nullopt;
    if (const std::optional<QString> why = env.files.WriteWhole(step.file, *updated)) {
        return WriteFailureText(step.file, *why);
    }
    return std::nullopt;
}

// The script copies whatever the tools made over the level in the game: a copy of that level
// goes back if the new one is not complete.
std::optional<QString> KeepGameLevel(Compile& compile, const CompileStep& step, PipelineEnv& env) {
    if (!env.files.Exists(step.source)) return std::nullopt;
    // A level the game cannot load is nothing to go back to; and it must not replace a whole
    // one an earlier compile could not put back.
    if (LevelInFile(step.source, env.files) != LevelVerdict::Complete) return std::nullopt;
    if (!env.files.Copy(step.source, step.file)) {
        return QStringLiteral("Could not keep a copy of ") + step.source + QStringLiteral(" in ") +
               step.file + QStringLiteral(", so the compile did not start.");
    }
    compile.progress.kept_level = step.file;
    return std::nullopt;
}

// A marker left by an earlier compile is used as it is: it is that compile's to delete.
std::optional<QString> PlaceMarker(Compile& compile, const CompileStep& step, PipelineEnv& env) {
    if (env.files.Exists(step.file)) return std::nullopt;
    if (const std::optional<QString> why = env.files.WriteWhole(step.file, QByteArray())) {
        return WriteFailureText(step.file, *why);
    }
    compile.progress.marker_placed = true;
    return std::nullopt;
}

// The plan as the batch names its folders: a folder whose name has no form in the console's
// code page by its 8.3 short name, where its volume keeps one. The other folders, and so every
// line that names none of these, stay as they are.
CompilePlan WithNameableFolders(const CompilePlan& plan, PipelineEnv& env) {
    CompilePlan named = plan;
    for (QString* folder : {&named.files_dir, &named.tools_dir, &named.game_dir}) {
        if (!FirstLetterWithoutBatchForm(*folder)) continue;
        if (const std::optional<QString> short_path = env.files.ShortPath(*folder)) {
            *folder = *short_path;
        }
    }
    return named;
}

std::optional<QString> WriteScript(const CompilePlan& plan, const CompileStep& step,
                                   PipelineEnv& env) {
    std::optional<QByteArray> bytes = ScriptBytes(plan.platform, CompileScriptText(plan));
    if (!bytes && plan.platform == Platform::Windows) {
        const CompilePlan named = WithNameableFolders(plan, env);
        bytes = ScriptBytes(plan.platform, CompileScriptText(named));
    }
    if (!bytes) {
        const CompilePlan named = WithNameableFolders(plan, env);
        for (const QString& folder : {named.files_dir, named.tools_dir, named.game_dir}) {
            if (const std::optional<QChar> letter = FirstLetterWithoutBatchForm(folder)) {
                return UnreadableFolderInBatchText(CompileScriptName(plan.platform), folder,
                                                   *letter);
            }
        }
        return UnwritableInBatchText(CompileScriptName(plan.platform));
    }
    if (const std::optional<QString> why = env.files.WriteWhole(step.file, *bytes)) {
        return WriteFailureText(step.file, *why);
    }
    return std::nullopt;
}

std::optional<QString> StartScript(Compile& compile, PipelineEnv& env, StartOutcome& started) {
    const CompilePlan& plan = compile.plan;
    const QString script_name = CompileScriptName(plan.platform);
    ProcessRequest request =
        ScriptRequest(plan.platform, plan.files_dir, script_name, WindowStyle::NormalFocus, true);
    // In a process group (Linux) or job (Windows) of its own, so that Stop can end every tool
    // it started.
    request.stoppable = true;
    if (plan.platform == Platform::Posix) {
        // The shell announces each command before it runs it: the window reads from these lines
        // which tool is running. Being stoppable, its output goes to the log the window shows
        // (a terminal emulator would put the tools out of Stop's reach). The batch's lines stay
        // as they are; its output is its console's.
        request.arguments.prepend(QStringLiteral("-x"));
        request.log_output = true;
    }
    compile.progress.log_start =
        env.files.Size(JoinPath(plan.platform, plan.files_dir, kPipelineLogFile)).value_or(0);
    started = env.launcher.Start(request);
    if (!started.started) return StartFailureText(script_name, started.error);
    compile.progress.pid = started.pid;
    return std::nullopt;
}

std::optional<QString> DoStep(Compile& compile, const CompileStep& step, PipelineEnv& env,
                              StartOutcome& started) {
    switch (step.kind) {
        case CompileStepKind::MakeWorkFolder:
            if (env.files.MakeFolder(step.file)) return std::nullopt;
            return FolderFailureText(step.file);
        case CompileStepKind::SetWadLine:
            return SetWadLine(compile.plan, step, env);
        case CompileStepKind::KeepPreview:
            // Without it the level cannot be kept, which the player is told at its end: it
            // never stops a compile.
            env.files.Copy(step.source, step.file);
            return std::nullopt;
        case CompileStepKind::WriteLightFile:
            if (const std::optional<QString> why =
                    env.files.WriteWhole(step.file, FileBytes(LightFileText()))) {
                return WriteFailureText(step.file, *why);
            }
            compile.progress.started = env.files.LastModified(step.file);
            return std::nullopt;
        case CompileStepKind::KeepGameLevel:
            return KeepGameLevel(compile, step, env);
        case CompileStepKind::PlaceMarker:
            return PlaceMarker(compile, step, env);
        case CompileStepKind::WriteScript:
            return WriteScript(compile.plan, step, env);
        case CompileStepKind::StartScript:
            return StartScript(compile, env, started);
        default:
            return std::nullopt;  // the script's steps and the judging are not done here
    }
}

// The level the compile may have replaced goes back: the copy kept at COMPILE, or, when the
// game had none, nothing at all instead of a level that is not complete. False when the kept
// copy could not be put back (it then stays where it was kept).
// What the compile put there goes first: on a full disk the cut copy holds the room the
// kept level needs, and a level that is not whole must not stay in the game either way.
// A level the compile did not reach is still the one the game had.
bool PutBackGameLevel(const Compile& compile, const CompileStep& copy, PipelineEnv& env) {
    const CompileProgress& progress = compile.progress;
    if (!WrittenSince(env.files, copy.file, progress.started)) return true;
    env.files.Remove(copy.file);
    if (progress.kept_level.isEmpty()) return true;
    return env.files.Copy(progress.kept_level, copy.file);
}

// Undoes one step; put_back_failed: the game's level could not be put back from its copy.
void UndoStep(Compile& compile, const CompileStep& step, bool script_started, bool& put_back_failed,
              PipelineEnv& env) {
    CompileProgress& progress = compile.progress;
    switch (step.kind) {
        case CompileStepKind::CopyIntoGame:
            put_back_failed = !PutBackGameLevel(compile, step, env);
            return;
        case CompileStepKind::KeepGameLevel:
            if (!progress.kept_level.isEmpty() && !put_back_failed) {
                env.files.Remove(progress.kept_level);
            }
            progress.kept_level.clear();
            return;
        case CompileStepKind::PlaceMarker:
            // Once the script runs, the marker is the script's, whoever placed it.
            if (progress.marker_placed || script_started) env.files.Remove(step.file);
            return;
        case CompileStepKind::WriteLightFile:
        case CompileStepKind::KeepPreview:
            env.files.Remove(step.file);
            return;
        default:
            return;  // the work folder, the map's wad line, the script and what the tools made stay
    }
}

// The map goes back under GENERATE for another COMPILE, unless a newer generation has taken
// that place (or is writing a map of the same name now); a compile that made no level left
// the game the level it had, which PLAY! offers again.
void GiveBackMap(PipelineState& pipeline, const Compile& compile) {
    if (pipeline.generated_map.isEmpty() && !pipeline.preview_pending) {
        pipeline.generated_map = compile.plan.map;
        pipeline.generated_code = compile.plan.level_code;
    }
}

// PLAY! offers the level it offered before only while the game holds it whole.
void GiveBack(FrontEndState& state, Compile& compile, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    GiveBackMap(pipeline, compile);
    const QString previous = compile.progress.previous_level;
    if (pipeline.compiled_level.isEmpty() && LevelOfferable(state, env, previous)) {
        pipeline.compiled_level = previous;
    }
    compile.progress.previous_level.clear();
    pipeline.compile_enabled = true;
}

CompileOutcome Ended(PipelineEnv& env, CompileEnd end, ScriptEnd script = ScriptEnd::Ended,
                     const QString& failed_tool = QString()) {
    return CompileOutcome{end, script == ScriptEnd::EndedEarly, failed_tool, env.now_ms()};
}

}  // namespace

std::size_t StepIndex(const CompilePlan& plan, CompileStepKind kind) {
    const auto found = std::find_if(plan.steps.begin(), plan.steps.end(),
                                    [&](const CompileStep& step) { return step.kind == kind; });
    return static_cast<std::size_t>(found - plan.steps.begin());
}

std::optional<QString> RunStepsBeforeScript(Compile& compile, PipelineEnv& env,
                                            StartOutcome& started) {
    CompileProgress& progress = compile.progress;
    for (std::size_t i = progress.steps_done; i < compile.plan.steps.size(); ++i) {
        const CompileStep& step = compile.plan.steps[i];
        if (PlaceOf(step.kind) != StepPlace::BeforeScript) break;
        progress.step = i;
        ReportStep(env, i, StepEvent::Started);
        if (std::optional<QString> failure = DoStep(compile, step, env, started)) return failure;
        progress.steps_done = i + 1;
        ReportStep(env, i, StepEvent::Ended);
    }
    return std::nullopt;
}

bool UndoCompile(Compile& compile, PipelineEnv& env) {
    const CompilePlan& plan = compile.plan;
    CompileProgress& progress = compile.progress;
    const bool script_started = progress.steps_done > StepIndex(plan, CompileStepKind::StartScript);
    const std::size_t after_script = StepIndex(plan, CompileStepKind::JudgeLevel);
    // A script still at work is stopped first: the steps it is doing are the latest.
    if (script_started && progress.steps_done < after_script && progress.pid != 0) {
        env.launcher.StopProcessTree(progress.pid);
    }
    // The script's own steps count as begun once it started: it may have done any of them.
    const std::size_t reached =
        script_started ? std::max(progress.steps_done, after_script) : progress.steps_done;
    bool put_back_failed = false;
    for (std::size_t i = std::min(reached, plan.steps.size()); i-- > 0;) {
        UndoStep(compile, plan.steps[i], script_started, put_back_failed, env);
    }
    return !put_back_failed;
}

ScriptEnd ScriptEndOf(const Compile& compile, PipelineEnv& env) {
    const CompileStep* marker = FindStep(compile.plan, CompileStepKind::PlaceMarker);
    if (marker == nullptr || !env.files.Exists(marker->file)) return ScriptEnd::Ended;
    // A batch whose window was closed, or that stopped before its last line, leaves the marker.
    const qint64 pid = compile.progress.pid;
    if (pid == 0 || !env.launcher.HasEnded(pid)) return ScriptEnd::Running;
    env.files.Remove(marker->file);
    return ScriptEnd::EndedEarly;
}

CompileRecord RecordOf(const Compile& compile) {
    const CompilePlan& plan = compile.plan;
    CompileRecord record;
    if (const CompileStep* level = FindStep(plan, CompileStepKind::JudgeLevel)) {
        record.built_bsp = level->file;
    }
    if (const CompileStep* copy = FindStep(plan, CompileStepKind::JudgeCopy)) {
        record.game_bsp = copy->file;
    }
    record.started = compile.progress.started;
    record.failed_tool_file = plan.failed_tool_file;
    record.csg_output =
        JoinPath(plan.platform, plan.compile_dir, plan.base + QStringLiteral(".p0"));
    record.error_file = plan.error_file;
    record.tools_log = plan.tools_log;
    const std::vector<const CompileStep*> tools = ToolSteps(plan);
    for (std::size_t i = 0; i < tools.size() && i < record.tool_names.size(); ++i) {
        record.tool_names[i] = tools[i]->tool;
    }
    return record;
}

bool CompileRunning(const PipelineState& state) {
    return state.compile.has_value() && !state.compile->outcome.has_value();
}

QString CompilingLevel(const PipelineState& state) {
    return CompileRunning(state) ? CompiledLevelName(state.compile->plan) : QString();
}

void ClickCompile(FrontEndState& state, PipelineEnv& env) {
    if (!env.host.EnsureFolders()) return;
    // Two compiles in one folder would share its marker, script and log.
    if (const std::optional<QString> busy = CompileRunningElsewhere(state, env)) {
        Report(state, env, *busy);
        return;
    }
    CompileFolders folders{state.folders, env.files_dir};
    // A set without one of its tools would fail at that tool, the player told only that its
    // work is missing: the tool is named now, before anything runs.
    if (const std::optional<QString> missing = MissingToolOf(env, folders.tools_dir)) {
        Report(state, env, *missing);
        return;
    }
    folders.tools = ToolSetOf(env, folders.tools_dir);
    PipelineState& pipeline = state.pipeline;
    // Fewer than five characters leave no name once the extension is taken off: such a box
    // holds nothing to compile, like an empty one.
    std::optional<CompilePlan> plan = PlanCompileHere(state, env, folders);
    if (!plan) {
        Report(state, env, QStringLiteral("No map in queue, please GENERATE a map and try again."));
        return;
    }
    plan->level_code = pipeline.generated_code;
    Compile compile{std::move(*plan), {}, std::nullopt};
    compile.progress.previous_level = pipeline.compiled_level;
    compile.progress.clicked_ms = env.now_ms();
    StartTiming(compile, state.compile_profile, env);
    pipeline.compile_enabled = false;
    pipeline.compiled_level.clear();
    pipeline.generated_map.clear();
    pipeline.generated_code.clear();
    ClearCompileFolder(compile.plan, env, pipeline.compile);

    StartOutcome started;
    if (const std::optional<QString> failure = RunStepsBeforeScript(compile, env, started)) {
        // A compile that cannot go ahead gives back the map waiting in each status box.
        UndoCompile(compile, env);
        GiveBack(state, compile, env);
        Report(state, env, *failure);
        return;
    }
    compile.progress.step = compile.progress.steps_done;
    compile.progress.delay_ticks = kCompileDelayTicks;
    ReportStep(env, compile.progress.step, StepEvent::Started);
    pipeline.compile = std::move(compile);
    // The next window finds it there if this one closes first. Unrecorded, the exit question
    // says this window loses track of it.
    RecordRunningCompile(*pipeline.compile, env);
    env.host.ShowState(state);
    ShowLogWhenUsed(env, started);
}

std::optional<std::vector<ToolOutput>> CompileToolsKnown(const Compile& compile, PipelineEnv& env) {
    const CompilePlan& plan = compile.plan;
    if (plan.platform != Platform::Windows) return CompileToolsSoFar(compile, env);
    if (plan.tools_log.isEmpty() ||
        !WrittenSince(env.files, plan.tools_log, compile.progress.started)) {
        return std::vector<ToolOutput>{};
    }
    const std::optional<QByteArray> log = env.files.ReadEnd(plan.tools_log, kCompileOutputBytes);
    if (!log) return std::nullopt;
    return ToolsBegunInToolsLog(*log, RecordOf(compile).tool_names);
}

std::optional<std::vector<ToolOutput>> CompileToolsSoFar(const Compile& compile, PipelineEnv& env) {
    const CompilePlan& plan = compile.plan;
    if (plan.platform == Platform::Windows || plan.tools_prefix.isEmpty()) return std::nullopt;
    // From where the log stood when the compile started, so that a compile's output longer than
    // any tail is read whole; a log started afresh since is read from its start.
    const QString log = JoinPath(plan.platform, plan.files_dir, kPipelineLogFile);
    const qint64 size = env.files.Size(log).value_or(0);
    const qint64 log_start = compile.progress.log_start;
    const qint64 from = log_start <= size ? log_start : 0;
    const qint64 wanted = std::max(size - from, kCompileOutputBytes);
    const std::optional<QByteArray> tail =
        env.files.ReadEnd(log, std::min(wanted, kMostCompileOutputBytes));
    if (!tail) return std::nullopt;
    const std::optional<QByteArray> output = LastCompileOutput(
        *tail, JoinPath(plan.platform, plan.files_dir, CompileScriptName(plan.platform)));
    if (!output) return std::nullopt;
    return ToolsStarted(*output, plan.tools_prefix);
}

void FollowCompile(FrontEndState& state, PipelineEnv& env) {
    if (!CompileRunning(state.pipeline)) return;
    Compile& compile = *state.pipeline.compile;
    CompileProgress& progress = compile.progress;
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsKnown(compile, env);
    progress.tools_begun =
        tools ? std::optional<int>(static_cast<int>(tools->size())) : std::nullopt;
    progress.bar = tools ? CompileProgressSteps(*tools) : 0;
    if (!tools || tools->empty()) return;
    NoteToolsBegun(progress.timing, static_cast<int>(tools->size()), env.now_ms());
    // The tool that began last is under way; those before it are done.
    const std::size_t first_tool = StepIndex(compile.plan, CompileStepKind::RunTool);
    const std::size_t step =
        first_tool + std::min<std::size_t>(tools->size(), kCompileToolCount) - 1;
    const std::optional<double> fraction = ToolStepFraction(tools->back());
    if (step != progress.step) {
        MoveToStep(progress, env, step);
    } else if (fraction != progress.step_fraction) {
        ReportStep(env, step, StepEvent::Progressed, fraction);
    }
    progress.steps_done = step;
    progress.step_fraction = fraction;
}

namespace {

// The ended compile made a complete level: PLAY! offers it, and the kept copy goes.
void CompileMadeTheLevel(FrontEndState& state, PipelineEnv& env, ScriptEnd script) {
    Compile& compile = *state.pipeline.compile;
    CompileProgress& progress = compile.progress;
    if (!progress.kept_level.isEmpty()) env.files.Remove(progress.kept_level);
    progress.kept_level.clear();
    progress.previous_level.clear();
    progress.steps_done = compile.plan.steps.size();
    GiveBackMap(state.pipeline, compile);
    state.pipeline.compiled_level = CompiledLevelName(compile.plan);
    compile.outcome = Ended(env, CompileEnd::Compiled, script);
    RecordCompileTimes(compile, env);
    env.host.ShowState(state);
    // The level is in the game: a level that cannot be kept is only a word to the player.
    const std::size_t keep = StepIndex(compile.plan, CompileStepKind::KeepInLibrary);
    if (keep < compile.plan.steps.size()) {
        MoveToStep(progress, env, keep);
        const std::optional<QString> not_kept = KeepCompiledLevel(compile, env);
        ReportStep(env, keep, StepEvent::Ended);
        if (not_kept) env.host.ShowMessage(*not_kept);
    }
}

// Nothing to play: every step goes back, the game keeps the level it had, and the user reads
// why.
void CompileMadeNoLevel(FrontEndState& state, PipelineEnv& env, ScriptEnd script,
                        const CompileJudgement& judgement) {
    Compile& compile = *state.pipeline.compile;
    const QString kept = compile.progress.kept_level;
    const bool put_back = UndoCompile(compile, env);
    GiveBack(state, compile, env);
    compile.outcome = Ended(env, CompileEnd::Failed, script, judgement.failed_tool);
    QString message = judgement.message;
    if (script == ScriptEnd::EndedEarly) {
        message = QStringLiteral(
                      "The compile ended before its last step (was its window "
                      "closed?).\n\n") +
                  message;
    }
    if (!kept.isEmpty()) {
        const CompileStep* copy = FindStep(compile.plan, CompileStepKind::JudgeCopy);
        const QString game_bsp = copy ? copy->file : QString();
        message += QStringLiteral("\n\n") + (put_back ? EarlierLevelKeptText(game_bsp)
                                                      : EarlierLevelNotPutBackText(game_bsp, kept));
    }
    env.host.ShowState(state);
    env.host.ShowFailure(message, judgement.details);
}

}  // namespace

void FinishCompile(FrontEndState& state, PipelineEnv& env, ScriptEnd script) {
    ForgetRunningCompile(env);
    Compile& compile = *state.pipeline.compile;
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(compile, env);
    // The script's steps are behind it: the judging is the runner's again, the level and its
    // copy together.
    const std::size_t judge = StepIndex(compile.plan, CompileStepKind::JudgeLevel);
    MoveToStep(compile.progress, env, judge);
    compile.progress.steps_done = judge;
    compile.progress.step_fraction.reset();
    compile.progress.delay_ticks = 0;
    state.pipeline.compile_enabled = true;
    const CompileJudgement judgement = JudgeCompile(RecordOf(compile), env.files, tools);
    const std::size_t last = StepIndex(compile.plan, CompileStepKind::JudgeCopy);
    MoveToStep(compile.progress, env, last);
    ReportStep(env, last, StepEvent::Ended);
    if (judgement.complete) {
        CompileMadeTheLevel(state, env, script);
        return;
    }
    CompileMadeNoLevel(state, env, script, judgement);
}

void CheckCompileDone(FrontEndState& state, PipelineEnv& env) {
    if (!CompileRunning(state.pipeline)) return;
    const ScriptEnd script = ScriptEndOf(*state.pipeline.compile, env);
    if (script == ScriptEnd::Running) return;
    FinishCompile(state, env, script);
}

void StopCompile(FrontEndState& state, PipelineEnv& env) {
    if (!CompileRunning(state.pipeline)) return;
    Compile& compile = *state.pipeline.compile;
    UndoCompile(compile, env);
    ForgetRunningCompile(env);
    GiveBack(state, compile, env);
    compile.progress.delay_ticks = 0;
    compile.outcome = Ended(env, CompileEnd::Stopped);
    env.host.ShowState(state);
}

}  // namespace qlix
