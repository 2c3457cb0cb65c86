// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/crates.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/grid/primitives.h"
#include "tests/support/case_names.h"
#include "tests/support/random_steps.h"
#include "tests/support/test_level.h"

namespace qlix {
namespace {

using test::NumberedLevel;
using test::ZoneAt;

// A room with a door at each end and a one-cell neck between its halves.
constexpr const char* kNeckRoom = R"(
    #########
    ####^####
    #.......#
    #.......#
    ####.####
    #.......#
    #.......#
    ####^####
    #########)";

// One try of a crate at (crate_row, crate_col) in kNeckRoom, always counted from (2,1). The doors
// are at (1,4) and (7,4), and (4,4) is the single opening between rows 2-3 and rows 5-6. A crate
// on (4,4) therefore hides the far door, while one on (6,7) leaves both doors in reach and is
// kept.
struct TrialCase {
    const char* name;
    int crate_row;
    int crate_col;
    bool kept;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TrialCase& c, std::ostream* os) { *os << c.name; }

class TrialCrateTest : public ::testing::TestWithParam<TrialCase> {};

TEST_P(TrialCrateTest, TakesBackCratesThatCutOffAnExit) {
    const TrialCase& test = GetParam();
    Level level = NumberedLevel(kNeckRoom);
    // The expected results below hold only if the cell tried from carries the full count of 2, so
    // a wrong picture or numbering stops the test here.
    ASSERT_EQ(level.exit_count.at(2, 1), 2);
    const bool kept =
        PlaceTrialCrate(level.layout, level.exit_count, 2, 1, test.crate_row, test.crate_col);
    EXPECT_EQ(kept, test.kept);
    // A refused try has to put the floor back. This also covers (2,1), where the crate stands on
    // the very cell the count starts from.
    EXPECT_EQ(level.layout.at(test.crate_row, test.crate_col), kept ? TRIAL_CRATE : OPEN);
}

INSTANTIATE_TEST_SUITE_P(Crates, TrialCrateTest,
                         ::testing::Values(TrialCase{"InFrontOfTheFarDoor", 6, 4, false},
                                           TrialCase{"InFrontOfTheNearDoor", 2, 4, false},
                                           TrialCase{"OnTheNeck", 4, 4, false},
                                           TrialCase{"OnTheCellTriedFrom", 2, 1, false},
                                           TrialCase{"FarCorner", 6, 7, true},
                                           TrialCase{"BesideTheNeck", 3, 3, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The three tries share one level, so each is judged on the layout the earlier ones left behind.
// The third would close the way from the neck (4,4) to the door at (7,4).
TEST(TrialCrate, CratesAlreadyPlacedCountAgainstTheNextOne) {
    Level level = NumberedLevel(kNeckRoom);
    // Together (5,3) and (5,5) leave only (5,4) open between the neck and the far half.
    EXPECT_TRUE(PlaceTrialCrate(level.layout, level.exit_count, 2, 1, 5, 3));
    EXPECT_TRUE(PlaceTrialCrate(level.layout, level.exit_count, 2, 1, 5, 5));
    EXPECT_FALSE(PlaceTrialCrate(level.layout, level.exit_count, 2, 1, 5, 4));
    // Taking back the third crate must remove that crate alone and leave the kept ones standing.
    EXPECT_EQ(level.layout.at(5, 3), TRIAL_CRATE);
}

TEST(TrialCrate, RoomWhoseExitTouchesTwoCellsKeepsNoCrate) {
    // The door touches two floor cells: exit count 2, but only one exit cell.
    Level level = NumberedLevel(R"(
        ######
        #...^#
        #....#
        #....#
        ######)");
    // Row 0 is the bottom line of a picture, so the door is at (3,4) and touches (3,3) and (2,4).
    // The zone numbering gives 2, but walking the room from (1,1) finds one exit cell, and 1 can't
    // match 2.
    ASSERT_EQ(level.exit_count.at(1, 1), 2);
    // Neither crate blocks the way to the door: (1,4) is a corner and (2,2) can be walked around.
    // They are refused because of the count alone.
    EXPECT_FALSE(PlaceTrialCrate(level.layout, level.exit_count, 1, 1, 1, 4));
    EXPECT_FALSE(PlaceTrialCrate(level.layout, level.exit_count, 1, 1, 2, 2));
}

// A room with a neck, a door inside it, a pit cell, a crate of an earlier fill and an exit on
// its edge; the tries below also land on walls, doors and cells cut off from the start.
constexpr const char* kTrickyRoom = R"(
    ##########
    ####^#####
    #.....K..#
    #..^..#..#
    #..o..#..-
    ####.###.#
    #........#
    #...o....#
    ####^#####
    ##########)";

// Plays the same random tries on two copies of a level, one through the overload that carries a
// KnownExitCells and one through the overload without it. Result and layout are compared after
// every try, so remembered counts that go stale when a crate is kept or taken back show up at the
// try where the copies part.
TEST(TrialCrate, KnownCountsGiveTheSameTriesAsCountingEveryTime) {
    int kept_tries = 0;
    int taken_back_tries = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Level plain = NumberedLevel(kTrickyRoom);
        // Counts that most tries can meet, and a few that they cannot.
        const int exits = CountExitCells(plain.layout, 6, 1);
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                // Lowers the count in two cells of every row, 20 of the 100. For example (0,0)
                // gives 0 % 5 = 0 and gets exits - 1, while the start (6,1) gives 43 % 5 = 3 and
                // keeps exits.
                plain.exit_count.at(r, c) = AsCode((r * 7 + c) % 5 == 0 ? exits - 1 : exits);
            }
        }
        // The copy is made after the counts are rewritten, so both levels start out identical.
        Level known_level = plain;
        // Lives through all 400 tries of a seed, since reuse between tries is what is being
        // tested, and starts afresh with each seed because the level does too.
        KnownExitCells known;
        Random random(seed);
        for (int attempt = 0; attempt < 400; ++attempt) {
            const int crate_row = random.Draw(10);
            const int crate_col = random.Draw(10);
            const bool kept =
                PlaceTrialCrate(plain.layout, plain.exit_count, 6, 1, crate_row, crate_col);
            ASSERT_EQ(PlaceTrialCrate(known_level.layout, known_level.exit_count, 6, 1, crate_row,
                                      crate_col, known),
                      kept)
                << "seed " << seed << " try " << attempt;
            ASSERT_EQ(known_level.layout, plain.layout) << "seed " << seed << " try " << attempt;
            // The conditional yields one of the two counters as an lvalue, so exactly one of them
            // goes up per try.
            ++(kept ? kept_tries : taken_back_tries);
        }
    }
    // Out of 40 * 400 = 16000 tries both outcomes must be common. Otherwise the comparison above
    // could pass while exercising hardly more than one branch.
    EXPECT_GT(kept_tries, 1000);
    EXPECT_GT(taken_back_tries, 1000);
}

// The first cell of the zone is (2,4); rows 4 and 5 reach further west than column 4.
constexpr const char* kStepRoom = R"(
    #########
    #.......#
    #.......#
    ####....#
    ####....#
    ####^####
    #########)";

// The window takes its west edge from the first cell of the zone. With (2,4) first, rows 2 to 5
// each give columns 4 to 7, which makes 4 * 4 = 16 cells, listed row by row.
TEST(CrateWindow, RowsRestartAtTheFirstCellsColumn) {
    const Level level = NumberedLevel(kStepRoom);
    const Code zone = level.zone_id.at(2, 4);
    const std::vector<int> cells = CrateWindowCells(level.zone_id, zone, 2, 4);
    ASSERT_EQ(cells.size(), 16u);
    // A cell is packed into one int as row * kGridSize + column.
    EXPECT_EQ(cells.front(), 2 * kGridSize + 4);
    EXPECT_EQ(cells[4], 3 * kGridSize + 4);
    EXPECT_EQ(cells[8], 4 * kGridSize + 4);  // (4,1)..(4,3) are skipped
    EXPECT_EQ(cells.back(), 5 * kGridSize + 7);
}

class CrateRoomSeedTest : public ::testing::TestWithParam<std::uint32_t> {};

// The fill is picked at (5,1), which is in the zone but west of the window that starts at column
// 4. That cell can't receive a crate itself, so it is still a valid place to count exits from at
// the end.
TEST_P(CrateRoomSeedTest, TriesStayInTheWindowAndKeepEveryExit) {
    Level level = NumberedLevel(kStepRoom);
    Random random(GetParam());
    // A copy of the generator taken before the fill, from which DrawsBetween counts the draws
    // made.
    const Random before = random;
    FillCrateRoomAt(level, random, 5, 1);
    // The number of draws is the same for every seed, so it must not depend on how many tries keep
    // their crate.
    EXPECT_EQ(DrawsBetween(before, random), 500);
    EXPECT_EQ(level.zones[static_cast<std::size_t>(ZoneAt(level, 5, 1))].crate_room, 'B');
    int crates = 0;
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (level.layout.at(r, c) != TRIAL_CRATE) continue;
            ++crates;
            EXPECT_GE(c, 4) << "crate west of the window at " << r << "," << c;
        }
    }
    EXPECT_GT(crates, 0);
    EXPECT_EQ(level.layout.at(2, 4), OPEN);  // in front of the door
    // The door at (1,4) is the one exit, and its only floor neighbour is (2,4). Keeping that cell
    // open is needed but not enough, so the count also checks that a path from (5,1) still leads
    // there.
    EXPECT_EQ(CountExitCells(level.layout, 5, 1), 1);
}

// Marking the zone as the start zone moves the cell the tries are counted from to (start_row,
// start_col), here (3,6), although the fill is still picked at (5,1). A crate on the counting cell
// is refused, so (3,6) must end up open.
TEST_P(CrateRoomSeedTest, StartZoneIsTriedFromTheStartCell) {
    Level level = NumberedLevel(kStepRoom);
    const int zone = ZoneAt(level, 5, 1);
    level.zones[static_cast<std::size_t>(zone)].start_zone = 1;
    level.start_row = 3;
    level.start_col = 6;
    Random random(GetParam());
    FillCrateRoomAt(level, random, 5, 1);
    EXPECT_EQ(level.layout.at(3, 6), OPEN);
    EXPECT_EQ(CountExitCells(level.layout, 3, 6), 1);
    // Tried from the start cell, (5,1) itself may be walled in.
    EXPECT_EQ(level.zones[static_cast<std::size_t>(zone)].crate_room, 'B');
}

// Both fills use the same generator, so the second continues with new draws. It may add crates,
// but a try that hits a cell already holding one must not clear it, and both doors must still be
// reachable from (2,1) afterwards.
TEST_P(CrateRoomSeedTest, SecondFillKeepsTheCratesOfTheFirst) {
    Level level = NumberedLevel(kNeckRoom);
    Random random(GetParam());
    FillCrateRoomAt(level, random, 2, 1);
    const Grid first = level.layout;
    FillCrateRoomAt(level, random, 2, 1);
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (first.at(r, c) == TRIAL_CRATE) {
                EXPECT_EQ(level.layout.at(r, c), TRIAL_CRATE);
            }
        }
    }
    EXPECT_EQ(CountExitCells(level.layout, 2, 1), 2);
}

INSTANTIATE_TEST_SUITE_P(Crates, CrateRoomSeedTest, ::testing::Values(1u, 7u, 1234u, 99991u),
                         test::NameByValue());

// A cell at which FillCrateRoomAt must return without doing anything. With row 0 as the bottom
// line, (1,0) is the '^', (1,2) the wall between the rooms, and (2,4) lies in the room that has no
// door.
struct SkippedPick {
    const char* name;
    int row;
    int col;
};

void PrintTo(const SkippedPick& c, std::ostream* os) { *os << c.name; }

class SkippedPickTest : public ::testing::TestWithParam<SkippedPick> {};

TEST_P(SkippedPickTest, MakesNoDrawAndMarksNothing) {
    // The room on the right has no exit; (2,1) is a door.
    Level level = NumberedLevel(R"(
        #######
        #.#...#
        ^.#...#
        #######)");
    level.zone_id.at(1, 4) = 0;  // a floor cell the zone numbering never reached
    // Gives the cell a nonzero exit count, so that the missing zone, not a count of 0, is the
    // reason to skip it.
    level.exit_count.at(1, 4) = 1;
    const SkippedPick& pick = GetParam();
    Random random(5);
    const Random before = random;
    const Level original = level;
    FillCrateRoomAt(level, random, pick.row, pick.col);
    // Equal states mean that not a single draw was made. A skipped pick that used up draws would
    // shift all later random results.
    EXPECT_EQ(random.state(), before.state());
    EXPECT_EQ(level.layout, original.layout);
    for (const ZoneRecord& zone : level.zones) EXPECT_EQ(zone.crate_room, 0);
}

INSTANTIATE_TEST_SUITE_P(Crates, SkippedPickTest,
                         ::testing::Values(SkippedPick{"Wall", 1, 2}, SkippedPick{"Door", 1, 0},
                                           SkippedPick{"RoomWithoutExits", 2, 4},
                                           SkippedPick{"FloorWithoutZone", 1, 4}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With walls everywhere each pick is skipped as in the Wall case above, which leaves just the 40
// draws that choose the cells.
TEST(FillCrateRooms, LevelWithoutRoomsTakesOnlyTheCoordinateDraws) {
    RunState run;
    run.level.layout.cells.fill(WALL);
    run.random.Seed(42);
    const Random before = run.random;
    FillCrateRooms(run);
    EXPECT_EQ(DrawsBetween(before, run.random), 40);
    EXPECT_EQ(CountCode(run.level.features, 0), kGridSize * kGridSize);
}

TEST(FillCrateRooms, TrialCratesBecomeTallOrLowRowByRow) {
    Grid layout = GridFromPicture(R"(
        #K..
        K..K
        .K.#)");
    Grid features;
    Random random(3);
    // Replays the draws of the conversion: one Draw(2) per crate, from row 0 up and from west to
    // east, where 1 means low. The cells below are listed in that order, and changing it would
    // swap the crate kinds.
    Random expected = random;
    ConvertTrialCrates(layout, features, random);
    const int cells[][2] = {{0, 1}, {1, 0}, {1, 3}, {2, 1}};
    for (const auto& cell : cells) {
        const Code code = expected.Draw(2) == 1 ? CRATE_LOW : CRATE_TALL;
        EXPECT_EQ(features.at(cell[0], cell[1]), code);
        // The crate moves from the layout to the features, leaving plain floor beneath it.
        EXPECT_EQ(layout.at(cell[0], cell[1]), OPEN);
    }
    // Cells without a crate must not use a draw, so four crates account for the whole change of
    // state.
    EXPECT_EQ(random.state(), expected.state());
    EXPECT_EQ(CountCode(features, 0), kGridSize * kGridSize - 4);
}

// The four neighbours of cell (2,2), north, south, west, east: '#' wall, '.' floor, or a crate
// code standing on floor.
void SetNeighbours(Grid& layout, Grid& features, const char* sides) {
    // North is row + 1, so sides[0] goes to (3,2), sides[1] to (1,2), sides[2] to (2,1) and
    // sides[3] to (2,3). A '.' writes nothing, so callers pass fresh grids.
    const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const int r = 2 + offsets[i][0];
        const int c = 2 + offsets[i][1];
        if (sides[i] == '#') {
            layout.at(r, c) = WALL;
        } else if (sides[i] != '.') {
            features.at(r, c) = static_cast<Code>(sides[i]);
        }
    }
}

// The cell becomes a nook when at least three sides are closed by walls or by 'K' and 'k' crates,
// and at least one of them is such a crate. "K#.." has two closed sides and "###." has no crate,
// so both fail. A 'v' or '1' does not close a side, so "Kv#." counts only two.
struct NookCase {
    const char* sides;  // north, south, west, east
    bool small_crate;
};

void PrintTo(const NookCase& c, std::ostream* os) { *os << "sides " << c.sides; }

class CrateNookTest : public ::testing::TestWithParam<NookCase> {};

TEST_P(CrateNookTest, EnclosedOnThreeSidesWithACrate) {
    Grid layout;
    Grid features;
    SetNeighbours(layout, features, GetParam().sides);
    MarkCrateNooks(layout, features);
    EXPECT_EQ(features.at(2, 2), GetParam().small_crate ? CRATE_SMALL : Code{0});
}

INSTANTIATE_TEST_SUITE_P(Crates, CrateNookTest,
                         ::testing::Values(NookCase{"K##.", true}, NookCase{"k##.", true},
                                           NookCase{"Kk#.", true}, NookCase{"KKKK", true},
                                           NookCase{"K###", true}, NookCase{"K#..", false},
                                           NookCase{"###.", false}, NookCase{"v##.", false},
                                           NookCase{"Kv#.", false}, NookCase{"1##.", false}),
                         test::NameByMember<&NookCase::sides>());

// Going east, (1,2) has walls north and south and the tall crate to its west, so it is marked.
// (1,3) then has three walls and only the new small crate beside it. If that one counted, a single
// crate would fill a whole dead-end corridor.
TEST(CrateNooks, SmallCratesOfThePassDoNotCount) {
    Grid layout = GridFromPicture(R"(
        #####
        #...#
        #####)");
    Grid features;
    features.at(1, 1) = CRATE_TALL;
    MarkCrateNooks(layout, features);
    EXPECT_EQ(features.at(1, 2), CRATE_SMALL);
    EXPECT_EQ(features.at(1, 3), 0);
}

// Uses the enclosure "K##.", which is marked when the cell is empty floor, so only the contents of
// (2,2) can prevent it: first a feature already there, then a door in the layout.
TEST(CrateNooks, OnlyEmptyFloorCells) {
    Grid layout;
    Grid features;
    SetNeighbours(layout, features, "K##.");
    features.at(2, 2) = START;
    MarkCrateNooks(layout, features);
    EXPECT_EQ(features.at(2, 2), START);
    features.at(2, 2) = 0;
    layout.at(2, 2) = DOOR;
    MarkCrateNooks(layout, features);
    EXPECT_EQ(features.at(2, 2), 0);
}

// In a crate room a cell is a node with exactly one blocked side, or with two that meet in a
// corner, such as north and west in "#.#.". Two opposite sides, as in "##..", three sides or none
// give no node. Unlike in the nook cases, 'v' does block here, while '1' still doesn't.
struct NodeCase {
    const char* sides;  // north, south, west, east
    bool crate_room;
    bool node;
};

void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << c.sides << (c.crate_room ? " in a crate room" : " elsewhere");
}

class CrateRoomNodeTest : public ::testing::TestWithParam<NodeCase> {};

TEST_P(CrateRoomNodeTest, MarksCellsBesideOneBlockerOrInACorner) {
    const NodeCase& test = GetParam();
    Grid layout;
    Grid features;
    Grid zone_id;
    Grid nodes;
    ZoneTable zones{};
    zone_id.at(2, 2) = 7;
    // Without this mark the zone record stays zeroed, and the same "K..." that gives a node in a
    // crate room gives none.
    if (test.crate_room) zones[7].crate_room = 'B';
    SetNeighbours(layout, features, test.sides);
    MarkCrateRoomNodes(layout, features, zone_id, zones, nodes);
    EXPECT_EQ(nodes.at(2, 2), test.node ? NODE : Code{0});
}

INSTANTIATE_TEST_SUITE_P(
    Crates, CrateRoomNodeTest,
    ::testing::Values(NodeCase{"K...", true, true}, NodeCase{"#...", true, true},
                      NodeCase{"v...", true, true}, NodeCase{"#.#.", true, true},
                      NodeCase{"K..k", true, true}, NodeCase{"##..", true, false},
                      NodeCase{"..Kk", true, false}, NodeCase{"K#..", true, false},
                      NodeCase{"..KK", true, false}, NodeCase{"###.", true, false},
                      NodeCase{"....", true, false}, NodeCase{"1...", true, false},
                      NodeCase{"K...", false, false}),
    test::NameByValue());

}  // namespace
}  // namespace qlix
