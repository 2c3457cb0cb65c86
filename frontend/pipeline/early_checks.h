// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks run as soon as a step is seen to end (a process ending, map_prev.txt appearing,
// batch.tmp going), before the next tick would run them. They are the tick's own
// CheckPreviewReady and CheckCompileDone with the same tests of the files; the tick stays as
// the fallback for every end these events miss.

#include "frontend/pipeline/pipeline.h"

namespace qlix {

// Runs the checks a tick would run for the steps that are under way, without counting a
// tick: temp_script_ticks and the compile's delay are not counted down. A compile found ended
// ends its delay with it, so that no later tick reports it a second time.
void CheckStepsNow(FrontEndState& state, PipelineEnv& env);

}  // namespace qlix
