// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the first stage phase by phase for many seeds and checks what each phase promises.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/grid/primitives.h"
#include "generator/stage1/connection.h"
#include "generator/stage1/pits.h"
#include "generator/stage1/tidying.h"
#include "generator/stage1/wall_lines.h"
#include "generator/stage1/zones_and_doors.h"

namespace qlix {
namespace {

// Runs the first stage of generation on many seeds and checks the level between phases.
// RunFirstStage calls the phases in their fixed order on one RunState, where each works on the
// layout, the marks and the random state left by the one before. After a phase or group of phases
// the helpers check which codes may occur, that the border is closed and that one connected area
// surrounds the start. A level without a start cell ends early, because the later checks depend on
// it.
bool BorderIsWall(const Grid& layout) {
    for (int i = 0; i < kGridSize; ++i) {
        if (layout.at(0, i) != WALL || layout.at(63, i) != WALL || layout.at(i, 0) != WALL ||
            layout.at(i, 63) != WALL) {
            return false;
        }
    }
    return true;
}

// Codes of the grid that are not in `allowed`, as text for the failure message.
std::string CodesOutside(const Grid& grid, std::initializer_list<Code> allowed) {
    std::string found;
    for (Code code : grid.cells) {
        bool ok = false;
        for (Code a : allowed) ok = ok || code == a;
        // Each unexpected code is listed once, however many cells hold it, which keeps the failure
        // message short.
        if (!ok && found.find(static_cast<char>(code)) == std::string::npos) {
            found += static_cast<char>(code);
        }
    }
    return found;
}

// The non-WALL cells that are 4-connected to the start cell, against all non-WALL cells.
bool OneAreaAroundTheStart(const Level& level) {
    const int total = kGridSize * kGridSize - CountCode(level.layout, WALL);
    // Without this the walk would count the wall cell it starts on.
    if (level.layout.at(level.start_row, level.start_col) == WALL) return false;
    std::vector<bool> seen(kGridSize * kGridSize, false);
    // A cell is stored as row * 64 + column: (1, 14) becomes 78, and 78 / 64 = 1 and 78 % 64 = 14
    // give it back.
    std::vector<int> stack{level.start_row * kGridSize + level.start_col};
    seen[static_cast<std::size_t>(stack.back())] = true;
    int reached = 0;
    while (!stack.empty()) {
        const int index = stack.back();
        stack.pop_back();
        ++reached;
        const int r = index / kGridSize;
        const int c = index % kGridSize;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
            // The bounds test has to come first, since it keeps neighbours beyond the grid's edge
            // from being looked up.
            if (!InGrid(n[0], n[1]) || level.layout.at(n[0], n[1]) == WALL) continue;
            const std::size_t at = static_cast<std::size_t>(n[0] * kGridSize + n[1]);
            if (seen[at]) continue;
            // Marked when pushed, not when popped. A cell with two reached neighbours would
            // otherwise be stacked twice and make `reached` too large.
            seen[at] = true;
            stack.push_back(static_cast<int>(at));
        }
    }
    return reached == total;
}

bool ExitCountOnlyOnFloor(const Level& level) {
    for (int i = 0; i < kGridSize * kGridSize; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        // An OPEN cell may have a count of 0; what is ruled out is a count on a wall, door or
        // corridor.
        if (level.layout.cells[index] != OPEN && level.exit_count.cells[index] != 0) return false;
    }
    return true;
}

// The phases in the run's order, with checks between them. Returns false when the level has
// no start cell.
bool RunFirstStage(std::uint32_t seed, RunState& run) {
    // Adds the seed to the message of any check that fails below, since the same lines run for
    // many seeds.
    SCOPED_TRACE("seed " + std::to_string(seed));
    Level& level = run.level;
    run.random.Seed(seed);

    DrawWallLines(run);
    EXPECT_EQ(CodesOutside(level.layout, {OPEN, WALL}), "");
    FillBorderAreas(run);
    EXPECT_TRUE(BorderIsWall(level.layout));
    FillRandomAreas(run);
    EXPECT_TRUE(BorderIsWall(level.layout));

    // The return value is the caller's sign that the remaining phases did not run.
    if (!FindStartCell(run)) return false;
    EXPECT_EQ(level.start_row + level.start_col >= 15, true);
    ConnectAreas(run);
    // JOINING is a working mark: each room has either joined the homing zone or been walled up, so
    // none may remain.
    EXPECT_EQ(CodesOutside(level.reach, {0, HOMING}), "");
    EXPECT_EQ(CodesOutside(level.layout, {OPEN, WALL, DOOR, CORRIDOR_H, CORRIDOR_V}), "");
    for (int i = 0; i < kGridSize * kGridSize; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        const Code code = level.layout.cells[index];
        // Doors and corridors are only ever made for rooms that end up joined.
        if (code != OPEN && code != WALL) {
            EXPECT_EQ(level.reach.cells[index], HOMING);
        }
        if (code == WALL) {
            EXPECT_EQ(level.reach.cells[index], 0);
        }
    }

    TidyCorridors(run);
    FillUnreached(run);
    MarkDoorSides(run);
    TrimDeadEnds(run);
    EXPECT_TRUE(BorderIsWall(level.layout));
    EXPECT_EQ(CodesOutside(level.reach, {0, HOMING, BESIDE_DOOR}), "");
    EXPECT_EQ(CodesOutside(level.layout, {OPEN, WALL, DOOR, CORRIDOR_H, CORRIDOR_V, JUNCTION}), "");
    // Checked after unreached areas are filled and dead ends trimmed, so it shows both that
    // nothing stayed cut off and that trimming did not split the level.
    EXPECT_TRUE(OneAreaAroundTheStart(level));
    EXPECT_EQ(level.layout.at(level.start_row, level.start_col), OPEN);

    CountAllExits(run);
    NumberZones(run);
    NumberDoors(run);
    EXPECT_TRUE(ExitCountOnlyOnFloor(level));
    EXPECT_GE(level.zone_count, 0);
    EXPECT_LE(level.zone_count, 99);
    EXPECT_LE(level.door_count, 99);
    // The door count stops at 99, so it can be compared with the real number of doors just when
    // the layout has no more than that.
    if (CountCode(level.layout, DOOR) <= 99) {
        EXPECT_EQ(level.door_count, CountCode(level.layout, DOOR));
    }
    // The zone number is stored as a grid code and becomes an index into the zone records here.
    const int start_zone = AsSigned(level.zone_id.at(level.start_row, level.start_col));
    EXPECT_EQ(level.zones[static_cast<std::size_t>(start_zone)].start_zone, 1);
    int flagged = 0;
    for (const ZoneRecord& zone : level.zones) flagged += zone.start_zone;
    // Together with the check above, a sum of 1 means the start's own zone is flagged and no other
    // is.
    EXPECT_EQ(flagged, 1);
    // Kept because pits come after the numbering and must not disturb it; both grids are compared
    // once the pits are placed.
    const Grid zones_before_pits = level.zone_id;
    const Grid exits_before_pits = level.exit_count;

    PlacePitRooms(run);
    SpreadPits(run);
    EXPECT_TRUE(BorderIsWall(level.layout));
    EXPECT_EQ(CodesOutside(level.reach, {0, HOMING, BESIDE_DOOR}), "");
    EXPECT_EQ(CodesOutside(level.layout,
                           {OPEN, WALL, DOOR, CORRIDOR_H, CORRIDOR_V, JUNCTION, PIT, WALKWAY}),
              "");
    // Pits and walkways count as connected cells here, like floor, since the walk stops just at
    // walls.
    EXPECT_TRUE(OneAreaAroundTheStart(level));
    EXPECT_EQ(level.layout.at(level.start_row, level.start_col), OPEN);
    EXPECT_EQ(level.zone_id, zones_before_pits);
    EXPECT_EQ(level.exit_count, exits_before_pits);
    return true;
}

// Levels without a start are counted rather than treated as failures, and a limit at the end keeps
// them rare.
TEST(FirstStage, ThousandSeedsKeepEveryInvariant) {
    int without_start = 0;
    int with_pits = 0;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        auto run = std::make_unique<RunState>();
        if (!RunFirstStage(seed, *run)) {
            ++without_start;
            continue;
        }
        with_pits += CountCode(run->level.layout, WALKWAY) > 0 ? 1 : 0;
        // A failed EXPECT does not stop the helper, so the loop asks after a finished seed and
        // stops there, printing one layout instead of repeating the failure for later seeds.
        if (HasFailure()) {
            ADD_FAILURE() << "first failing seed " << seed << "\n"
                          << GridToPicture(run->level.layout);
            return;
        }
    }
    // The layouts are rich enough that a start cell and some pit rooms are the rule.
    EXPECT_LT(without_start, 10);
    EXPECT_GT(with_pits, 500);
}

TEST(FirstStage, SameSeedSameLevel) {
    // The last seed lies above 2^31, so a seed with its top bit set is covered too.
    for (std::uint32_t seed : {7u, 1234u, 4000000000u}) {
        auto first = std::make_unique<RunState>();
        auto second = std::make_unique<RunState>();
        ASSERT_EQ(RunFirstStage(seed, *first), RunFirstStage(seed, *second));
        EXPECT_EQ(first->level.layout, second->level.layout);
        EXPECT_EQ(first->level.zone_id, second->level.zone_id);
        // Equal layouts alone could hide a differing draw at the end, which would change whatever
        // is generated next.
        EXPECT_EQ(first->random.state(), second->random.state());
    }
}

}  // namespace
}  // namespace qlix
