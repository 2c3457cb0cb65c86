// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/opened_walls.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/grid/primitives.h"
#include "tests/support/random_steps.h"
#include "tests/support/test_level.h"

namespace qlix {
namespace {

using test::NumberedLevel;
using test::ZoneAt;

// Zone 1 above, zone 2 below, one wall row between them with a door in it.
constexpr const char* kTwoRooms = R"(
    #######
    #.....#
    ###^###
    #.....#
    ####-##
    #######)";

TEST(OpenWallBetween, OpensTheWholeSharedWallButKeepsTheDoor) {
    Level level = NumberedLevel(kTwoRooms);
    // Row 0 is the picture's bottom line and rows count northwards, so row 4 is the upper room and
    // row 2 the lower one.
    ASSERT_EQ(ZoneAt(level, 4, 1), 1);
    ASSERT_EQ(ZoneAt(level, 2, 1), 2);
    const Grid zones_before = level.zone_id;
    OpenWallBetween(level.layout, level.features, level.zone_id, 1, 2);
    EXPECT_EQ(GridToPicture(level.layout, 6, 7),
              "#######\n"
              "#.....#\n"
              "#..^..#\n"
              "#.....#\n"
              "####-##\n"
              "#######\n");
    // Opened cells keep the zone number they had as wall, so the zone grid still tells the two
    // rooms apart after the merge.
    EXPECT_EQ(level.zone_id, zones_before);
}

TEST(OpenWallBetween, SameZoneOnBothSidesOpensNothing) {
    // The wall stub in the middle has the ring's zone both north and south.
    Level level = NumberedLevel(R"(
        #######
        #.....#
        #.###.#
        #.....#
        ###^###
        #######)");
    int a = -1;
    int b = -1;
    // A wall with one zone on both sides still counts as shared: the call returns true with a
    // equal to b, and it is OpenWallBetween that does nothing for such a pair.
    ASSERT_TRUE(IsSharedWall(level, 3, 3, a, b));
    EXPECT_EQ(a, b);
    const Grid before = level.layout;
    OpenWallBetween(level.layout, level.features, level.zone_id, a, b);
    EXPECT_EQ(level.layout, before);
}

// Each room has its own door because an area without exits gets no zone number; without the doors
// the wall would stay for lack of zones, not for its thickness.
TEST(OpenWallBetween, TwoCellWallNeverOpens) {
    Level level = NumberedLevel(R"(
        #######
        ###^###
        #.....#
        #######
        #######
        #.....#
        ###^###
        #######)");
    int a = 0;
    int b = 0;
    // (3,2) has floor to the south but wall to the north, (4,2) the reverse, so neither cell
    // touches both rooms.
    EXPECT_FALSE(IsSharedWall(level, 3, 2, a, b));
    EXPECT_FALSE(IsSharedWall(level, 4, 2, a, b));
    const Grid before = level.layout;
    OpenWallBetween(level.layout, level.features, level.zone_id, 1, 2);
    EXPECT_EQ(level.layout, before);
}

TEST(OpenWallBetween, CellBetweenCratesBecomesALowCrate) {
    Level level = NumberedLevel(kTwoRooms);
    // (3,1) lies between two tall crates; (3,2) then has that new low crate west of it and a
    // low crate south; the door (3,3) the one of (3,2) and one more; (3,4) has the door's low
    // crate and a small crate, which does not count.
    level.features.at(4, 1) = CRATE_TALL;
    level.features.at(2, 1) = CRATE_TALL;
    level.features.at(2, 2) = CRATE_LOW;
    level.features.at(2, 3) = CRATE_LOW;
    level.features.at(4, 4) = CRATE_SMALL;
    // The result depends on cells being handled from west to east, each seeing the crates just
    // placed: taken from the east, (3,2) would find one crate, at (2,2), and stay empty.
    OpenWallBetween(level.layout, level.features, level.zone_id, 1, 2);
    EXPECT_EQ(level.features.at(3, 1), CRATE_LOW);
    EXPECT_EQ(level.features.at(3, 2), CRATE_LOW);
    // The crate goes into the features layer, so the door cell can hold one while its layout code
    // stays DOOR.
    EXPECT_EQ(level.features.at(3, 3), CRATE_LOW);
    EXPECT_EQ(level.layout.at(3, 3), DOOR);
    EXPECT_EQ(level.features.at(3, 4), 0);
    EXPECT_EQ(level.layout.at(3, 4), OPEN);
}

// `recorded` goes into entry 2 of the door table, and `door_count` decides whether that entry is
// in use; `opens` is the result expected from IsSharedWall.
struct DoorOrderCase {
    const char* name;
    int door_count;
    DoorRecord recorded;
    bool opens;
};

// Without this, GoogleTest prints the raw bytes of the case, including the pointer in `name`.
void PrintTo(const DoorOrderCase& c, std::ostream* os) { *os << c.name; }

class DoorOrderTest : public ::testing::TestWithParam<DoorOrderCase> {};

TEST_P(DoorOrderTest, OnlyADoorRecordedInTheSameOrderKeepsTheWall) {
    const DoorOrderCase& test = GetParam();
    Level level = NumberedLevel(kTwoRooms);
    // Seen from the wall, zone 2 lies south and comes first.
    level.doors = {};
    // Replaces the {2, 1} that the picture's own door left here, which would block the wall in
    // every case. No zone 7 or 8 exists, so a match can come from entry 2 alone.
    level.doors[1] = {7, 8};
    level.doors[2] = test.recorded;
    level.door_count = test.door_count;
    int a = 0;
    int b = 0;
    EXPECT_EQ(IsSharedWall(level, 3, 1, a, b), test.opens);
    // The zones are filled in even when the answer is false, as in the SameOrder case.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

INSTANTIATE_TEST_SUITE_P(OpenedWalls, DoorOrderTest,
                         ::testing::Values(DoorOrderCase{"SameOrder", 2, {2, 1}, false},
                                           DoorOrderCase{"ReversedOrder", 2, {1, 2}, true},
                                           DoorOrderCase{"OneSidedDoor", 2, {2, 0}, true},
                                           DoorOrderCase{
                                               "RecordBeyondTheDoorCount", 1, {2, 1}, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SharedWall, TheRecordsOfTheLevelBlockTheirOwnWall) {
    const Level level = NumberedLevel(kTwoRooms);
    // The corridor cell in the south wall gets no record; the table holds DOOR cells.
    ASSERT_EQ(level.door_count, 1);
    EXPECT_EQ(level.doors[1].zone_a, 2);
    EXPECT_EQ(level.doors[1].zone_b, 1);
    int a = 0;
    int b = 0;
    // One record blocks the whole wall between its two zones: (3,5) is two cells east of the door
    // and still refused.
    EXPECT_FALSE(IsSharedWall(level, 3, 5, a, b));
}

struct PickCase {
    const char* name;
    int row;
    int col;
    Code beside;  // code put east of the pick, or 0 for none
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class SharedWallPickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(SharedWallPickTest, IsNotOpened) {
    const PickCase& test = GetParam();
    Level level = NumberedLevel(kTwoRooms);
    // With no door records in use, a refusal has to come from the picked cell or its neighbours.
    level.door_count = 0;
    if (test.beside != 0) level.layout.at(test.row, test.col + 1) = test.beside;
    int a = 0;
    int b = 0;
    EXPECT_FALSE(IsSharedWall(level, test.row, test.col, a, b));
}

// The first two picks are wall cells between both rooms, refused for the code placed to their
// east. (5,2) has floor to the south but nothing except wall to the north, and (0,3) lies on the
// grid's edge, with no row south of it.
INSTANTIATE_TEST_SUITE_P(OpenedWalls, SharedWallPickTest,
                         ::testing::Values(PickCase{"BesidePit", 3, 1, PIT},
                                           PickCase{"BesideWalkway", 3, 4, WALKWAY},
                                           PickCase{"Door", 3, 3, 0}, PickCase{"Floor", 4, 2, 0},
                                           PickCase{"Corridor", 1, 4, 0},
                                           PickCase{"OneZone", 5, 2, 0},
                                           PickCase{"OnTheBorder", 0, 3, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(OpenedCellExits, OnlyCellsWithoutACountGetOne) {
    Level level = NumberedLevel(kTwoRooms);
    ASSERT_EQ(level.exit_count.at(4, 1), 1);
    ASSERT_EQ(level.exit_count.at(2, 1), 2);
    OpenWallBetween(level.layout, level.features, level.zone_id, 1, 2);
    // Has to follow the opening, since it counts from the layout as it now stands. The new floor
    // still has the count 0 it had as wall, which marks it as uncounted.
    CountOpenedCellExits(level.layout, level.exit_count);
    // The merged room touches the door from all four sides and the corridor once.
    EXPECT_EQ(level.exit_count.at(3, 1), 5);
    EXPECT_EQ(level.exit_count.at(3, 5), 5);
    EXPECT_EQ(level.exit_count.at(3, 3), 0);  // the door
    // The old floor keeps its counts from before the merge, so one room now holds 1, 2 and 5 side
    // by side.
    EXPECT_EQ(level.exit_count.at(4, 1), 1);
    EXPECT_EQ(level.exit_count.at(2, 1), 2);
}

TEST(OpenSharedWalls, TakesTwoDrawsPerIterationAndLeavesZonesAlone) {
    RunState run;
    run.level = NumberedLevel(kTwoRooms);
    // Otherwise the door's own record would keep the wall between the rooms shut.
    run.level.door_count = 0;
    const Grid zones_before = run.level.zone_id;
    const Random before = run.random;
    OpenSharedWalls(run);
    // 500 iterations of two draws each. One successful pick opens the whole wall, so nearly all
    // picks change nothing and still use up their draws.
    EXPECT_EQ(DrawsBetween(before, run.random, 2000), 1000);
    EXPECT_EQ(run.level.zone_id, zones_before);
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (run.level.layout.at(r, c) == OPEN) {
                // Holds for newly opened floor too, so the exit counting must be part of
                // OpenSharedWalls.
                EXPECT_NE(run.level.exit_count.at(r, c), 0);
            }
        }
    }
}

}  // namespace
}  // namespace qlix
