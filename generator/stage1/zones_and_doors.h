#pragma once
// Exit counts, zone numbers and the door table.

#include "generator/run_state.h"

namespace qlix {

void CountAllExits(RunState& run);
void NumberZones(RunState& run);
void NumberDoors(RunState& run);

}  // namespace qlix
