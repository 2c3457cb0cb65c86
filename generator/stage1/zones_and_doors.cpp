// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/zones_and_doors.h"

#include "generator/grid/primitives.h"

namespace qlix {

void CountAllExits(RunState& run) { FillExitCounts(run.level.layout, run.level.exit_count); }

void NumberZones(RunState& run) {
    Level& level = run.level;
    // Past 99 zones the table is full: further rooms keep zone 0.
    level.zone_count = NumberAreas(level.exit_count, level.zone_id);
    level
        .zones[static_cast<std::size_t>(
            AsSigned(level.zone_id.at(level.start_row, level.start_col)))]
        .start_zone = 1;
}

void NumberDoors(RunState& run) {
    Level& level = run.level;
    int door = 1;
    for (int row = kGridSize - 2; row >= 1; --row) {
        for (int col = 1; col < kGridSize - 1; ++col) {
            if (level.layout.at(row, col) != DOOR) continue;
            // Past 99 doors the table is full: further doors are not recorded.
            if (door > kHighestNumber) continue;
            DoorRecord& record = level.doors[static_cast<std::size_t>(door)];
            DoorSides(level.zone_id, row, col, record.zone_a, record.zone_b);
            ++door;
        }
    }
    level.door_count = door - 1;
}

}  // namespace qlix
