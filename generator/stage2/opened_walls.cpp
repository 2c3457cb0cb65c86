#include "generator/stage2/opened_walls.h"

#include <algorithm>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

constexpr int kWallOpeningIterations = 500;

}  // namespace

void OpenWallBetween(Grid& layout, Grid& features, const Grid& zone_id, int a, int b) {
    if (a == b) return;
    const Code zone_a = AsCode(a);
    const Code zone_b = AsCode(b);
    for (int r = 1; r <= kGridSize - 2; ++r) {
        for (int c = 1; c <= kGridSize - 2; ++c) {
            if (CountNeighbours(zone_id, r, c, zone_a) != 1 ||
                CountNeighbours(zone_id, r, c, zone_b) != 1) {
                continue;
            }
            if (layout.at(r, c) != DOOR) layout.at(r, c) = OPEN;
            // Low crates written earlier in this scan count for the cells after them.
            if (CountNeighbours(features, r, c, CRATE_LOW) +
                    CountNeighbours(features, r, c, CRATE_TALL) >
                1) {
                features.at(r, c) = CRATE_LOW;
            }
        }
    }
}

bool IsSharedWall(const Level& level, int row, int col, int& a, int& b) {
    if (row < 1 || row > kGridSize - 2 || col < 1 || col > kGridSize - 2) return false;
    if (level.layout.at(row, col) != WALL) return false;
    a = 0;
    b = 0;
    if (DoorSides(level.zone_id, row, col, a, b) != 2) return false;
    if (CountNeighbours(level.layout, row, col, PIT) > 0 ||
        CountNeighbours(level.layout, row, col, WALKWAY) > 0) {
        return false;
    }
    // Only a door recorded in the same order counts as joining the two zones already.
    const int door_count = std::clamp(level.door_count, 0, kTableSize - 1);
    for (int d = 1; d <= door_count; ++d) {
        const DoorRecord& door = level.doors[static_cast<std::size_t>(d)];
        if (door.zone_a == a && door.zone_b == b) return false;
    }
    return true;
}

void CountOpenedCellExits(const Grid& layout, Grid& exit_count) {
    FillExitCounts(layout, exit_count);
}

void OpenSharedWalls(RunState& run) {
    Level& level = run.level;
    for (int iteration = 0; iteration < kWallOpeningIterations; ++iteration) {
        const int col = run.random.Draw(62) + 1;
        const int row = run.random.Draw(62) + 1;
        int a = 0;
        int b = 0;
        if (IsSharedWall(level, row, col, a, b)) {
            OpenWallBetween(level.layout, level.features, level.zone_id, a, b);
        }
    }
    // zone_id keeps the old numbers: opened cells stay outside every zone until renumbering.
    CountOpenedCellExits(level.layout, level.exit_count);
}

}  // namespace qlix
