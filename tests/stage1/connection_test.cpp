// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/connection.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "generator/grid/primitives.h"
#include "generator/stage1/wall_lines.h"
#include "tests/stage1/stage1_test_support.h"

namespace qlix {
namespace {

// Checks how the rooms of a level get linked to the homing zone: finding the start cell, trying
// one direction, picking a cell and a direction, and joining room after room. Tests put small
// pictures or hand-opened cells into a level that is wall elsewhere, mark rooms in `reach` as
// HOMING or JOINING, run one step and compare layout, marks or random state. Picture rows count
// from the bottom, so row 0 is the last line and north means a higher row. Many tests also pin the
// draws, because the same seed has to give the same level.
struct Cell {
    int row;
    int col;
    bool operator==(const Cell&) const = default;
};

// ---- FindStartCell -------------------------------------------------------------------------

struct StartCase {
    const char* name;
    std::vector<Cell> open;
    bool found;
    Cell start;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class FindStartCellTest : public testing::TestWithParam<StartCase> {};

TEST_P(FindStartCellTest, TakesTheFirstOpenCellOfTheDiagonals) {
    const StartCase& test = GetParam();
    auto run = std::make_unique<RunState>();
    run->level.layout.cells.fill(WALL);
    for (Cell cell : test.open) run->level.layout.at(cell.row, cell.col) = OPEN;
    const std::uint32_t state = run->random.state();
    ASSERT_EQ(FindStartCell(*run), test.found);
    // Finding the start must not draw: a changed random state here would alter whatever is drawn
    // after it for the same seed.
    EXPECT_EQ(run->random.state(), state);
    if (!test.found) {
        EXPECT_EQ(CountCode(run->level.features, START), 0);
        return;
    }
    EXPECT_EQ((Cell{run->level.start_row, run->level.start_col}), test.start);
    EXPECT_EQ(run->level.features.at(test.start.row, test.start.col), START);
    EXPECT_EQ(CountCode(run->level.features, START), 1);
}

// The cases fix the search order: cells with row + column of 15 come first, then larger sums up to
// 63, and within one sum the highest row wins. So {8, 7} beats {7, 8}, and {0, 15} with sum 15
// beats {15, 1} with sum 16. Sums of 6 and 14, or of 80 and 126, give no start.
INSTANTIATE_TEST_SUITE_P(
    Diagonals, FindStartCellTest,
    testing::Values(StartCase{"WestEndOfTheDiagonalFirst", {{1, 14}, {14, 1}}, true, {14, 1}},
                    StartCase{"SouthEndAlone", {{1, 14}}, true, {1, 14}},
                    StartCase{"WithinADiagonalNorthWestFirst", {{7, 8}, {8, 7}}, true, {8, 7}},
                    StartCase{"NearerDiagonalFirst", {{15, 1}, {0, 15}}, true, {0, 15}},
                    StartCase{
                        "CornerNearTheSouthWestNeverStarts", {{3, 3}, {0, 14}, {14, 0}}, false, {}},
                    StartCase{"LastDiagonal", {{0, 63}, {63, 63}}, true, {0, 63}},
                    StartCase{"BeyondTheLastDiagonalNeverStarts", {{63, 63}, {40, 40}}, false, {}}),
    [](const testing::TestParamInfo<StartCase>& param_info) { return param_info.param.name; });

// The left room's largest row + column is 3 + 5 = 8, so the search passes it by and starts in the
// lower right room, whose four cells at columns 13 to 16 are then marked HOMING.
TEST(FindStartCell, MarksTheHomingZone) {
    auto run = RunWithLayout(R"(
        #######################
        #.....#################
        #.....#################
        #.....#######....######
        #######################)");
    ASSERT_TRUE(FindStartCell(*run));
    EXPECT_EQ((Cell{run->level.start_row, run->level.start_col}), (Cell{1, 14}));
    EXPECT_EQ(CountCode(run->level.reach, HOMING), 4);
    EXPECT_EQ(run->level.reach.at(1, 16), HOMING);
    EXPECT_EQ(run->level.reach.at(1, 13), HOMING);  // west of the start on its room's row
    EXPECT_EQ(run->level.reach.at(2, 2), 0);        // the room with row + column below 15 too
}

// ---- One direction of a connection attempt -------------------------------------------------

// Every case is drawn for the east; the test turns it to each of the four directions.
Cell OrientCell(Cell cell, int direction) {
    // East is the picture as drawn, west mirrors the columns, north swaps row and column, and
    // south mirrors the column and then swaps. For {2, 1} the last three give {2, 62}, {1, 2} and
    // {62, 2}; 63 is the last index of the grid.
    switch (direction) {
        case kWest:
            return {cell.row, 63 - cell.col};
        case kNorth:
            return {cell.col, cell.row};
        case kSouth:
            return {63 - cell.col, cell.row};
        default:
            return cell;
    }
}

Grid Orient(const Grid& grid, int direction) {
    Grid turned;
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            const Cell to = OrientCell({r, c}, direction);
            turned.at(to.row, to.col) = grid.at(r, c);
        }
    }
    // Turning moves cells but keeps their codes, so a corridor drawn as horizontal has to be
    // recoded once it runs north and south.
    if (direction == kNorth || direction == kSouth) ReplaceCode(turned, CORRIDOR_H, CORRIDOR_V);
    return turned;
}

struct DirectionCase {
    const char* name;
    const char* picture;
    Cell from;    // the marked cell the attempt starts on
    Cell homing;  // a cell whose room is homing zone, or {-1, -1}
    bool seven;   // whether the draw(16), if made, gives 7
    Connection expected;
    int draws;
    const char* after;  // the layout afterwards, or nullptr when unchanged
    Cell moved;         // (row, col) afterwards
};

void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

constexpr Cell kNoCell{-1, -1};

Level LevelWithHoming(const char* picture, Cell homing) {
    Level level;
    level.layout = GridFromPicture(picture, WALL);
    FloodFill(level.layout, level.reach, homing.row, homing.col, HOMING, WALL);
    return level;
}

const char* const kTwoRooms = R"(
    #############
    #...#....####
    #...#....####
    #...#....####
    #############)";

// Going east from (2, 1), the scan passes the wall at column 2 and meets the same room again at
// column 3, before the thick wall in front of the other room at column 8.
const char* const kBay = R"(
    #############
    #...#########
    #.#.####....#
    #...#########
    #############)";

const char* const kBayCorridor = R"(
    #############
    #...#########
    #.------....#
    #...#########
    #############)";

// On row 2 the wall cell at column 4 has open cells both above and below it; in the next picture
// just the one above is open.
const char* const kBothFlanksOpen = R"(
    #############
    #.##.########
    #.#######...#
    #.##.########
    #############)";

const char* const kOneFlankOpen = R"(
    #############
    #.##.########
    #.#######...#
    #.###########
    #############)";

const char* const kOneFlankOpenCorridor = R"(
    #############
    #.##.########
    #.-------...#
    #.###########
    #############)";

const char* const kCorridorBeside = R"(
    #######
    #..--.#
    #######)";

const char* const kAlone = R"(
    #####
    #...#
    #...#
    #...#
    #####)";

class TryDirectionTest : public testing::TestWithParam<std::tuple<DirectionCase, int>> {};

TEST_P(TryDirectionTest, MakesADoorOrACorridorOrNothing) {
    const auto& [test, direction] = GetParam();
    Level level;
    level.layout = Orient(GridFromPicture(test.picture, WALL), direction);
    if (test.homing.row >= 0) {
        const Cell homing = OrientCell(test.homing, direction);
        FloodFill(level.layout, level.reach, homing.row, homing.col, HOMING, WALL);
    }
    Cell from = OrientCell(test.from, direction);
    FloodFill(level.layout, level.reach, from.row, from.col, JOINING, WALL);
    const std::uint32_t seed = test.seven ? SeedWhoseFirstDrawIs(16, 7) : 1;
    // Guards the choice of seed: seed 1 must not give a 7 by chance, or the cases that expect no
    // seven would run the wrong branch.
    ASSERT_EQ(test.seven, Random(seed).Draw(16) == 7);
    Random random(seed);
    // Copied before the call, so a case without `after` demands an untouched layout. That includes
    // the door cases: TryDirection returns kDoor and moves the position onto the wall cell, and
    // writing DOOR there is left to the caller.
    const Grid expected_layout =
        test.after ? Orient(GridFromPicture(test.after, WALL), direction) : level.layout;

    EXPECT_EQ(TryDirection(level, random, from.row, from.col, direction), test.expected);
    EXPECT_EQ(random.state(), StateAfterDraws(seed, test.draws));
    EXPECT_EQ(from, OrientCell(test.moved, direction));
    EXPECT_EQ(GridToPicture(level.layout), GridToPicture(expected_layout));
}

// A door costs no draw, and a neighbour that is not wall ends the attempt before any. Where the
// neighbour is wall and no door fits, one draw(16) is made, even if the scan then finds no target;
// a corridor needs that draw to be 7. A corridor leaves the position where it was, while a door
// moves it one step, from {2, 3} to {2, 4}.
const DirectionCase kDirectionCases[] = {
    {"DoorToAnotherRoom", kTwoRooms, {2, 3}, kNoCell, false, Connection::kDoor, 0, nullptr, {2, 4}},
    {"DoorToTheHomingZone",
     kTwoRooms,
     {2, 3},
     {2, 6},
     false,
     Connection::kDoor,
     0,
     nullptr,
     {2, 4}},
    {"NoDoorIntoTheOwnRoomCorridorOverItInstead",
     kBay,
     {2, 1},
     kNoCell,
     true,
     Connection::kCorridor,
     1,
     kBayCorridor,
     {2, 1}},
    {"NoCorridorWithoutASeven",
     kBay,
     {2, 1},
     kNoCell,
     false,
     Connection::kNone,
     1,
     nullptr,
     {2, 1}},
    {"WallWithBothFlanksOpenEndsTheScan",
     kBothFlanksOpen,
     {2, 1},
     kNoCell,
     true,
     Connection::kNone,
     1,
     nullptr,
     {2, 1}},
    {"OneWallFlankIsEnough",
     kOneFlankOpen,
     {2, 1},
     kNoCell,
     true,
     Connection::kCorridor,
     1,
     kOneFlankOpenCorridor,
     {2, 1}},
    {"NeighbourNotWallIsSkippedWithoutADraw",
     kCorridorBeside,
     {1, 2},
     kNoCell,
     true,
     Connection::kNone,
     0,
     nullptr,
     {1, 2}},
    {"ScanReachesTheBorderWithoutATarget",
     kAlone,
     {2, 3},
     kNoCell,
     true,
     Connection::kNone,
     1,
     nullptr,
     {2, 3}},
};

using DirectionParam = std::tuple<DirectionCase, int>;

std::string DirectionCaseName(const testing::TestParamInfo<DirectionParam>& info) {
    // Indexed by the direction value, so the order has to match the constants. The suffix also
    // keeps the names distinct when one case runs in four directions, which GoogleTest requires.
    static const char* const kNames[] = {"East", "West", "North", "South"};
    return std::string(std::get<0>(info.param).name) + kNames[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Directions, TryDirectionTest,
                         testing::Combine(testing::ValuesIn(kDirectionCases),
                                          testing::Values(kEast, kWest, kNorth, kSouth)),
                         DirectionCaseName);

TEST(TryDirection, NeighbourOnTheBorderLineDoesNotApply) {
    // Cells beside column 62 or row 62 look at the border: no door, no corridor, no draw.
    Level level;
    level.layout.cells.fill(WALL);
    level.layout.at(30, 61) = OPEN;
    level.layout.at(30, 62) = OPEN;
    level.layout.at(62, 30) = OPEN;
    level.layout.at(30, 1) = OPEN;
    level.layout.at(1, 30) = OPEN;
    for (Cell cell : {Cell{30, 62}, Cell{62, 30}, Cell{30, 1}, Cell{1, 30}}) {
        FloodFill(level.layout, level.reach, cell.row, cell.col, JOINING, WALL);
    }
    // With a first draw of 7 a corridor would be allowed, so the unchanged state at the end shows
    // that the border check comes before the draw.
    Random random(SeedWhoseFirstDrawIs(16, 7));
    const std::uint32_t state = random.state();
    int row = 30;
    int col = 62;
    EXPECT_EQ(TryDirection(level, random, row, col, kEast), Connection::kNone);
    row = 62;
    col = 30;
    EXPECT_EQ(TryDirection(level, random, row, col, kNorth), Connection::kNone);
    row = 30;
    col = 1;
    EXPECT_EQ(TryDirection(level, random, row, col, kWest), Connection::kNone);
    row = 1;
    col = 30;
    EXPECT_EQ(TryDirection(level, random, row, col, kSouth), Connection::kNone);
    EXPECT_EQ(random.state(), state);
}

// ---- The connection attempts --------------------------------------------------------------

TEST(MakeConnection, DrawsTheCellFirstThenTheFirstDirection) {
    // A row of five marked cells under a one-cell wall: every cell's only door leads north,
    // so the door shows which cell the first draw picked.
    const char* const picture = R"(
        #########
        #.......#
        #########
        #.....###
        #########)";
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Level level = LevelWithHoming(picture, {3, 1});
        FloodFill(level.layout, level.reach, 1, 1, JOINING, WALL);
        Random random(seed);
        int row = 0;
        int col = 0;
        ASSERT_EQ(MakeConnection(level, random, row, col), Connection::kDoor);
        Random reference(seed);
        // A second generator with the same seed replays the first draw. Draw(5) gives 0 to 4 and
        // the marked cells are numbered from the west, starting at column 1, so a 2 puts the door
        // at column 3.
        EXPECT_EQ((Cell{row, col}), (Cell{2, 1 + reference.Draw(5)})) << seed;
    }
}

TEST(MakeConnection, TriesTheDirectionsFromTheDrawnOneOn) {
    // One marked cell with a door east and a door north: the draw(64) after the pick says
    // which comes first in the order east, west, north, south.
    const char* const picture = R"(
        #####
        #...#
        #####
        #.#.#
        #####)";
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Level level;
        level.layout = GridFromPicture(picture, WALL);
        FloodFill(level.layout, level.reach, 1, 1, JOINING, WALL);
        Random random(seed);
        int row = 0;
        int col = 0;
        ASSERT_EQ(MakeConnection(level, random, row, col), Connection::kDoor);
        Random reference(seed);
        // The choice among marked cells uses up a draw even when there is one cell to choose from.
        reference.Draw(1);
        const int first = reference.Draw(64) % 4;
        // Starting on west (which does not apply here) or north, north comes before east.
        const bool north_first = first == kWest || first == kNorth;
        // Starting on south, which faces the border here, wraps round to east, so the door is then
        // at (1, 2).
        EXPECT_EQ((Cell{row, col}), north_first ? (Cell{2, 1}) : (Cell{1, 2})) << seed;
        EXPECT_EQ(random.state(), StateAfterDraws(seed, 2)) << seed;
    }
}

// ---- Joining rooms -------------------------------------------------------------------------

bool EveryNonWallCellIsHoming(const Level& level) {
    for (int i = 0; i < kGridSize * kGridSize; ++i) {
        const bool wall = level.layout.cells[static_cast<std::size_t>(i)] == WALL;
        const Code mark = level.reach.cells[static_cast<std::size_t>(i)];
        // Wall cells must carry no mark at all and the others HOMING, so a leftover JOINING mark
        // fails the check just like an unjoined room.
        if (wall ? mark != 0 : mark != HOMING) return false;
    }
    return true;
}

TEST(JoinRoom, PickInTheHomingZoneChangesNothing) {
    Level level = LevelWithHoming(kTwoRooms, {2, 1});
    const Level before = level;
    Random random(3);
    JoinRoom(level, random, 2, 2);
    EXPECT_EQ(random.state(), 3u);
    EXPECT_EQ(level.layout, before.layout);
    EXPECT_EQ(level.reach, before.reach);
}

TEST(JoinRoom, OneCellWallGetsADoor) {
    for (std::uint32_t seed : {1u, 2u, 3u, 1000u}) {
        Level level = LevelWithHoming(kTwoRooms, {2, 1});
        EXPECT_FALSE(HasWayOut(level));  // nothing is being joined yet
        Random random(seed);
        JoinRoom(level, random, 2, 6);
        EXPECT_EQ(CountCode(level.layout, DOOR), 1) << seed;
        int door_row = 0;
        for (int r = 1; r <= 3; ++r) door_row += level.layout.at(r, 4) == DOOR ? r : 0;
        EXPECT_NE(door_row, 0) << seed;
        EXPECT_TRUE(EveryNonWallCellIsHoming(level)) << seed;
    }
}

TEST(JoinRoom, ThickWallGetsACorridor) {
    const char* const picture = R"(
        ###########
        #...###...#
        #...###...#
        #...###...#
        ###########)";
    for (std::uint32_t seed : {1u, 2u, 3u, 1000u}) {
        Level level = LevelWithHoming(picture, {2, 1});
        Random random(seed);
        JoinRoom(level, random, 2, 8);
        // The wall covers columns 4 to 6, so the corridor takes three cells. How many attempts
        // pass before a 7 is drawn depends on the seed, so the draws are not compared.
        EXPECT_EQ(CountCode(level.layout, CORRIDOR_H), 3) << seed;
        EXPECT_EQ(CountCode(level.layout, DOOR), 0) << seed;
        EXPECT_TRUE(EveryNonWallCellIsHoming(level)) << seed;
    }
}

TEST(JoinRoom, FloodAfterADoorGoesOnThroughIt) {
    // The far room first meets the middle room, and the flood from the new door carries on.
    const char* const picture = R"(
        #############
        #...#...#...#
        #...#...#...#
        #...#...#...#
        #############)";
    for (std::uint32_t seed : {1u, 2u, 3u, 1000u}) {
        Level level = LevelWithHoming(picture, {2, 1});
        Random random(seed);
        JoinRoom(level, random, 2, 10);
        // One door for each of the walls at columns 8 and 4: the first joins the far room to the
        // middle one, which is not homing, so a second connection is needed.
        EXPECT_EQ(CountCode(level.layout, DOOR), 2) << seed;
        EXPECT_TRUE(EveryNonWallCellIsHoming(level)) << seed;
    }
}

TEST(JoinRoom, RoomWithNoWayOutIsWalledUpWithoutDraws) {
    // Diagonal to the homing room and behind thick walls: no door and no corridor can reach.
    Level level;
    level.layout.cells.fill(WALL);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) level.layout.at(r, c) = OPEN;
    }
    for (int r = 10; r <= 12; ++r) {
        for (int c = 10; c <= 12; ++c) level.layout.at(r, c) = OPEN;
    }
    FloodFill(level.layout, level.reach, 1, 1, HOMING, WALL);
    FloodFill(level.layout, level.reach, 11, 11, JOINING, WALL);
    EXPECT_FALSE(HasWayOut(level));
    ReplaceCode(level.reach, JOINING, 0);
    Random random(9);
    JoinRoom(level, random, 11, 11);
    EXPECT_EQ(random.state(), 9u);
    EXPECT_EQ(CountCode(level.layout, OPEN), 9);
    EXPECT_EQ(CountCode(level.reach, JOINING), 0);
    EXPECT_TRUE(EveryNonWallCellIsHoming(level));
}

TEST(HasWayOut, SeesDoorAndCorridorCandidates) {
    Level level = LevelWithHoming(kTwoRooms, {2, 6});
    FloodFill(level.layout, level.reach, 2, 1, JOINING, WALL);
    EXPECT_TRUE(HasWayOut(level));
    level = LevelWithHoming(kOneFlankOpen, {2, 10});
    FloodFill(level.layout, level.reach, 2, 1, JOINING, WALL);
    EXPECT_TRUE(HasWayOut(level));
    level = LevelWithHoming(kBothFlanksOpen, {2, 10});
    FloodFill(level.layout, level.reach, 2, 1, JOINING, WALL);
    EXPECT_TRUE(HasWayOut(level));  // a corridor along a flank's row reaches its little room
}

// JoinRoom with every marked cell found by a scan of `reach`, as the phase reads.
void JoinRoomByScans(Level& level, Random& random, int row, int col) {
    for (;;) {
        // Marks are rebuilt from nothing in each round, because a door or corridor made in the
        // last round has enlarged the area that (row, col) belongs to.
        ReplaceCode(level.reach, JOINING, 0);
        if (FloodToTarget(level.layout, level.reach, row, col, JOINING, WALL, HOMING) > 0) {
            ReplaceCode(level.reach, JOINING, HOMING);
            return;
        }
        if (!HasWayOut(level)) {
            // The layout serves as both map and target, so the flood turns the room itself into
            // wall.
            FloodFill(level.layout, level.layout, row, col, WALL, WALL);
            ReplaceCode(level.reach, JOINING, 0);
            return;
        }
        // After a door, row and col name the wall cell to open, and the next flood starts from
        // there, reaching the rooms on both sides. After a corridor they still name a cell of the
        // room being joined.
        if (MakeConnection(level, random, row, col) == Connection::kDoor) {
            level.layout.at(row, col) = DOOR;
        }
    }
}

TEST(ConnectAreas, SameLevelAndDrawsAsScanningForTheMarkedCells) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        RunState run;
        run.random.Seed(seed);
        DrawWallLines(run);
        FillBorderAreas(run);
        FillRandomAreas(run);
        if (!FindStartCell(run)) continue;
        // Copied after the start is set, so both runs begin with the same layout, marks and random
        // state.
        RunState plain = run;
        ConnectAreas(run);
        // Repeats the picking rule of ConnectAreas: column before row, and twenty misses in total,
        // not in a row. A hit leaves the count alone, and cells other than OPEN, such as doors and
        // corridors, count as misses.
        for (int misses = 0; misses < 20;) {
            const int col = plain.random.Draw(kGridSize);
            const int row = plain.random.Draw(kGridSize);
            if (plain.level.layout.at(row, col) != OPEN) {
                ++misses;
                continue;
            }
            JoinRoomByScans(plain.level, plain.random, row, col);
        }
        EXPECT_EQ(run.level.layout, plain.level.layout) << "seed " << seed;
        EXPECT_EQ(run.level.reach, plain.level.reach) << "seed " << seed;
        EXPECT_EQ(run.random.state(), plain.random.state()) << "seed " << seed;
    }
}

TEST(ConnectAreas, EndsAfterTwentyMisses) {
    auto run = std::make_unique<RunState>();
    run->level.layout.cells.fill(WALL);
    run->random.Seed(11);
    ConnectAreas(*run);
    // Every pick hits wall; twenty picks at two draws each make 40.
    EXPECT_EQ(run->random.state(), StateAfterDraws(11, 40));
}

TEST(ConnectAreas, PicksInTheHomingZoneCountNoMiss) {
    auto run = std::make_unique<RunState>();
    Grid& layout = run->level.layout;
    layout.cells.fill(WALL);
    for (int r = 10; r < 50; ++r) {
        for (int c = 10; c < 50; ++c) layout.at(r, c) = OPEN;
    }
    FloodFill(layout, run->level.reach, 20, 20, HOMING, WALL);
    const Grid before = layout;
    // Only picks on wall cells are misses; count the picks up to the twentieth.
    Random reference(11);
    int draws = 0;
    for (int misses = 0; misses < 20; draws += 2) {
        const int col = reference.Draw(64);
        const int row = reference.Draw(64);
        if (layout.at(row, col) != OPEN) ++misses;
    }
    // More than 40 draws means at least one pick fell inside the zone; with 40 the test would show
    // no more than the one above.
    ASSERT_GT(draws, 40);
    run->random.Seed(11);
    ConnectAreas(*run);
    EXPECT_EQ(run->random.state(), StateAfterDraws(11, draws));
    EXPECT_EQ(layout, before);
}

}  // namespace
}  // namespace qlix
