#pragma once
// The start cell and the joining of rooms to it by doors and corridors.

#include "generator/run_state.h"

namespace qlix {

// Returns false when no start cell exists: the run then ends with the fatal message.
bool FindStartCell(RunState& run);
void ConnectAreas(RunState& run);

}  // namespace qlix
