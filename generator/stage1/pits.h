#pragma once
// Pit rooms crossed by walkways.

#include "generator/run_state.h"

namespace qlix {

void PlacePitRooms(RunState& run);
void SpreadPits(RunState& run);

}  // namespace qlix
