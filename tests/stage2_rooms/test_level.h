#pragma once
// Small hand-drawn levels with the counts, zones and doors the first stage would give them.

#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/primitives.h"
#include "generator/grid/random.h"
#include "tests/support/random_steps.h"

namespace qlix::testing {

// `picture` is a layout picture (GridFromPicture); everything outside it is WALL.
// Exit counts, zone numbers (from the north, west to east) and the door table are filled in.
inline Level LevelFromPicture(std::string_view picture) {
    Level level;
    level.layout = GridFromPicture(picture, WALL);
    FillExitCounts(level.layout, level.exit_count);
    level.zone_count = NumberAreas(level.exit_count, level.zone_id);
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

using qlix::DrawsBetween;

inline int ZoneAt(const Level& level, int row, int col) {
    return AsSigned(level.zone_id.at(row, col));
}

}  // namespace qlix::testing
