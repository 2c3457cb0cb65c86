#pragma once
// Walls opened between neighbouring zones.

#include "generator/run_state.h"

namespace qlix {

void OpenSharedWalls(RunState& run);

}  // namespace qlix
