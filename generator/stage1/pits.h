// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pit rooms crossed by walkways.

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// 50 random picks; each pick outside the start zone may turn its room into a pit.
void PlacePitRooms(RunState& run);

// Turns the two-exit room of (row, col) into PIT and lays a walkway from the exit that a
// random walk from (row, col) touches first.
void MakePitRoom(Level& level, Random& random, int row, int col);

// Lays a WALKWAY from the exit cell E across the pit room, starting on its PIT cell F beside
// E, to the room's other exit: along E's wall, straight across, with one turn toward a side
// wall, or along the far wall. No draws.
void TraceWalkway(Grid& layout, int exit_row, int exit_col, int pit_row, int pit_col);

// Thin walls between pit cells become PIT, except beside exits.
void SpreadPits(RunState& run);

}  // namespace qlix
