// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Flood, count and replace operations over layers. None of them draws, prints or keeps state.

#include <array>
#include <cstdint>

#include "generator/grid/grid.h"

namespace qlix {

// One flag per cell, a bit per cell of a 64-bit row word.
struct CellSet {
    std::array<std::uint64_t, kGridSize> rows{};

    bool Has(int row, int col) const {
        return (rows[static_cast<std::size_t>(row)] >> col & 1u) != 0;
    }
    void Add(int row, int col) { rows[static_cast<std::size_t>(row)] |= std::uint64_t{1} << col; }
    void Remove(int row, int col) {
        rows[static_cast<std::size_t>(row)] &= ~(std::uint64_t{1} << col);
    }
};

// Sets `dst` to `fill` over the 4-connected area around (row, col) of cells that lie in the
// grid, whose `src` code is not `wall` and whose `dst` code is not `fill`.
// Returns 1 when the start cell was filled, else 0 (and nothing changes).
// `src` and `dst` may be the same layer.
int FloodFill(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall);

// Like FloodFill, but cells whose `dst` code is `target` stop the flood and are counted once
// per filled neighbour. Returns the number of (filled cell, target neighbour) contacts;
// a start cell holding `target` gives 1 with nothing changed. `fill` and `target` differ.
int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall, Code target);
// FloodToTarget that also gives the cells it filled in `filled` (cleared first).
int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall, Code target,
                  CellSet& filled);
// FloodToTarget that adds the cells it filled to `filled`, which it does not clear.
int FloodToTargetAdding(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall,
                        Code target, CellSet& filled);

// Exit contacts of the area around (row, col): the area is the 4-connected set of cells that
// are neither WALL nor exit codes; each (area cell, neighbouring exit cell) pair counts once.
int CountExits(const Grid& layer, int row, int col);

// Every OPEN cell of `layer` whose `exit_count` is 0 gets the low byte of CountExits from that
// cell, scanning row by row. Gives the same layer as calling CountExits per cell, but floods
// each area only once: all cells of an area share one result, and `layer` does not change.
void FillExitCounts(const Grid& layer, Grid& exit_count);

// Numbers the rooms: every area of cells with a non-zero exit count, in the order its first
// cell is met from row 63 down, each row west to east, gets the next zone number in `zone_id`
// (which must start all zero). Numbering stops at 99, the last number the zone table holds;
// rooms met after that keep zone 0. Returns how many zones were numbered.
int NumberAreas(const Grid& exit_count, Grid& zone_id);

// Distinct exit cells around the OPEN area of (row, col).
int CountExitCells(const Grid& layer, int row, int col);

// CountExitCells that also gives the OPEN cells its flood went through in `area` (cleared
// first); the exit cells are not in it.
int CountExitCells(const Grid& layer, int row, int col, CellSet& area);

void ReplaceCode(Grid& layer, Code from, Code to);
int CountCode(const Grid& layer, Code code);

// Neighbours of (row, col) inside the grid that hold `code` (0..4). Inline: the scans call
// it for every cell.
inline int CountNeighbours(const Grid& layer, int row, int col, Code code) {
    int count = 0;
    if (InGrid(row - 1, col) && layer.at(row - 1, col) == code) ++count;
    if (InGrid(row + 1, col) && layer.at(row + 1, col) == code) ++count;
    if (InGrid(row, col - 1) && layer.at(row, col - 1) == code) ++count;
    if (InGrid(row, col + 1) && layer.at(row, col + 1) == code) ++count;
    return count;
}

// Neighbours of a cell in rows and columns 1..62 with a non-zero zone number, looked at south,
// north, west, east: the first goes to `a`, every later one overwrites `b`. Slots that get no
// value keep theirs. Returns how many neighbours had a zone.
int DoorSides(const Grid& zone_id, int row, int col, int& a, int& b);

}  // namespace qlix
