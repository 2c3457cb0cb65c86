// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/connection.h"

#include <array>
#include <bit>
#include <cstdint>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

struct Step {
    int row;
    int col;
};

constexpr Step kSteps[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // east, west, north, south

// The neighbour in `direction` must lie in rows or columns 1..62 and be WALL.
bool DirectionApplies(const Level& level, int row, int col, int direction) {
    const Step step = kSteps[direction];
    const int next_row = row + step.row;
    const int next_col = col + step.col;
    const int along = step.row != 0 ? next_row : next_col;
    return along > 0 && along < kGridSize - 1 && level.layout.at(next_row, next_col) == WALL;
}

// A cell that a door or corridor may lead to: part of the level but not of the joining area.
bool IsTarget(const Level& level, int row, int col) {
    return level.layout.at(row, col) != WALL && level.reach.at(row, col) != JOINING;
}

bool IsDoorCandidate(const Level& level, int row, int col, int direction) {
    const Step step = kSteps[direction];
    return IsTarget(level, row + 2 * step.row, col + 2 * step.col);
}

// The distance from (row, col) to the cell a corridor would end at, or 0 when the scan finds
// none. Every wall cell the corridor passes needs a WALL cell on at least one flank.
int CorridorTarget(const Level& level, int row, int col, int direction) {
    const Step step = kSteps[direction];
    const int start = step.row != 0 ? row : col;
    const int sign = step.row + step.col;
    for (int distance = 3;; ++distance) {
        const int along = start + sign * distance;
        if (sign > 0 ? along > kGridSize - 1 : along < 1) return 0;
        const int r = row + distance * step.row;
        const int c = col + distance * step.col;
        if (IsTarget(level, r, c)) return distance;
        const bool flank_wall = level.layout.at(r + step.col, c + step.row) == WALL ||
                                level.layout.at(r - step.col, c - step.row) == WALL;
        if (level.layout.at(r, c) != WALL || !flank_wall) return 0;
    }
}

// The marked cells in row-major order. `reach` does not change while a connection is sought,
// so the k-th of them is looked up here instead of counted out on every try.
struct JoiningCells {
    std::array<std::uint16_t, kGridSize * kGridSize> cells;
    int count = 0;
};

void FindJoiningCells(const Level& level, JoiningCells& joining) {
    joining.count = 0;
    for (int index = 0; index < kGridSize * kGridSize; ++index) {
        if (level.reach.cells[static_cast<std::size_t>(index)] != JOINING) continue;
        joining.cells[static_cast<std::size_t>(joining.count++)] =
            static_cast<std::uint16_t>(index);
    }
}

// The same list from the cells a flood marked, when they are all the marked cells there are.
void ListJoiningCells(const CellSet& marked, JoiningCells& joining) {
    joining.count = 0;
    for (int row = 0; row < kGridSize; ++row) {
        for (std::uint64_t bits = marked.rows[static_cast<std::size_t>(row)]; bits != 0;
             bits &= bits - 1) {
            joining.cells[static_cast<std::size_t>(joining.count++)] =
                static_cast<std::uint16_t>(row * kGridSize + std::countr_zero(bits));
        }
    }
}

bool HasWayOut(const Level& level, const JoiningCells& joining) {
    for (int i = 0; i < joining.count; ++i) {
        const int row = joining.cells[static_cast<std::size_t>(i)] / kGridSize;
        const int col = joining.cells[static_cast<std::size_t>(i)] % kGridSize;
        for (int direction = 0; direction < 4; ++direction) {
            if (!DirectionApplies(level, row, col, direction)) continue;
            if (IsDoorCandidate(level, row, col, direction) ||
                CorridorTarget(level, row, col, direction) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The cells a connection turned from wall into a way through: `cells` of them from
// (row, col) on, one step apart.
struct Opening {
    int row = 0;
    int col = 0;
    Step step{0, 0};
    int cells = 0;
};

Connection TryDirection(Level& level, Random& random, int& row, int& col, int direction,
                        Opening& opening) {
    if (!DirectionApplies(level, row, col, direction)) return Connection::kNone;
    const Step step = kSteps[direction];
    if (IsDoorCandidate(level, row, col, direction)) {
        row += step.row;
        col += step.col;
        opening = Opening{row, col, step, 1};
        return Connection::kDoor;
    }
    if (random.Draw(16) != 7) return Connection::kNone;
    const int target = CorridorTarget(level, row, col, direction);
    if (target == 0) return Connection::kNone;
    const Code corridor = step.row != 0 ? CORRIDOR_V : CORRIDOR_H;
    for (int distance = 1; distance < target; ++distance) {
        level.layout.at(row + distance * step.row, col + distance * step.col) = corridor;
    }
    opening = Opening{row + step.row, col + step.col, step, target - 1};
    return Connection::kCorridor;
}

Connection MakeConnection(Level& level, Random& random, const JoiningCells& joining, int& row,
                          int& col, Opening& opening) {
    const int marked = joining.count;
    if (marked == 0) return Connection::kNone;  // nothing to connect from
    for (;;) {
        const int k = random.Draw(marked);
        row = joining.cells[static_cast<std::size_t>(k)] / kGridSize;
        col = joining.cells[static_cast<std::size_t>(k)] % kGridSize;
        const int first = random.Draw(64);
        for (int turn = 0; turn < 4; ++turn) {
            const Connection made =
                TryDirection(level, random, row, col, (first + turn) % 4, opening);
            if (made != Connection::kNone) return made;
        }
    }
}

}  // namespace

bool FindStartCell(RunState& run) {
    Level& level = run.level;
    // Diagonals of row + column = s, each from its west end to its south end.
    for (int s = 15; s < kGridSize; ++s) {
        for (int j = 0; j <= s; ++j) {
            if (level.layout.at(s - j, j) != OPEN) continue;
            level.start_row = s - j;
            level.start_col = j;
            level.features.at(s - j, j) = START;
            FloodFill(level.layout, level.reach, s - j, j, HOMING, WALL);
            return true;
        }
    }
    return false;
}

Connection TryDirection(Level& level, Random& random, int& row, int& col, int direction) {
    Opening opening;
    return TryDirection(level, random, row, col, direction, opening);
}

Connection MakeConnection(Level& level, Random& random, int& row, int& col) {
    JoiningCells joining;
    FindJoiningCells(level, joining);
    Opening opening;
    return MakeConnection(level, random, joining, row, col, opening);
}

bool HasWayOut(const Level& level) {
    JoiningCells joining;
    FindJoiningCells(level, joining);
    return HasWayOut(level, joining);
}

namespace {

// Marks what a flood of the joining area from (row, col) reaches beyond the cells marked
// already, adds those cells to `marked`, and returns the contacts with the homing zone.
int GrowJoiningArea(Level& level, int row, int col, CellSet& marked) {
    return FloodToTargetAdding(level.layout, level.reach, row, col, JOINING, WALL, HOMING, marked);
}

}  // namespace

void JoinRoom(Level& level, Random& random, int row, int col) {
    ReplaceCode(level.reach, JOINING, 0);
    // The cells this flood marks are all the marked cells.
    CellSet marked;
    int contacts = GrowJoiningArea(level, row, col, marked);
    for (;;) {
        if (contacts > 0) {
            ReplaceCode(level.reach, JOINING, HOMING);
            return;
        }
        JoiningCells joining;
        ListJoiningCells(marked, joining);
        // A room with no door or corridor candidate anywhere would try forever: it is walled
        // up instead, before any attempt draws, and the pick counts no miss. Any room that
        // can be joined at all is joined exactly as without this check.
        if (!HasWayOut(level, joining)) {
            FloodFill(level.layout, level.layout, row, col, WALL, WALL);
            ReplaceCode(level.reach, JOINING, 0);
            return;
        }
        Opening opening;
        if (MakeConnection(level, random, joining, row, col, opening) == Connection::kDoor) {
            level.layout.at(row, col) = DOOR;
        }
        // Only the cells that were wall join anything new to the area, so the flood goes on
        // from them and the marks stay: the same cells as flooding the area afresh. The area
        // touched no homing cell before, so only what it gains can.
        for (int i = 0; i < opening.cells; ++i) {
            contacts += GrowJoiningArea(level, opening.row + i * opening.step.row,
                                        opening.col + i * opening.step.col, marked);
        }
    }
}

void ConnectAreas(RunState& run) {
    Level& level = run.level;
    int misses = 0;
    while (misses < 20) {
        const int col = run.random.Draw(kGridSize);
        const int row = run.random.Draw(kGridSize);
        if (level.layout.at(row, col) != OPEN) {
            ++misses;
            continue;
        }
        JoinRoom(level, run.random, row, col);
    }
}

}  // namespace qlix
