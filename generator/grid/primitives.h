#pragma once
// Flood, count and replace operations over layers. None of them draws, prints or keeps state.

#include "generator/grid/grid.h"

namespace qlix {

// Sets `dst` to `fill` over the 4-connected area around (row, col) of cells that lie in the
// grid, whose `src` code is not `wall` and whose `dst` code is not `fill`.
// Returns 1 when the start cell was filled, else 0 (and nothing changes).
// `src` and `dst` may be the same layer.
int FloodFill(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall);

// Like FloodFill, but cells whose `dst` code is `target` stop the flood and are counted once
// per filled neighbour. Returns the number of (filled cell, target neighbour) contacts;
// a start cell holding `target` gives 1 with nothing changed.
int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall,
                  Code target);

// Exit contacts of the area around (row, col): the area is the 4-connected set of cells that
// are neither WALL nor exit codes; each (area cell, neighbouring exit cell) pair counts once.
int CountExits(const Grid& layer, int row, int col);

// Distinct exit cells around the OPEN area of (row, col).
int CountExitCells(const Grid& layer, int row, int col);

void ReplaceCode(Grid& layer, Code from, Code to);
int CountCode(const Grid& layer, Code code);

// Neighbours of (row, col) inside the grid that hold `code` (0..4).
int CountNeighbours(const Grid& layer, int row, int col, Code code);

// Neighbours of a cell in rows and columns 1..62 with a non-zero zone number, looked at south,
// north, west, east: the first goes to `a`, every later one overwrites `b`. Slots that get no
// value keep theirs. Returns how many neighbours had a zone.
int DoorSides(const Grid& zone_id, int row, int col, int& a, int& b);

}  // namespace qlix
