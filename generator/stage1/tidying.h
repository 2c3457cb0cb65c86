#pragma once
// Corridor tidying, unreached rooms and dead ends.

#include "generator/run_state.h"

namespace qlix {

void TidyCorridors(RunState& run);
void FillUnreached(RunState& run);
void MarkDoorSides(RunState& run);
void TrimDeadEnds(RunState& run);

}  // namespace qlix
