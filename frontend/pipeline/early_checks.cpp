// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/early_checks.h"

namespace qlix {

bool CompileRunning(const PipelineState& state) {
    return state.compile_delay_ticks > 0 || state.compile_watch;
}

void CheckStepsNow(FrontEndState& state, PipelineEnv& env) {
    if (state.pipeline.preview_pending) CheckPreviewReady(state, env);
    if (!CompileRunning(state.pipeline)) return;
    if (!CompileHasEnded(state.pipeline, env)) return;
    // The delay only waits for the marker to go; once it has gone there is nothing to wait
    // for. Ended before the report, as the report's message box lets ticks run.
    state.pipeline.compile_delay_ticks = 0;
    state.pipeline.compile_watch = true;
    CheckCompileDone(state, env);
}

}  // namespace qlix
