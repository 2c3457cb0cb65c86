// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random wall lines cut the grid into rooms; border and random areas are walled up.

#include <optional>

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

constexpr int kAxisRow = 0;     // a line along the row, east-west
constexpr int kAxisColumn = 1;  // a line along the column, north-south

// Looks for a wall near the seed cell (row, col), starting on `axis`. Returns the axis of a
// wall found at distance 1 to 4; nothing when no wall lies that close (one found at distance
// 5 ends the probe but does not decide), and then the caller draws the axis again.
std::optional<int> ProbeLineAxis(const Grid& layout, int row, int col, int axis);

// Walls the seed cell, whatever it holds, and the OPEN cells beyond it in both directions
// along `axis` up to the first cell that is not OPEN or the grid edge.
void DrawLine(Grid& layout, int row, int col, int axis);

// One line: its seed cell (column, then row), its axis, the probe and the line itself.
void DrawWallLine(Grid& layout, Random& random);

void DrawWallLines(RunState& run);
void FillBorderAreas(RunState& run);
void FillRandomAreas(RunState& run);

}  // namespace qlix
