// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/pits.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"
#include "generator/stage1/zones_and_doors.h"
#include "tests/stage1/stage1_test_support.h"

namespace qlix {
namespace {

// ---- TraceWalkway --------------------------------------------------------------------------

struct WalkwayCase {
    const char* name;
    // In the pictures `o` is a pit cell and `=` the walkway; row 0 is the bottom line.
    const char* before;
    // The walkway enters through this exit, and the pit position given next lies directly inside
    // it; the step from one to the other gives the walkway its first direction.
    int exit_row;
    int exit_col;
    int pit_row;
    int pit_col;
    const char* after;
};

// Shows the case name in failure messages; the default would dump the struct's bytes.
void PrintTo(const WalkwayCase& c, std::ostream* os) { *os << c.name; }

class TraceWalkwayTest : public testing::TestWithParam<WalkwayCase> {};

// The cases cover running straight across, following a wall to an exit in it, and turning toward a
// side exit. In LShapedToASideWall the walkway enters at (2, 4), comes level with the corridor at
// (3, 7) on row 3, and runs east over columns 5 and 6. In AlongTheWallTheLowerSideFirst the exits
// at columns 2 and 6 are equally far from column 4, and the one at the lower column is taken.
TEST_P(TraceWalkwayTest, LaysTheWalkwayToTheOtherExit) {
    const WalkwayCase& test = GetParam();
    Grid layout = GridFromPicture(test.before, WALL);
    TraceWalkway(layout, test.exit_row, test.exit_col, test.pit_row, test.pit_col);
    // The comparison covers the area of the picture, not the rest of the grid.
    EXPECT_EQ(Cropped(layout, test.before), Drawn(test.after));
}

// Pit rooms of rows 2..4 and columns 2..6 with their exits in the walls around them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TraceWalkwayTest,
    testing::Values(WalkwayCase{"StraightAcrossToTheExitInLine", R"(
            #########
            ####^####
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ####^####
            #########)",
                                1, 4, 2, 4, R"(
            #########
            ####^####
            ##oo=oo##
            ##oo=oo##
            ##oo=oo##
            ####^####
            #########)"},
                    WalkwayCase{"StraightAcrossFromTheNorth", R"(
            #########
            ####^####
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ####^####
            #########)",
                                5, 4, 4, 4, R"(
            #########
            ####^####
            ##oo=oo##
            ##oo=oo##
            ##oo=oo##
            ####^####
            #########)"},
                    WalkwayCase{"AlongTheWallToAnExitInTheSameWall", R"(
            #########
            #########
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ###^#^###
            #########)",
                                1, 3, 2, 3, R"(
            #########
            #########
            ##ooooo##
            ##ooooo##
            ##o===o##
            ###^#^###
            #########)"},
                    WalkwayCase{"AlongTheWallTheLowerSideFirst", R"(
            #########
            #########
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ##^#^#^##
            #########)",
                                1, 4, 2, 4, R"(
            #########
            #########
            ##ooooo##
            ##ooooo##
            ##===oo##
            ##^#^#^##
            #########)"},
                    WalkwayCase{"LShapedToASideWall", R"(
            #########
            #########
            ##ooooo##
            ##ooooo-#
            ##ooooo##
            ####^####
            #########)",
                                1, 4, 2, 4, R"(
            #########
            #########
            ##ooooo##
            ##oo===-#
            ##oo=oo##
            ####^####
            #########)"},
                    WalkwayCase{"LShapedFromTheWestTurningNorth", R"(
            #########
            ####^####
            ##ooooo##
            #+ooooo##
            ##ooooo##
            #########
            #########)",
                                3, 1, 3, 2, R"(
            #########
            ####^####
            ##oo=oo##
            #+===oo##
            ##ooooo##
            #########
            #########)"},
                    WalkwayCase{"AcrossThenAlongTheFarWall", R"(
            #########
            #####^###
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ###^#####
            #########)",
                                1, 3, 2, 3, R"(
            #########
            #####^###
            ##o===o##
            ##o=ooo##
            ##o=ooo##
            ###^#####
            #########)"},
                    // The other exit lies in the entrance wall but off the entrance line; at the
                    // far wall both sides close and the walkway stays as laid.
                    WalkwayCase{"FarWallWithoutAnExitEndsWhenBothSidesClose", R"(
            #########
            #########
            ##ooooo##
            ##ooooo##
            ##ooooo##
            ##ooo#^##
            ###^#####
            #########)",
                                1, 3, 2, 3, R"(
            #########
            #########
            ##o=ooo##
            ##o=ooo##
            ##o=ooo##
            ##o=o#^##
            ###^#####
            #########)"}),
    [](const testing::TestParamInfo<WalkwayCase>& param_info) { return param_info.param.name; });

// ---- MakePitRoom and PlacePitRooms ---------------------------------------------------------

// A room with two doors in line, its exit counts made as the level's phases make them.
std::unique_ptr<RunState> TwoDoorRoom() {
    auto run = RunWithLayout(R"(
        #########
        ####^####
        ##.....##
        ##.....##
        ##.....##
        ####^####
        #########)");
    // MakePitRoom decides by `exit_count`, so the counts have to be filled in before it runs; here
    // each room cell gets 2.
    CountAllExits(*run);
    return run;
}

// Both doors stand in column 4, so the walkway is the same whichever of them it starts from, and
// one picture fits every seed.
const char* const kTwoDoorRoomAfter = R"(
    #########
    ####^####
    ##oo=oo##
    ##oo=oo##
    ##oo=oo##
    ####^####
    #########)";

TEST(MakePitRoom, TurnsATwoExitRoomIntoAPitWithAWalkway) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        auto run = TwoDoorRoom();
        Random random(seed);
        MakePitRoom(run->level, random, 3, 2);
        EXPECT_EQ(Cropped(run->level.layout, kTwoDoorRoomAfter), Drawn(kTwoDoorRoomAfter));
        // The state starts as the seed; a difference shows that making the walkway drew at least
        // once.
        EXPECT_NE(random.state(), seed);
        // exit_count still holds the room's count on its pit and walkway cells.
        EXPECT_EQ(run->level.exit_count.at(3, 4), 2);
    }
}

TEST(MakePitRoom, PicksThatConvertNothingMakeNoDraw) {
    auto run = TwoDoorRoom();
    Random random(8);
    MakePitRoom(run->level, random, 0, 0);  // wall
    MakePitRoom(run->level, random, 1, 4);  // exit
    EXPECT_EQ(random.state(), 8u);
    // This pick does convert the room; the state and layout saved after it are the reference for
    // the picks that follow.
    MakePitRoom(run->level, random, 3, 3);
    const Grid converted = run->level.layout;
    const std::uint32_t state = random.state();
    MakePitRoom(run->level, random, 2, 2);  // a PIT cell of the converted room
    EXPECT_EQ(random.state(), state);
    EXPECT_EQ(run->level.layout, converted);

    auto one_door = RunWithLayout(R"(
        #######
        ##...##
        ##...^.
        #######)");
    CountAllExits(*one_door);
    // The room has a single exit, so its count is not the 2 that the converted rooms have.
    MakePitRoom(one_door->level, random, 1, 3);
    EXPECT_EQ(random.state(), state);
    EXPECT_EQ(CountCode(one_door->level.layout, PIT), 0);
}

TEST(MakePitRoom, SecondPickOnTheWalkwayLaysItAgain) {
    auto run = TwoDoorRoom();
    Random random(21);
    MakePitRoom(run->level, random, 3, 3);
    const std::uint32_t state = random.state();
    // The walkway cell still has an exit count of 2 and is not PIT, so the room is handled again:
    // draws are made, but with both doors in line the result looks the same.
    MakePitRoom(run->level, random, 3, 4);  // a walkway cell
    EXPECT_NE(random.state(), state);
    EXPECT_EQ(Cropped(run->level.layout, kTwoDoorRoomAfter), Drawn(kTwoDoorRoomAfter));
}

TEST(MakePitRoom, WalkWithNoExitToReachMakesNoDraws) {
    // Cells with exit count 2 but no exit beside any of them: a pit without a walkway.
    auto run = RunWithLayout(R"(
        ######
        #....#
        #....#
        ######)");
    for (int r = 1; r <= 2; ++r) {
        // Set by hand, because counting the exits of this closed room would not give 2.
        for (int c = 1; c <= 4; ++c) run->level.exit_count.at(r, c) = 2;
    }
    Random random(4);
    MakePitRoom(run->level, random, 1, 1);
    EXPECT_EQ(random.state(), 4u);
    // All 2 by 4 cells turn into pit, and with no exit to begin or end at, no walkway is laid and
    // no draw is made.
    EXPECT_EQ(CountCode(run->level.layout, PIT), 8);
}

TEST(PlacePitRooms, NeverConvertsTheStartZone) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        auto run = TwoDoorRoom();
        // The only room that could become a pit is the start zone.
        run->level.start_row = 3;
        run->level.start_col = 3;
        NumberZones(*run);
        // Confirms the setup, so that the unchanged layout below can be put down to the start
        // zone.
        ASSERT_EQ(run->level.zones[1].start_zone, 1);
        const Grid before = run->level.layout;
        // Seeded after the setup, so the count of draws covers PlacePitRooms alone.
        run->random.Seed(seed);
        PlacePitRooms(*run);
        EXPECT_EQ(run->level.layout, before);
        // The 100 draws go to the picks alone; converting this two-door room would add draws for
        // its walkway, as the MakePitRoom tests show.
        EXPECT_EQ(run->random.state(), StateAfterDraws(seed, 100));
    }
}

// ---- SpreadPits ----------------------------------------------------------------------------

struct SpreadCase {
    const char* name;
    const char* before;
    const char* after;
};

void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class SpreadPitsTest : public testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadPitsTest, OpensThinWallsBetweenPits) {
    auto run = RunWithLayout(GetParam().before);
    SpreadPits(*run);
    EXPECT_EQ(Cropped(run->level.layout, GetParam().before), Drawn(GetParam().after));
}

// A wall cell between two opposite pit or walkway cells becomes pit unless an exit touches it. In
// WalkwaysCountExitsBlock (1, 4) lies between `o` and `=` and opens, while (1, 2) stays because of
// the exit at (2, 2). In ThickWallsStay (1, 5) opens, but (1, 2) and (1, 3) each have a pit on
// just one side.
INSTANTIATE_TEST_SUITE_P(Cases, SpreadPitsTest,
                         testing::Values(
                             // (2,3) opens between pits north and south; (2,2) was tested before
                             // that and stays; (2,4) then counts (2,3) as pit.
                             SpreadCase{"EachCellIsTestedOnceInScanOrder", R"(
            #######
            ###o###
            #o###o#
            ###o###
            #######)",
                                        R"(
            #######
            ###o###
            #o#ooo#
            ###o###
            #######)"},
                             SpreadCase{"WalkwaysCountExitsBlock", R"(
            ########
            ##^#####
            #o#o#=o#
            ########)",
                                        R"(
            ########
            ##^#####
            #o#oo=o#
            ########)"},
                             SpreadCase{"ThickWallsStay", R"(
            ########
            #o##o#o#
            ########)",
                                        R"(
            ########
            #o##ooo#
            ########)"}),
                         [](const testing::TestParamInfo<SpreadCase>& param_info) {
                             // GoogleTest needs distinct names made of letters, digits and
                             // underscores, so each case name has to keep to that.
                             return param_info.param.name;
                         });

}  // namespace
}  // namespace qlix
