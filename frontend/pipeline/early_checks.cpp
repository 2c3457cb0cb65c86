#include "frontend/pipeline/early_checks.h"

namespace qlix {

bool CompileRunning(const PipelineState& state) {
    return state.compileDelayTicks > 0 || state.compileWatch;
}

void CheckStepsNow(PipelineState& state, PipelineEnv& env) {
    if (state.previewPending) CheckPreviewReady(state, env);
    if (!CompileRunning(state)) return;
    if (env.files.Exists(JoinPath(env.flavour, env.program_dir, kBatchMarkerFile))) return;
    // The delay only waits for the marker to go; once it has gone there is nothing to wait
    // for. Ended before the report, as the report's message box lets ticks run.
    state.compileDelayTicks = 0;
    state.compileWatch = true;
    CheckCompileDone(state, env);
}

}  // namespace qlix
