#pragma once
// Weapons and ammunition.

#include "generator/run_state.h"

namespace qlix {

void PlaceItems(RunState& run);

}  // namespace qlix
