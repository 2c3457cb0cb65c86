// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start cell and the joining of rooms to it by doors and corridors.

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// Directions of a connection attempt, in the order the attempts count them.
constexpr int kEast = 0;
constexpr int kWest = 1;
constexpr int kNorth = 2;
constexpr int kSouth = 3;

enum class Connection { kNone, kDoor, kCorridor };

// Returns false when no start cell exists: the run then ends with the fatal message.
bool FindStartCell(RunState& run);
void ConnectAreas(RunState& run);

// Joins the room of the OPEN cell (row, col) to the homing zone, making doors and corridors
// until its area meets the homing zone. A room that cannot be joined at all is walled up.
void JoinRoom(Level& level, Random& random, int row, int col);

// One door or corridor from the area marked JOINING in reach: repeated random attempts from
// random marked cells until one connects. On a door, (row, col) becomes the door cell (which
// the caller writes) and the result is kDoor; a corridor is cut here and leaves (row, col) on
// the marked cell it started from. Callers check HasWayOut first: without a way out the
// attempts never end.
Connection MakeConnection(Level& level, Random& random, int& row, int& col);

// One direction from the marked cell (row, col): a door when the wall is one cell thick and
// another room lies beyond, else a corridor when draw(16) gives 7 and the scan finds a target.
// No draw when the neighbour in that direction is not WALL.
Connection TryDirection(Level& level, Random& random, int& row, int& col, int direction);

// True when some marked cell has, in some direction, a door candidate or a corridor scan
// that ends on a target: only then can the connection attempts ever succeed. No draws.
bool HasWayOut(const Level& level);

}  // namespace qlix
