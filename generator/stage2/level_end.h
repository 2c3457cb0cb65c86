// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level end on the cell farthest from the start.

#include <optional>

#include "generator/grid/run_state.h"

namespace qlix {

// Walls, pits and tall or low static crates stop the walk; doors, corridors, walkways, loose
// crates and small crates do not.
bool IsPassableForWalk(const Grid& layout, const Grid& features, int row, int col);

// Walks outward from the start in passes, one step per pass, keeping each cell's pass in
// `reach`, and returns the cell that joined last: of the last pass, the one with the highest
// row and within it the highest column. Returns nothing when no cell besides the start can be
// reached. `reach` must hold 0 on every cell when the walk starts.
std::optional<Cell> FarthestCell(Cell start, const Grid& layout, Grid& reach, const Grid& features);

void PlaceLevelEnd(RunState& run);

}  // namespace qlix
