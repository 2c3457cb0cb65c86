// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/wall_lines.h"

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

// Divides the floor with straight walls, then can wall up whole areas of it. Each line starts at a
// random cell, takes its axis from a nearby wall or else from a draw, and grows both ways until
// something other than OPEN stops it. Since the layout is edited in place, earlier lines stop and
// steer later ones. The order of the draws is part of what a seed produces.
bool WallAt(const Grid& layout, int row, int col) {
    return InGrid(row, col) && layout.at(row, col) == WALL;
}

void ExtendLine(Grid& layout, int row, int col, int row_step, int col_step) {
    row += row_step;
    col += col_step;
    while (InGrid(row, col) && layout.at(row, col) == OPEN) {
        layout.at(row, col) = WALL;
        row += row_step;
        col += col_step;
    }
}

}  // namespace

// Widens the search one distance at a time, switching axis after each miss; the axis returned is
// the one on which the wall was met, so the line runs toward it.
std::optional<int> ProbeLineAxis(const Grid& layout, int row, int col, int axis) {
    bool found = false;
    int k = 1;
    while (!found && k < 6) {
        // A step that starts on the row tests the column too; one that starts on the column
        // leaves the row for the next step.
        if (axis == kAxisRow) {
            if (WallAt(layout, row, col + k) || WallAt(layout, row, col - k)) {
                found = true;
            } else {
                axis = kAxisColumn;
            }
        }
        if (!found && axis == kAxisColumn) {
            if (WallAt(layout, row + k, col) || WallAt(layout, row - k, col)) {
                found = true;
            } else {
                axis = kAxisRow;
            }
        }
        ++k;
    }
    // k has already moved past the hit: a wall at distance 4 leaves 5 and decides the axis, while
    // one at 5 leaves 6 and gives nullopt.
    if (k < 6) return axis;
    return std::nullopt;
}

void DrawLine(Grid& layout, int row, int col, int axis) {
    // Set whatever the cell held before; only the cells beyond it must be OPEN.
    layout.at(row, col) = WALL;
    if (axis == kAxisRow) {
        ExtendLine(layout, row, col, 0, 1);
        ExtendLine(layout, row, col, 0, -1);
    } else {
        ExtendLine(layout, row, col, 1, 0);
        ExtendLine(layout, row, col, -1, 0);
    }
}

void DrawWallLine(Grid& layout, Random& random) {
    const int col = random.Draw(kGridSize);
    const int row = random.Draw(kGridSize);
    const int drawn_axis = random.Draw(2);
    const std::optional<int> probed = ProbeLineAxis(layout, row, col, drawn_axis);
    // Draws again instead of reusing drawn_axis, so a line takes three draws or four.
    const int axis = probed ? *probed : random.Draw(2);
    DrawLine(layout, row, col, axis);
}

void DrawWallLines(RunState& run) {
    for (int line = 0; line < 128; ++line) DrawWallLine(run.level.layout, run.random);
}

void FillBorderAreas(RunState& run) {
    Grid& layout = run.level.layout;
    const int last = kGridSize - 1;
    for (int i = 0; i < kGridSize; ++i) {
        if (layout.at(0, i) == OPEN) FloodFill(layout, layout, 0, i, WALL, WALL);
        if (layout.at(last, i) == OPEN) FloodFill(layout, layout, last, i, WALL, WALL);
    }
    for (int i = 0; i < kGridSize; ++i) {
        if (layout.at(i, 0) == OPEN) FloodFill(layout, layout, i, 0, WALL, WALL);
        if (layout.at(i, last) == OPEN) FloodFill(layout, layout, i, last, WALL, WALL);
    }
}

void FillRandomAreas(RunState& run) {
    // A walled-up room costs ten units of the budget, a pick on a wall one.
    int budget = 0;
    // Each pick adds at least 1, so the loop ends within 80 picks and walls up at most eight
    // rooms.
    while (budget < 80) {
        const int col = 16 + run.random.Draw(32);
        const int row = 16 + run.random.Draw(32);
        if (FloodFill(run.level.layout, run.level.layout, row, col, WALL, WALL) == 1) {
            budget += 10;
        } else {
            budget += 1;
        }
    }
}

}  // namespace qlix
