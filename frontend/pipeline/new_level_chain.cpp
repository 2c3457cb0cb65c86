// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/new_level_chain.h"

namespace qlix {
namespace {

bool ChainAt(const PipelineState& state, ChainStep step) {
    return state.chain.has_value() && state.chain->step == step;
}

// The preview before the generation is no longer needed: the generation ended one way or
// another, as GENERATE's own would.
void DropKeptPreview(PipelineEnv& env) {
    const QString kept = InFilesDir(env, kKeptPreviewFile);
    if (env.files.Exists(kept)) env.files.Remove(kept);
}

void GenerationEnded(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    DropKeptPreview(env);
    // A generation that failed has told why and offers nothing for COMPILE.
    if (pipeline.generated_map.isEmpty()) {
        pipeline.chain.reset();
        return;
    }
    // Set before COMPILE runs: its messages let the window's events (and this check) run.
    pipeline.chain->step = ChainStep::Starting;
    ClickCompile(state, env);
    if (!pipeline.chain) return;
    if (CompileRunning(pipeline)) {
        pipeline.chain->step = ChainStep::Compiling;
    } else {
        pipeline.chain.reset();
    }
    env.host.ShowState(state);
}

void CompileEnded(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    const bool compiled = pipeline.compile && pipeline.compile->outcome &&
                          pipeline.compile->outcome->end == CompileEnd::Compiled;
    if (!compiled) {
        pipeline.chain.reset();
        env.host.ShowState(state);
        return;
    }
    pipeline.chain->step = ChainStep::Playing;
    // PLAY! closes the window when the game starts; when it does not, the level waits for
    // PLAY! and the chain is over all the same.
    pipeline.chain.reset();
    ClickPlay(state, env);
}

}  // namespace

bool NewLevelAvailable(const PipelineState& state) {
    return !state.chain && state.generate_enabled && !state.preview_pending &&
           !CompileRunning(state);
}

void PlayNewLevel(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    if (!NewLevelAvailable(pipeline)) return;
    pipeline.chain = NewLevelChain{ChainStep::Starting, pipeline.generated_map, 0};
    // GENERATE deletes the preview; Stop puts it back.
    const QString preview = InFilesDir(env, kMapPreviewFile);
    DropKeptPreview(env);
    if (env.files.Exists(preview)) env.files.Copy(preview, InFilesDir(env, kKeptPreviewFile));
    ClickGenerate(state, env);
    if (!pipeline.chain) return;
    if (pipeline.preview_pending) {
        pipeline.chain->step = ChainStep::Generating;
    } else {
        DropKeptPreview(env);
        pipeline.chain.reset();
    }
    env.host.ShowState(state);
}

void AdvanceChain(FrontEndState& state, PipelineEnv& env) {
    const PipelineState& pipeline = state.pipeline;
    if (ChainAt(pipeline, ChainStep::Generating) && !pipeline.preview_pending) {
        GenerationEnded(state, env);
    } else if (ChainAt(pipeline, ChainStep::Compiling) && !CompileRunning(pipeline)) {
        CompileEnded(state, env);
    }
}

bool StopOffered(const PipelineState& state) {
    return CompileRunning(state) ||
           (ChainAt(state, ChainStep::Generating) && state.preview_pending);
}

void StopRunningStep(FrontEndState& state, PipelineEnv& env) {
    PipelineState& pipeline = state.pipeline;
    if (ChainAt(pipeline, ChainStep::Generating) && pipeline.preview_pending) {
        const NewLevelChain chain = *pipeline.chain;
        // The generation is over before its process ends, so that its end reports nothing.
        pipeline.chain.reset();
        pipeline.preview_pending = false;
        pipeline.generator_exit_expected = false;
        pipeline.generator_exit.reset();
        pipeline.generated_map = chain.previous_map;
        pipeline.generate_enabled = true;
        if (chain.generator_pid != 0) env.launcher.StopProcessTree(chain.generator_pid);
        const QString preview = InFilesDir(env, kMapPreviewFile);
        const QString kept = InFilesDir(env, kKeptPreviewFile);
        if (env.files.Exists(kept)) {
            if (env.files.Copy(kept, preview)) env.files.Remove(kept);
        } else if (env.files.Exists(preview)) {
            env.files.Remove(preview);  // the stopped generation's, when the folder had none
        }
        env.host.ShowState(state);
        return;
    }
    pipeline.chain.reset();
    StopCompile(state, env);
    env.host.ShowState(state);
}

}  // namespace qlix
