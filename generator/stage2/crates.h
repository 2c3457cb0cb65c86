// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Static crates in crate rooms, crate nooks and their nodes.

#include <array>
#include <vector>

#include "generator/grid/grid.h"
#include "generator/grid/primitives.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

using ZoneTable = std::array<ZoneRecord, kTableSize>;

// The record of the zone of (row, col). A cell outside the grid or with a zone number that
// has no record (negative, or above 99) gets an empty record.
ZoneRecord ZoneRecordAt(const Grid& zone_id, const ZoneTable& zones, int row, int col);
bool InCrateRoom(const Grid& zone_id, const ZoneTable& zones, int row, int col);

// Cells of `zone` inside the crate-try window, in the order the tries count them: rows
// first_row..62, and in each of them columns first_col..62. Indices are row * 64 + col.
std::vector<int> CrateWindowCells(const Grid& zone_id, Code zone, int first_row, int first_col);

// Puts a trial crate on (crate_row, crate_col) and takes it back when the open area around
// (row, col) then touches a different number of exit cells than the crate cell's exit count.
// Returns whether the crate stays.
bool PlaceTrialCrate(Grid& layout, const Grid& exit_count, int row, int col, int crate_row,
                     int crate_col);

// What the last count of the tries from one cell found, kept while `layout` stays as it was
// then. A crate on a cell that flood never reached, or on one where it stopped without
// counting (any code but OPEN and the exit codes), leaves the count unchanged, and a crate
// inside the area that leaves the rest of it joined changes it by the exits only that cell
// touched, so those tries need no new flood.
struct KnownExitCells {
    bool known = false;
    int exits = 0;
    // The OPEN cells the flood went through are areas[current]; the next flood fills the
    // other one, so a try that is taken back leaves the known area as it was, uncopied.
    std::array<CellSet, 2> areas;
    int current = 0;

    CellSet& Area() { return areas[static_cast<std::size_t>(current)]; }
    CellSet& Spare() { return areas[static_cast<std::size_t>(1 - current)]; }
};

// PlaceTrialCrate for a series of tries from the same (row, col) on a layout that only these
// tries change; `known` starts empty and is carried from try to try.
bool PlaceTrialCrate(Grid& layout, const Grid& exit_count, int row, int col, int crate_row,
                     int crate_col, KnownExitCells& known);

// One crate-room iteration for the drawn cell (row, col): start-zone swap, checks, the
// crate-room mark and the five hundred tries with their draws.
void FillCrateRoomAt(Level& level, Random& random, int row, int col);

// Every trial crate of `layout` becomes a tall or low crate in `features` (one draw each, row
// by row) and its `layout` cell OPEN again.
void ConvertTrialCrates(Grid& layout, Grid& features, Random& random);

void MarkCrateNooks(const Grid& layout, Grid& features);
void MarkCrateRoomNodes(const Grid& layout, const Grid& features, const Grid& zone_id,
                        const ZoneTable& zones, Grid& nodes);

void FillCrateRooms(RunState& run);
void MarkCrateNooks(RunState& run);
void MarkCrateRoomNodes(RunState& run);

}  // namespace qlix
