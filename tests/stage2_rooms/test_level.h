#pragma once
// Small hand-drawn levels with the counts, zones and doors the first stage would give them.

#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/primitives.h"
#include "generator/grid/random.h"

namespace qlix::testing {

// `picture` is a layout picture (GridFromPicture); everything outside it is WALL.
// Exit counts, zone numbers (from the north, west to east) and the door table are filled in.
inline Level LevelFromPicture(std::string_view picture) {
    Level level;
    level.layout = GridFromPicture(picture, WALL);
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (level.layout.at(r, c) == OPEN) {
                level.exit_count.at(r, c) = AsCode(CountExits(level.layout, r, c));
            }
        }
    }
    int zone = 1;
    for (int r = kGridSize - 1; r >= 0; --r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (level.zone_id.at(r, c) == 0 && level.exit_count.at(r, c) != 0) {
                zone += FloodFill(level.exit_count, level.zone_id, r, c, AsCode(zone), 0);
            }
        }
    }
    level.zone_count = zone - 1;
    int door = 1;
    for (int r = kGridSize - 2; r >= 1; --r) {
        for (int c = 1; c <= kGridSize - 2; ++c) {
            if (level.layout.at(r, c) != DOOR) continue;
            DoorRecord& record = level.doors[static_cast<std::size_t>(door++)];
            DoorSides(level.zone_id, r, c, record.zone_a, record.zone_b);
        }
    }
    level.door_count = door - 1;
    return level;
}

// How many values `after` is past `before` in the random sequence (up to `limit`; -1 if not).
inline int DrawsBetween(Random before, const Random& after, int limit = 100000) {
    for (int steps = 0; steps <= limit; ++steps) {
        if (before.state() == after.state()) return steps;
        before.Next();
    }
    return -1;
}

inline int ZoneAt(const Level& level, int row, int col) {
    return AsSigned(level.zone_id.at(row, col));
}

}  // namespace qlix::testing
