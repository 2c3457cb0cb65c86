// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/zones_and_doors.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"
#include "tests/stage1/stage1_test_support.h"

namespace qlix {
namespace {

// Room A (west) has one door, room B (middle) a door and a corridor end, room C (east) only
// the corridor end.
const char* const kThreeRooms = R"(
    ############
    #...#...####
    #...^...-..#
    #...#...####
    ############)";

TEST(CountAllExits, GivesEveryFloorCellTheExitContactsOfItsRoom) {
    auto run = RunWithLayout(kThreeRooms);
    CountAllExits(*run);
    const Grid& exits = run->level.exit_count;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(exits.at(r, c), 1) << r << "," << c;
        for (int c = 5; c <= 7; ++c) EXPECT_EQ(exits.at(r, c), 2) << r << "," << c;
    }
    EXPECT_EQ(exits.at(2, 9), 1);
    EXPECT_EQ(exits.at(2, 10), 1);
    EXPECT_EQ(exits.at(2, 4), 0);  // the door
    EXPECT_EQ(exits.at(2, 8), 0);  // the corridor
    EXPECT_EQ(exits.at(0, 0), 0);
    EXPECT_EQ(CountCode(exits, 0), 4096 - 9 - 9 - 2);
}

TEST(CountAllExits, RoomWithoutExitsGetsNoCountNoZoneAndFlagsRecordZero) {
    auto run = RunWithLayout(R"(
        #####
        #...#
        #...#
        #####)");
    run->level.start_row = 1;
    run->level.start_col = 2;
    CountAllExits(*run);
    NumberZones(*run);
    NumberDoors(*run);
    EXPECT_EQ(CountCode(run->level.exit_count, 0), 4096);
    EXPECT_EQ(CountCode(run->level.zone_id, 0), 4096);
    EXPECT_EQ(run->level.zone_count, 0);
    EXPECT_EQ(run->level.door_count, 0);
    EXPECT_EQ(run->level.zones[0].start_zone, 1);
}

// Room C reaches a row further north than A and B; doors lie in rows 4, 3 and 2 (two).
const char* const kNumbered = R"(
    ###############
    #########...^-#
    #...#...^...###
    #...^...^...###
    #...#...-...###
    ###############)";

TEST(NumberZones, NumbersRoomsFromTheNorthThenFromTheWest) {
    auto run = RunWithLayout(kNumbered);
    run->level.start_row = 1;
    run->level.start_col = 6;  // in room B
    CountAllExits(*run);
    NumberZones(*run);
    const Grid& zones = run->level.zone_id;
    EXPECT_EQ(run->level.zone_count, 3);
    EXPECT_EQ(zones.at(2, 10), 1);  // C
    EXPECT_EQ(zones.at(4, 9), 1);
    EXPECT_EQ(zones.at(1, 1), 2);  // A
    EXPECT_EQ(zones.at(3, 7), 3);  // B
    EXPECT_EQ(zones.at(2, 8), 0);  // a door
    EXPECT_EQ(zones.at(1, 8), 0);  // the corridor
    EXPECT_EQ(run->level.zones[3].start_zone, 1);
    EXPECT_EQ(run->level.zones[1].start_zone + run->level.zones[2].start_zone, 0);
}

TEST(NumberDoors, NumbersDoorsFromTheNorthThenFromTheWest) {
    auto run = RunWithLayout(kNumbered);
    CountAllExits(*run);
    NumberZones(*run);
    NumberDoors(*run);
    const auto& doors = run->level.doors;
    ASSERT_EQ(run->level.door_count, 4);
    // Door 1 leads from C to the corridor: one zone only.
    EXPECT_EQ(doors[1].zone_a, 1);
    EXPECT_EQ(doors[1].zone_b, 0);
    EXPECT_EQ(doors[2].zone_a, 3);  // B west of it, C east
    EXPECT_EQ(doors[2].zone_b, 1);
    EXPECT_EQ(doors[3].zone_a, 2);  // row 2, the western door: A and B
    EXPECT_EQ(doors[3].zone_b, 3);
    EXPECT_EQ(doors[4].zone_a, 3);
    EXPECT_EQ(doors[4].zone_b, 1);
    EXPECT_EQ(doors[5].zone_a, 0);
    EXPECT_EQ(doors[0].zone_a, 0);
}

TEST(NumberZones, StopsAtNinetyNineZones) {
    auto run = std::make_unique<RunState>();
    // 31 x 31 single cells with an exit count, each its own area.
    for (int r = 1; r < 63; r += 2) {
        for (int c = 1; c < 63; c += 2) run->level.exit_count.at(r, c) = 1;
    }
    run->level.start_row = 1;
    run->level.start_col = 1;
    NumberZones(*run);
    const Grid& zones = run->level.zone_id;
    EXPECT_EQ(run->level.zone_count, 99);
    EXPECT_EQ(4096 - CountCode(zones, 0), 99);
    EXPECT_EQ(zones.at(61, 1), 1);
    EXPECT_EQ(zones.at(55, 11), 99);  // rows 61, 59 and 57 hold 93 zones
    EXPECT_EQ(zones.at(55, 13), 0);
    EXPECT_EQ(run->level.zones[0].start_zone, 1);  // the start's cell was left unnumbered
}

TEST(NumberDoors, StopsAtNinetyNineDoors) {
    auto run = std::make_unique<RunState>();
    run->level.zone_id.cells.fill(7);
    for (int r = 1; r < 63; r += 2) {
        for (int c = 1; c < 63; c += 2) run->level.layout.at(r, c) = DOOR;
    }
    NumberDoors(*run);
    EXPECT_EQ(run->level.door_count, 99);
    EXPECT_EQ(run->level.doors[99].zone_a, 7);
    EXPECT_EQ(run->level.doors[99].zone_b, 7);
    EXPECT_EQ(run->level.doors[0].zone_a, 0);
}

}  // namespace
}  // namespace qlix
