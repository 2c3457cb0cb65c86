// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand-drawn levels for the tests of every phase: a run over a layout picture, and the steps
// that give it what the phases before the one under test would have left.

#include <cstdint>
#include <memory>
#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/primitives.h"
#include "generator/grid/run_state.h"

namespace qlix::test {

// A run whose layout is `picture` (GridFromPicture; WALL outside it) and whose other layers,
// tables and run values are zero, its random source seeded with `seed`.
inline std::unique_ptr<RunState> RunWithLayout(std::string_view picture, std::uint32_t seed = 0) {
    auto run = std::make_unique<RunState>();
    run->seed = seed;
    run->random.Seed(seed);
    run->level.layout = GridFromPicture(picture, WALL);
    return run;
}

// Start cells drawn as 's' become OPEN floor marked START in `features`; the last one met,
// row by row, is the level's start cell.
inline void MarkStartFromPicture(Level& level) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (level.layout.at(row, col) != START) continue;
            level.layout.at(row, col) = OPEN;
            level.features.at(row, col) = START;
            level.start_row = row;
            level.start_col = col;
        }
    }
}

// exit_count as the first stage counts it, on OPEN floor and on walkways (which were floor
// when the counting ran). Floor whose area touches no exit gets `closed_room_exits`: 0 as the
// first stage leaves it, or more so that a room drawn without doors still becomes a zone.
inline void CountExitsAsFirstStage(Level& level, int closed_room_exits = 0) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code code = level.layout.at(row, col);
            if (code != OPEN && code != WALKWAY) continue;
            const int exits = CountExits(level.layout, row, col);
            level.exit_count.at(row, col) = AsCode(exits != 0 ? exits : closed_room_exits);
        }
    }
}

// Zones numbered from the north, west to east, and the door table filled with the zones
// beside each door, as the first stage numbers them.
inline void NumberZonesAndDoors(Level& level) {
    level.zone_count = NumberAreas(level.exit_count, level.zone_id);
    int door = 1;
    for (int row = kGridSize - 2; row >= 1; --row) {
        for (int col = 1; col <= kGridSize - 2; ++col) {
            if (level.layout.at(row, col) != DOOR) continue;
            DoorRecord& record = level.doors[static_cast<std::size_t>(door++)];
            DoorSides(level.zone_id, row, col, record.zone_a, record.zone_b);
        }
    }
    level.door_count = door - 1;
}

// The level of `picture` with exit counts, zones and doors as the first stage leaves them.
inline Level NumberedLevel(std::string_view picture) {
    Level level = RunWithLayout(picture)->level;
    CountExitsAsFirstStage(level);
    NumberZonesAndDoors(level);
    return level;
}

inline int ZoneAt(const Level& level, int row, int col) {
    return AsSigned(level.zone_id.at(row, col));
}

}  // namespace qlix::test
