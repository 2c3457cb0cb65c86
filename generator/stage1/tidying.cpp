// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/tidying.h"

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

// Cleans up the layout in place after rooms have been joined, using the marks in reach to tell
// joined floor from the rest. Corridor cells are recoded from their flanks, unmarked floor is
// walled up and dead ends are cut back. MarkDoorSides has to run before TrimDeadEnds, which reads
// its marks to spare the floor near doors.
bool NorthOrSouthIs(const Grid& layout, int row, int col, Code code) {
    return layout.at(row + 1, col) == code || layout.at(row - 1, col) == code;
}

bool WestOrEastIs(const Grid& layout, int row, int col, Code code) {
    return layout.at(row, col - 1) == code || layout.at(row, col + 1) == code;
}

// The tests run in this order on the cell as the tests before them left it.
void TidyCorridorCell(Grid& layout, int row, int col) {
    // A reference, so each test sees the last one's result: a CORRIDOR_H cell with CORRIDOR_V
    // above becomes JUNCTION and stays so even with floor below.
    Code& cell = layout.at(row, col);
    if (cell == CORRIDOR_H && NorthOrSouthIs(layout, row, col, CORRIDOR_V)) cell = JUNCTION;
    if (cell == CORRIDOR_V && WestOrEastIs(layout, row, col, CORRIDOR_H)) cell = JUNCTION;
    if (cell == CORRIDOR_H && NorthOrSouthIs(layout, row, col, OPEN)) cell = OPEN;
    if (cell == CORRIDOR_V && WestOrEastIs(layout, row, col, OPEN)) cell = OPEN;
    if (cell == CORRIDOR_H && NorthOrSouthIs(layout, row, col, DOOR)) cell = JUNCTION;
    if (cell == CORRIDOR_V && WestOrEastIs(layout, row, col, DOOR)) cell = JUNCTION;
}

void TrimDeadEndCell(Level& level, int row, int col) {
    if (level.layout.at(row, col) != OPEN) return;
    if (CountNeighbours(level.layout, row, col, WALL) != 3) return;
    if (CountNeighbours(level.layout, row, col, OPEN) != 1) return;
    // Tests the neighbours' marks, not the cell's own, so a stub next to a door's floor cell
    // stays.
    if (CountNeighbours(level.reach, row, col, BESIDE_DOOR) != 0) return;
    if (level.features.at(row, col) == START) return;
    level.layout.at(row, col) = WALL;
}

}  // namespace

void TidyCorridors(RunState& run) {
    for (int row = 1; row < kGridSize - 1; ++row) {
        // Changes show at once to cells visited later: a corridor cell turned OPEN can open a
        // parallel one in the next row.
        for (int col = 1; col < kGridSize - 1; ++col) TidyCorridorCell(run.level.layout, row, col);
    }
}

void FillUnreached(RunState& run) {
    Level& level = run.level;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (level.reach.at(row, col) == 0 && level.layout.at(row, col) == OPEN) {
                // Walls the whole room at once, so its other cells fail the OPEN test afterwards.
                FloodFill(level.layout, level.layout, row, col, WALL, WALL);
            }
        }
    }
}

void MarkDoorSides(RunState& run) {
    Level& level = run.level;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (level.layout.at(row, col) == OPEN &&
                CountNeighbours(level.layout, row, col, DOOR) > 0) {
                level.reach.at(row, col) = BESIDE_DOOR;
            }
        }
    }
}

void TrimDeadEndsSweep(Level& level, bool backward) {
    if (!backward) {
        for (int row = 1; row < kGridSize - 1; ++row) {
            for (int col = 1; col < kGridSize - 1; ++col) TrimDeadEndCell(level, row, col);
        }
        return;
    }
    for (int row = kGridSize - 2; row >= 1; --row) {
        for (int col = kGridSize - 2; col >= 1; --col) TrimDeadEndCell(level, row, col);
    }
}

void TrimDeadEnds(RunState& run) {
    // Each cell is walled at once, so a passage goes cell by cell when the sweep runs from
    // its dead end toward its opening; the second sweep runs the other way.
    TrimDeadEndsSweep(run.level, false);
    // With a passage in columns 11 to 14 opening at 10, the forward sweep walls only 14; this one
    // then takes 13, 12 and 11.
    TrimDeadEndsSweep(run.level, true);
}

}  // namespace qlix
