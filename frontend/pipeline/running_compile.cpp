// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/running_compile.h"

#include "frontend/pipeline/compile_runner.h"

namespace qlix {
namespace {

// A compile's text is a few kilobytes; more is not one of ours.
constexpr qint64 kMostRecordBytes = 256 * 1024;

QString RecordPath(const PipelineEnv& env) {
    return JoinPath(env.platform, env.files_dir, kRunningCompileFile);
}

// The script as its process names it: its full path (compile.sh is started by it).
QString ScriptPath(const CompilePlan& plan) {
    const CompileStep* start = FindStep(plan, CompileStepKind::StartScript);
    return start != nullptr ? start->file : QString();
}

// How the script ended that no window watched: a marker still there was left by a script
// that ended before its last line.
ScriptEnd EndOfUnwatched(const Compile& compile, PipelineEnv& env) {
    const CompileStep* marker = FindStep(compile.plan, CompileStepKind::PlaceMarker);
    if (marker == nullptr || !env.files.Exists(marker->file)) return ScriptEnd::Ended;
    env.files.Remove(marker->file);
    return ScriptEnd::EndedEarly;
}

}  // namespace

std::optional<QString> RecordRunningCompile(const Compile& compile, PipelineEnv& env) {
    return env.files.WriteWhole(RecordPath(env), CompileText(compile));
}

void ForgetRunningCompile(PipelineEnv& env) { env.files.Remove(RecordPath(env)); }

bool RunningCompileRecorded(PipelineEnv& env) { return env.files.Exists(RecordPath(env)); }

std::optional<RecordedCompile> ReadRunningCompile(PipelineEnv& env) {
    const QString path = RecordPath(env);
    if (!env.files.Exists(path)) return std::nullopt;
    const std::optional<QByteArray> text = env.files.ReadStart(path, kMostRecordBytes);
    if (!text) return std::nullopt;
    std::optional<Compile> compile = ParseCompile(*text);
    // Another platform's, one that had ended, or not one at all: nothing to follow.
    if (!compile || compile->outcome || compile->plan.platform != env.platform ||
        compile->plan.steps.empty()) {
        env.files.Remove(path);
        return std::nullopt;
    }
    const qint64 pid = compile->progress.pid;
    const bool running = pid != 0 && env.launcher.Adopt(pid, ScriptPath(compile->plan));
    return RecordedCompile{std::move(*compile), running};
}

void TakeUpRunningCompile(FrontEndState& state, PipelineEnv& env) {
    std::optional<RecordedCompile> recorded = ReadRunningCompile(env);
    if (!recorded) return;
    PipelineState& pipeline = state.pipeline;
    pipeline.compile = std::move(recorded->compile);
    pipeline.compile->progress.delay_ticks = 0;
    // While it runs, PLAY! waits for its level; the one offered before comes back if it fails.
    pipeline.compiled_level.clear();
    pipeline.compile_enabled = false;
    if (recorded->running) {
        env.host.ShowState(state);
        return;
    }
    FinishCompile(state, env, EndOfUnwatched(*pipeline.compile, env));
}

std::optional<QString> CompileRunningElsewhere(const FrontEndState& state, PipelineEnv& env) {
    if (CompileRunning(state.pipeline)) {
        return CompileStillRunningText(CompilingLevel(state.pipeline), env.files_dir);
    }
    const std::optional<RecordedCompile> recorded = ReadRunningCompile(env);
    if (!recorded || !recorded->running) return std::nullopt;
    return CompileStillRunningText(CompiledLevelName(recorded->compile.plan), env.files_dir);
}

}  // namespace qlix
