// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/pits.h"

#include <vector>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

Cell operator+(Cell a, Cell b) { return {a.row + b.row, a.col + b.col}; }
Cell operator-(Cell a, Cell b) { return {a.row - b.row, a.col - b.col}; }
Cell operator*(int n, Cell a) { return {n * a.row, n * a.col}; }

Code& At(Grid& layout, Cell cell) { return layout.at(cell.row, cell.col); }

// Candidates of the random walk by draw(4): east, west, north, south.
constexpr Cell kWalkSteps[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// Whether some PIT cell that the walk from (row, col) can cover has an exit beside it.
bool WalkCanReachExit(const Grid& layout, int row, int col) {
    std::vector<bool> seen(static_cast<std::size_t>(kGridSize * kGridSize), false);
    std::vector<Cell> stack{{row, col}};
    seen[static_cast<std::size_t>(row * kGridSize + col)] = true;
    while (!stack.empty()) {
        const Cell cell = stack.back();
        stack.pop_back();
        for (Cell step : kWalkSteps) {
            const Cell next = cell + step;
            if (!InGrid(next.row, next.col)) continue;
            const Code code = layout.at(next.row, next.col);
            if (IsExitCode(code)) return true;
            const std::size_t index = static_cast<std::size_t>(next.row * kGridSize + next.col);
            if (code != PIT || seen[index]) continue;
            seen[index] = true;
            stack.push_back(next);
        }
    }
    return false;
}

// Sets `from` + d * `step` for d = first..last to WALKWAY.
void LayWalkway(Grid& layout, Cell from, Cell step, int first, int last) {
    for (int d = first; d <= last; ++d) At(layout, from + d * step) = WALKWAY;
}

bool IsPitOrWalkway(Code code) { return code == PIT || code == WALKWAY; }

}  // namespace

void TraceWalkway(Grid& layout, int exit_row, int exit_col, int pit_row, int pit_col) {
    const Cell exit{exit_row, exit_col};
    const Cell first{pit_row, pit_col};
    const Cell f = first - exit;  // one step into the room
    // The cross axis, its lower side (the smaller row or column) first.
    const Cell lower = f.row != 0 ? Cell{0, -1} : Cell{-1, 0};
    const Cell sides[2] = {lower, -1 * lower};

    // Along the entrance line: the other exit in E's own wall.
    bool open[2] = {true, true};
    for (int d = 1; open[0] || open[1]; ++d) {
        for (int side = 0; side < 2; ++side) {
            if (!open[side]) continue;
            const Cell t = first + d * sides[side];
            if (At(layout, t) == PIT && At(layout, t - f) != WALL) {
                LayWalkway(layout, first, sides[side], 0, d);
                return;
            }
            if (At(layout, t) != PIT) open[side] = false;
        }
    }

    // Across the room, turning once toward an exit in a side wall or along the far wall.
    Cell p = first;
    for (;;) {
        if (At(layout, p) == WALL) {
            p = p - f;
            open[0] = open[1] = true;
            // Sides close at the first cell that is not PIT, as in the other two searches:
            // a far row with no exit beyond it leaves the walkway as laid.
            for (int d = 1; open[0] || open[1]; ++d) {
                for (int side = 0; side < 2; ++side) {
                    if (!open[side]) continue;
                    const Cell t = p + d * sides[side];
                    if (At(layout, t) == PIT && At(layout, t + f) != WALL) {
                        LayWalkway(layout, p, sides[side], 1, d);
                        return;
                    }
                    if (At(layout, t) != PIT) open[side] = false;
                }
            }
            return;
        }
        if (At(layout, p) != PIT) return;
        At(layout, p) = WALKWAY;
        open[0] = open[1] = true;
        for (int d = 1; open[0] || open[1]; ++d) {
            for (int side = 0; side < 2; ++side) {
                if (!open[side]) continue;
                const Cell t = p + d * sides[side];
                if (At(layout, t) != PIT && At(layout, t) != WALL) {
                    LayWalkway(layout, p, sides[side], 1, d - 1);
                    return;
                }
                if (At(layout, t) != PIT) open[side] = false;
            }
        }
        p = p + f;
    }
}

void MakePitRoom(Level& level, Random& random, int row, int col) {
    if (level.exit_count.at(row, col) != 2 || level.layout.at(row, col) == PIT) return;
    FloodFill(level.exit_count, level.layout, row, col, PIT, 0);
    // A walk over PIT cells with no exit beside any of them would never end: such a room
    // stays a pit without a walkway, and the walk makes no draws. Wherever an exit can be
    // reached the walk runs until it gets there.
    if (!WalkCanReachExit(level.layout, row, col)) return;
    Cell cell{row, col};
    for (;;) {
        const Cell next = cell + kWalkSteps[random.Draw(4)];
        const Code code = At(level.layout, next);
        if (IsExitCode(code)) {
            TraceWalkway(level.layout, next.row, next.col, cell.row, cell.col);
            return;
        }
        if (code == PIT) cell = next;
    }
}

void PlacePitRooms(RunState& run) {
    Level& level = run.level;
    for (int pick = 0; pick < 50; ++pick) {
        const int col = run.random.Draw(kGridSize);
        const int row = run.random.Draw(kGridSize);
        const int zone = AsSigned(level.zone_id.at(row, col));
        if (zone >= 0 && zone < kTableSize &&
            level.zones[static_cast<std::size_t>(zone)].start_zone == 1) {
            continue;
        }
        MakePitRoom(level, run.random, row, col);
    }
}

void SpreadPits(RunState& run) {
    Grid& layout = run.level.layout;
    for (int row = 1; row < kGridSize - 1; ++row) {
        for (int col = 1; col < kGridSize - 1; ++col) {
            if (layout.at(row, col) != WALL) continue;
            const Code north = layout.at(row + 1, col);
            const Code south = layout.at(row - 1, col);
            const Code west = layout.at(row, col - 1);
            const Code east = layout.at(row, col + 1);
            const bool between_pits = (IsPitOrWalkway(north) && IsPitOrWalkway(south)) ||
                                      (IsPitOrWalkway(west) && IsPitOrWalkway(east));
            const bool beside_exit =
                IsExitCode(north) || IsExitCode(south) || IsExitCode(west) || IsExitCode(east);
            if (between_pits && !beside_exit) layout.at(row, col) = PIT;
        }
    }
}

}  // namespace qlix
