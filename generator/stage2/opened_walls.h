// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walls opened between neighbouring zones.

#include "generator/grid/grid.h"
#include "generator/grid/run_state.h"

namespace qlix {

// Opens every cell of rows and columns 1..62 that touches zone a and zone b exactly once each
// (a door stays a door); such a cell with two or more tall or low crates beside it becomes a
// low crate. Nothing happens when a = b.
void OpenWallBetween(Grid& layout, Grid& features, const Grid& zone_id, int a, int b);

// Whether the drawn cell (row, col) is a wall worth opening: WALL, exactly two zones beside
// it (a, b in the order DoorSides reports them), no pit or walkway beside it, and no door
// recorded with exactly (a, b).
bool IsSharedWall(const Level& level, int row, int col, int& a, int& b);

// Gives every OPEN cell that has no exit count yet the count of its area.
void CountOpenedCellExits(const Grid& layout, Grid& exit_count);

void OpenSharedWalls(RunState& run);

}  // namespace qlix
