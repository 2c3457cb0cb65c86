#pragma once
// Random wall lines cut the grid into rooms; border and random areas are walled up.

#include "generator/run_state.h"

namespace qlix {

void DrawWallLines(RunState& run);
void FillBorderAreas(RunState& run);
void FillRandomAreas(RunState& run);

}  // namespace qlix
