// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/tidying.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"
#include "tests/stage1/stage1_test_support.h"

namespace qlix {
namespace {

// Tests the passes that tidy a layout: corridor cells become junctions or floor, unreached rooms
// are walled up, the floor in front of doors is marked and dead ends are trimmed. Each test builds
// a run from a text picture, calls the pass on it and checks the grids, mostly as text cropped to
// the picture's size. The passes share state through the run's level: FillUnreached reads the
// marks a flood fill left in reach, and the dead-end sweeps read the marks of MarkDoorSides, so
// those calls have to come first.
struct PictureCase {
    const char* name;
    // The result is cropped to the rows and columns this picture covers, so the after picture has
    // to cover just as many or the two strings can't match.
    const char* before;
    const char* after;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure would print
// the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<PictureCase>& info) { return info.param.name; }

// ---- TidyCorridors -------------------------------------------------------------------------

class TidyCorridorsTest : public testing::TestWithParam<PictureCase> {};

TEST_P(TidyCorridorsTest, TurnsCorridorCellsIntoJunctionsOrFloor) {
    auto run = RunWithLayout(GetParam().before);
    TidyCorridors(*run);
    // Drawing the after picture into a grid and back gives it the same form as the result, without
    // the blank first line and the indent of the raw strings.
    EXPECT_EQ(Cropped(run->level.layout, GetParam().before), Drawn(GetParam().after));
}

// What counts is what lies beside the corridor's run, not at its ends. In the door case row 3,
// column 4 has a door to its north and becomes '+', while column 2, with floor to its west, and
// column 7, with a door to its east, stay '-'. Floor beside the run turns the cell into floor
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, TidyCorridorsTest,
    testing::Values(PictureCase{"CrossingCellOfTheNorthSouthCorridor", R"(
            #######
            ###|###
            ###|###
            #--|--#
            ###|###
            #######)",
                                R"(
            #######
            ###|###
            ###|###
            #--+--#
            ###|###
            #######)"},
                    PictureCase{"CrossingCellOfTheEastWestCorridor", R"(
            #######
            ###|###
            #-----#
            ###|###
            #######)",
                                R"(
            #######
            ###|###
            #--+--#
            ###|###
            #######)"},
                    PictureCase{"CorridorAlongARoomBecomesFloor", R"(
            #######
            #.....#
            #.---.#
            #######)",
                                R"(
            #######
            #.....#
            #.....#
            #######)"},
                    PictureCase{"NorthSouthCorridorBesideFloorBecomesFloor", R"(
            #####
            #.|##
            #.|.#
            #.|##
            #####)",
                                R"(
            #####
            #..##
            #...#
            #..##
            #####)"},
                    PictureCase{"DoorBesideTheCorridorMakesAJunctionDoorAtItsEndDoesNot", R"(
            ##########
            ####.#####
            ####^#####
            #.------^.
            ##########)",
                                R"(
            ##########
            ####.#####
            ####^#####
            #.--+---^.
            ##########)"},
                    PictureCase{"DoorEastOfANorthSouthCorridor", R"(
            #####
            ##|##
            ##|^.
            ##|##
            #####)",
                                R"(
            #####
            ##|##
            ##+^.
            ##|##
            #####)"},
                    // A cell that became floor earlier in the scan turns the cell north of it to
                    // floor; the cell south of it was tidied before and keeps its code.
                    PictureCase{"FloorSpreadsNorthwardOnly", R"(
            #####
            #---#
            #---#
            #...#
            #---#
            #---#
            #####)",
                                R"(
            #####
            #...#
            #...#
            #...#
            #...#
            #---#
            #####)"}),
    CaseName);

// ---- FillUnreached and MarkDoorSides -------------------------------------------------------

TEST(FillUnreached, WallsUpRoomsOutsideTheHomingZoneOnly) {
    auto run = RunWithLayout(R"(
        ###########
        #..^..#...#
        #..#..#...#
        ###########)");
    // The flood is stopped only by walls, so from row 1, column 1 it passes the door at column 3
    // and marks both western rooms. The room at columns 7 to 9 stays unmarked, and FillUnreached
    // decides by these marks.
    FloodFill(run->level.layout, run->level.reach, 1, 1, HOMING, WALL);
    FillUnreached(*run);
    EXPECT_EQ(GridToPicture(run->level.layout, 4, 11),
              "###########\n#..^..#####\n#..#..#####\n###########\n");
}

TEST(MarkDoorSides, MarksTheFloorInFrontOfEachDoor) {
    auto run = RunWithLayout(R"(
        ##########
        #...^...##
        #...#.##-^
        ##########)");
    MarkDoorSides(*run);  // the corridor cell beside the second door is no floor
    EXPECT_EQ(CountCode(run->level.reach, BESIDE_DOOR), 2);
    EXPECT_EQ(run->level.reach.at(2, 3), BESIDE_DOOR);
    EXPECT_EQ(run->level.reach.at(2, 5), BESIDE_DOOR);
}

// ---- TrimDeadEnds --------------------------------------------------------------------------

struct TrimCase {
    const char* name;
    const char* before;
    const char* after_first_sweep;
    const char* after;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class TrimDeadEndsTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimDeadEndsTest, WallsUpDeadEndsInBothSweepDirections) {
    const TrimCase& test = GetParam();
    auto run = RunWithLayout(test.before);
    Grid& layout = run->level.layout;
    // Moves the start mark from the layout, where the picture put it, to the features, leaving
    // floor beneath. The sweeps then see an ordinary open cell and can spare it only by its
    // feature.
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (layout.at(r, c) == START) {
                layout.at(r, c) = OPEN;
                run->level.features.at(r, c) = START;
            }
        }
    }
    // The start cell shown as 's' again, for comparing with the pictures.
    auto shown = [&] {
        // Works on a copy, so that putting the mark back for display leaves the run as it was for
        // the next sweep.
        Grid grid = layout;
        for (int i = 0; i < kGridSize * kGridSize; ++i) {
            const std::size_t index = static_cast<std::size_t>(i);
            if (run->level.features.cells[index] == START) grid.cells[index] = START;
        }
        return Cropped(grid, test.before);
    };
    // Needed before the sweeps, which spare cells by these marks. In '#...^..#' column 6 has a
    // single open neighbour, column 5, and would be a dead end, but stays because column 5 is
    // marked.
    MarkDoorSides(*run);
    // This direction visits south before north and west before east. A dead end pointing west or
    // south is therefore eaten whole from its tip: once column 1 is wall, column 2 has one open
    // neighbour left when its turn comes, and so on up to the room.
    TrimDeadEndsSweep(run->level, false);
    EXPECT_EQ(shown(), Drawn(test.after_first_sweep)) << "first sweep";
    // The opposite direction takes what is left of dead ends pointing east or north. In the east
    // case the first sweep passed columns 4 to 7 while each still had two open neighbours and
    // walled only column 8; now 7, 6, 5 and 4 fall in turn.
    TrimDeadEndsSweep(run->level, true);
    EXPECT_EQ(shown(), Drawn(test.after)) << "second sweep";

    // TrimDeadEnds is exactly the two sweeps.
    auto again = RunWithLayout(test.before);
    // Carries over the start mark that the loop above made for the first run.
    again->level.features = run->level.features;
    ReplaceCode(again->level.layout, START, OPEN);
    MarkDoorSides(*again);
    TrimDeadEnds(*again);
    // Compares whole grids, so a difference outside the picture would show too.
    EXPECT_EQ(again->level.layout, layout);
}

// In the start case column 1 is walled first, which leaves the start at column 2 with one open
// neighbour, column 3. It is now a dead end itself and is kept for its feature alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimDeadEndsTest,
    testing::Values(TrimCase{"DeadEndWestGoesInTheFirstSweep", R"(
            ##########
            ######...#
            #........#
            ######...#
            ##########)",
                             R"(
            ##########
            ######...#
            ######...#
            ######...#
            ##########)",
                             R"(
            ##########
            ######...#
            ######...#
            ######...#
            ##########)"},
                    TrimCase{"DeadEndEastLosesOneCellThenTheRest", R"(
            ##########
            #...######
            #........#
            #...######
            ##########)",
                             R"(
            ##########
            #...######
            #.......##
            #...######
            ##########)",
                             R"(
            ##########
            #...######
            #...######
            #...######
            ##########)"},
                    TrimCase{"DeadEndSouthGoesInTheFirstSweep", R"(
            #####
            #...#
            #...#
            ##.##
            ##.##
            ##.##
            #####)",
                             R"(
            #####
            #...#
            #...#
            #####
            #####
            #####
            #####)",
                             R"(
            #####
            #...#
            #...#
            #####
            #####
            #####
            #####)"},
                    TrimCase{"DeadEndNorthMostlyInTheSecondSweep", R"(
            #####
            ##.##
            ##.##
            ##.##
            #...#
            #...#
            #####)",
                             R"(
            #####
            #####
            ##.##
            ##.##
            #...#
            #...#
            #####)",
                             R"(
            #####
            #####
            #####
            #####
            #...#
            #...#
            #####)"},
                    TrimCase{"PassageToADoorSurvives", R"(
            ##########
            #...######
            #.......^.
            #...######
            ##########)",
                             R"(
            ##########
            #...######
            #.......^.
            #...######
            ##########)",
                             R"(
            ##########
            #...######
            #.......^.
            #...######
            ##########)"},
                    // The cell in front of the door is marked, so its dead-end neighbour stays.
                    TrimCase{"DeadEndBesideTheCellInFrontOfADoorSurvives", R"(
            ########
            #...####
            #...^..#
            #...####
            ########)",
                             R"(
            ########
            #...####
            #...^..#
            #...####
            ########)",
                             R"(
            ########
            #...####
            #...^..#
            #...####
            ########)"},
                    TrimCase{"StartCellSurvivesItsDeadEndNeighbourDoesNot", R"(
            ##########
            ####...###
            #.s....###
            ####...###
            ##########)",
                             R"(
            ##########
            ####...###
            ##s....###
            ####...###
            ##########)",
                             R"(
            ##########
            ####...###
            ##s....###
            ####...###
            ##########)"},
                    TrimCase{"CorridorDeadEndIsNeverTrimmed", R"(
            ########
            #...####
            #...---#
            #...####
            ########)",
                             R"(
            ########
            #...####
            #...---#
            #...####
            ########)",
                             R"(
            ########
            #...####
            #...---#
            #...####
            ########)"}),
    [](const testing::TestParamInfo<TrimCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace qlix
