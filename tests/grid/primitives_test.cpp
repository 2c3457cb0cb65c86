#include "generator/grid/primitives.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

// A room of three cells (row 4) above a door, and a room of four cells below it.
Grid RoomWithDoor() {
    return GridFromPicture(R"(
        #####
        #...#
        ##^##
        #..##
        #..##
        #####)", WALL);
}

TEST(FloodFill, StartOutsideOrBlockedChangesNothing) {
    Grid layout = RoomWithDoor();
    const Grid before = layout;
    EXPECT_EQ(FloodFill(layout, layout, -1, 0, WALL, WALL), 0);
    EXPECT_EQ(FloodFill(layout, layout, 0, 64, WALL, WALL), 0);
    EXPECT_EQ(FloodFill(layout, layout, 0, 0, WALL, WALL), 0);  // a wall cell
    Grid reach;
    reach.at(1, 1) = '.';
    EXPECT_EQ(FloodFill(layout, reach, 1, 1, '.', WALL), 0);  // already filled
    EXPECT_EQ(layout, before);
}

TEST(FloodFill, WallingUpPassesThroughExits) {
    Grid layout = RoomWithDoor();
    EXPECT_EQ(FloodFill(layout, layout, 1, 1, WALL, WALL), 1);
    EXPECT_EQ(CountCode(layout, WALL), 4096);  // door and the room beyond it too
}

TEST(FloodFill, MarksConnectedCellsInAnotherLayer) {
    const Grid layout = RoomWithDoor();
    Grid reach;
    EXPECT_EQ(FloodFill(layout, reach, 1, 1, '.', WALL), 1);
    EXPECT_EQ(CountCode(reach, '.'), 4 + 1 + 3);
    EXPECT_EQ(reach.at(3, 2), '.');
    EXPECT_EQ(reach.at(0, 0), 0);
}

TEST(FloodFill, WholeGridAreaNeedsNoRecursion) {
    Grid layout;  // 4096 open cells: the deepest possible flood
    EXPECT_EQ(FloodFill(layout, layout, 63, 63, WALL, WALL), 1);
    EXPECT_EQ(CountCode(layout, WALL), 4096);
}

TEST(FloodToTarget, StartOnTargetCountsOneAndChangesNothing) {
    const Grid layout = RoomWithDoor();
    Grid reach;
    reach.at(1, 1) = '.';
    const Grid before = reach;
    EXPECT_EQ(FloodToTarget(layout, reach, 1, 1, '!', WALL, '.'), 1);
    EXPECT_EQ(reach, before);
}

TEST(FloodToTarget, CountsEveryFilledNeighbourOfATarget) {
    // Target cell in the middle of a plus of open cells: touched from four sides.
    const Grid layout = GridFromPicture(R"(
        #####
        #...#
        #...#
        #...#
        #####)", WALL);
    Grid reach;
    reach.at(2, 2) = '.';
    EXPECT_EQ(FloodToTarget(layout, reach, 1, 1, '!', WALL, '.'), 4);
    EXPECT_EQ(CountCode(reach, '!'), 8);
    Grid untouched;
    EXPECT_EQ(FloodToTarget(layout, untouched, 1, 1, '!', WALL, '.'), 0);
    EXPECT_EQ(FloodToTarget(layout, untouched, -1, 1, '!', WALL, '.'), 0);
}

TEST(CountExits, CountsContactsAndCellsDifferently) {
    const Grid layout = RoomWithDoor();
    // One cell of the upper room touches the door.
    EXPECT_EQ(CountExits(layout, 4, 1), 1);
    EXPECT_EQ(CountExitCells(layout, 4, 1), 1);
    const Grid wide = GridFromPicture(R"(
        ######
        #....#
        #.^..#
        #....#
        ######)", WALL);
    // The door in the middle of a room touches it from all four sides.
    EXPECT_EQ(CountExits(wide, 1, 1), 4);
    EXPECT_EQ(CountExitCells(wide, 1, 1), 1);
}

TEST(CountExits, StartCellCases) {
    const Grid layout = RoomWithDoor();
    EXPECT_EQ(CountExits(layout, 3, 2), 1);  // on the door itself
    EXPECT_EQ(CountExits(layout, 0, 0), 0);  // on a wall
    EXPECT_EQ(CountExitCells(layout, 3, 2), 1);
    Grid crate = RoomWithDoor();
    crate.at(4, 2) = 'K';
    EXPECT_EQ(CountExitCells(crate, 4, 2), 0);  // any other non-open code
    EXPECT_EQ(CountExits(crate, 4, 2), 1);      // counts as area for CountExits
}

TEST(CountExits, AreaIncludesOtherCodesButExitCellsSplitIt) {
    // A pit cell is part of the area for CountExits but stops CountExitCells.
    const Grid layout = GridFromPicture(R"(
        #####
        #.o-#
        #####)", WALL);
    EXPECT_EQ(CountExits(layout, 1, 1), 1);
    EXPECT_EQ(CountExitCells(layout, 1, 1), 0);
}

TEST(ReplaceAndCount, ReplaceCodeTouchesOnlyThatCode) {
    Grid layer = GridFromPicture("#.^\n^.#");
    ReplaceCode(layer, DOOR, OPEN);
    EXPECT_EQ(CountCode(layer, DOOR), 0);
    EXPECT_EQ(CountCode(layer, WALL), 2);
    EXPECT_EQ(CountCode(layer, OPEN), 4094);
}

TEST(CountNeighbours, BorderCellsDoNotWrap) {
    Grid layer;
    layer.cells.fill(WALL);
    EXPECT_EQ(CountNeighbours(layer, 10, 63, WALL), 3);
    EXPECT_EQ(CountNeighbours(layer, 0, 0, WALL), 2);
    EXPECT_EQ(CountNeighbours(layer, 10, 10, WALL), 4);
    layer.at(11, 10) = OPEN;
    EXPECT_EQ(CountNeighbours(layer, 10, 10, OPEN), 1);
}

TEST(DoorSides, FirstGoesToAAndTheLastToB) {
    Grid zone_id;
    zone_id.at(4, 5) = 5;  // south
    zone_id.at(6, 5) = 9;  // north
    int a = -7;
    int b = -7;
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 2);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 9);

    zone_id.at(6, 5) = 0;
    a = -7;
    b = -7;
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, -7);  // untouched

    zone_id.at(5, 4) = 3;   // west
    zone_id.at(5, 6) = 12;  // east
    EXPECT_EQ(DoorSides(zone_id, 5, 5, a, b), 3);
    EXPECT_EQ(b, 12);
    zone_id.at(5, 6) = AsCode(-3);  // read as a signed byte
    DoorSides(zone_id, 5, 5, a, b);
    EXPECT_EQ(b, -3);
}

}  // namespace
}  // namespace qlix
