#pragma once
// Monsters placed per zone from the budgets.

#include "generator/run_state.h"

namespace qlix {

void PlaceMonsters(RunState& run);

}  // namespace qlix
