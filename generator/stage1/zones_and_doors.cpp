#include "generator/stage1/zones_and_doors.h"

#include "generator/grid/primitives.h"

namespace qlix {

void CountAllExits(RunState& run) { FillExitCounts(run.level.layout, run.level.exit_count); }

void NumberZones(RunState& run) {
    Level& level = run.level;
    int zone = 1;
    for (int row = kGridSize - 1; row >= 0; --row) {
        for (int col = 0; col < kGridSize; ++col) {
            // Past 99 zones the table is full: further rooms keep zone 0.
            if (zone > kMaxNumber) break;
            if (level.zone_id.at(row, col) != 0 || level.exit_count.at(row, col) == 0) continue;
            if (FloodFill(level.exit_count, level.zone_id, row, col, AsCode(zone), 0) == 1) {
                ++zone;
            }
        }
    }
    level.zone_count = zone - 1;
    level.zones[static_cast<std::size_t>(AsSigned(
        level.zone_id.at(level.start_row, level.start_col)))].start_zone = 1;
}

void NumberDoors(RunState& run) {
    Level& level = run.level;
    int door = 1;
    for (int row = kGridSize - 2; row >= 1; --row) {
        for (int col = 1; col < kGridSize - 1; ++col) {
            if (level.layout.at(row, col) != DOOR) continue;
            // Past 99 doors the table is full: further doors are not recorded.
            if (door > kMaxNumber) continue;
            DoorRecord& record = level.doors[static_cast<std::size_t>(door)];
            DoorSides(level.zone_id, row, col, record.zone_a, record.zone_b);
            ++door;
        }
    }
    level.door_count = door - 1;
}

}  // namespace qlix
