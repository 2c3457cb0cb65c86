#pragma once
// The level end on the cell farthest from the start.

#include "generator/run_state.h"

namespace qlix {

void PlaceLevelEnd(RunState& run);

}  // namespace qlix
