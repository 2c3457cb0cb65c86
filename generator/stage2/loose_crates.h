#pragma once
// Clusters of movable crates.

#include "generator/run_state.h"

namespace qlix {

void GrowLooseCrates(RunState& run);

}  // namespace qlix
