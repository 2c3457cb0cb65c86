// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/early_checks.h"

#include "frontend/pipeline/compile_runner.h"
#include "frontend/pipeline/new_level_chain.h"

namespace qlix {

void CheckStepsNow(FrontEndState& state, PipelineEnv& env) {
    if (state.pipeline.preview_pending) CheckPreviewReady(state, env);
    if (CompileRunning(state.pipeline)) {
        const ScriptEnd script = ScriptEndOf(*state.pipeline.compile, env);
        // The delay only waits for the marker to go; once it has gone there is nothing to wait
        // for. The compile ends before the report, as the report's message box lets ticks run.
        if (script != ScriptEnd::Running) FinishCompile(state, env, script);
    }
    AdvanceChain(state, env);
}

}  // namespace qlix
