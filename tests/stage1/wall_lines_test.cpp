// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage1/wall_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "generator/grid/primitives.h"
#include "tests/stage1/stage1_test_support.h"

namespace qlix {
namespace {

// Tests how wall lines are drawn and how the areas between them are filled. The probe cases fix
// which axis ProbeLineAxis picks for a seed cell and a set of walls. The DrawWallLine tests replay
// the same seed in a second random source to learn the cell and axis, and compare generator states
// to count draws, so the number and order of draws are tested as well. The other tests run the
// line drawing and the two fill passes on small, known layouts.
struct ProbeCase {
    const char* name;
    int row;
    int col;
    int axis;  // the drawn axis the probe starts on
    std::vector<std::pair<int, int>> walls;
    std::optional<int> expected;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeLineAxisTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeLineAxisTest, DecidesOnlyByWallsAtDistanceOneToFour) {
    const ProbeCase& probe = GetParam();
    Grid layout;
    for (auto [row, col] : probe.walls) layout.at(row, col) = WALL;
    EXPECT_EQ(ProbeLineAxis(layout, probe.row, probe.col, probe.axis), probe.expected);
}

// From a row start the tests go row 1, column 1, row 2, column 2 and so on. In NearerColumnWins
// the column wall at (28, 30) is two away and is met before the row wall at (30, 33), three away.
// The seed at (0, 0) gives no axis, so cells beyond the border do not count as walls.
INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeLineAxisTest,
    testing::Values(
        ProbeCase{"NoWall", 30, 30, kAxisRow, {}, std::nullopt},
        ProbeCase{"RowWallAtOne", 30, 30, kAxisRow, {{30, 31}}, kAxisRow},
        ProbeCase{"ColumnWallAtOneTestedInTheSameStep", 30, 30, kAxisRow, {{31, 30}}, kAxisColumn},
        // Starting on the column, the row is first tested at distance 2.
        ProbeCase{
            "RowWallAtOneMissedFromColumnStart", 30, 30, kAxisColumn, {{30, 29}}, std::nullopt},
        ProbeCase{"RowWallAtTwoFromColumnStart", 30, 30, kAxisColumn, {{30, 32}}, kAxisRow},
        // Every later step tests the row before the column.
        ProbeCase{"RowBeforeColumnAtTheSameDistance",
                  30,
                  30,
                  kAxisColumn,
                  {{30, 28}, {28, 30}},
                  kAxisRow},
        ProbeCase{"NearerColumnWins", 30, 30, kAxisRow, {{30, 33}, {28, 30}}, kAxisColumn},
        ProbeCase{"RowWallAtFourKeepsItsAxis", 30, 30, kAxisColumn, {{30, 26}}, kAxisRow},
        ProbeCase{"ColumnWallAtFourKeepsItsAxis", 30, 30, kAxisRow, {{26, 30}}, kAxisColumn},
        ProbeCase{"RowWallAtFiveDoesNotDecide", 30, 30, kAxisRow, {{30, 35}}, std::nullopt},
        ProbeCase{"ColumnWallAtFiveDoesNotDecide", 30, 30, kAxisColumn, {{25, 30}}, std::nullopt},
        ProbeCase{"CornerSeedLooksOnlyInside", 0, 0, kAxisRow, {}, std::nullopt},
        ProbeCase{"EdgeSeedFindsWallInside", 63, 63, kAxisColumn, {{63, 61}}, kAxisRow}),
    [](const testing::TestParamInfo<ProbeCase>& param_info) { return param_info.param.name; });

// Builds a grid with one wall at `distance` along the row of the seed cell that the seed's
// first two draws give, runs one line and reports how many draws it took.
struct RowWallRun {
    Grid layout;
    int row = 0;
    int col = 0;
    int wall_col = 0;
    int draws = -1;
};

RowWallRun DrawWithRowWallAt(std::uint32_t seed, int distance) {
    RowWallRun run;
    Random reference(seed);
    // Column first, then row: the replay has to draw in the order DrawWallLine does, or the wall
    // is placed for another cell.
    run.col = reference.Draw(64);
    run.row = reference.Draw(64);
    // Places the wall to the east, or to the west where the east side is too short. Column 61 with
    // distance 4 would give 65, past the last column 63, so the wall goes to 57.
    run.wall_col = run.col + distance <= 63 ? run.col + distance : run.col - distance;
    run.layout.at(run.row, run.wall_col) = WALL;
    Random random(seed);
    DrawWallLine(run.layout, random);
    for (int draws = 0; draws < 10; ++draws) {
        if (StateAfterDraws(seed, draws) == random.state()) run.draws = draws;
    }
    return run;
}

TEST(DrawWallLine, WallAtDistanceFourSavesTheSecondAxisDraw) {
    for (std::uint32_t seed : {1u, 77u, 4242u, 99991u}) {
        const RowWallRun run = DrawWithRowWallAt(seed, 4);
        // The three are column, row and first axis. The probe then finds the wall whichever axis
        // was drawn, so no second axis draw follows.
        EXPECT_EQ(run.draws, 3) << seed;
        // The line ran along the row whatever axis was drawn, and ended against the wall.
        int walls = 0;
        for (int c = 0; c < 64; ++c) {
            // The line runs from the wall to the far border. With the seed cell at column 20 the
            // wall is at 24, and columns 0 to 24 are wall, 25 cells.
            const bool on_line = run.wall_col > run.col ? c <= run.wall_col : c >= run.wall_col;
            EXPECT_EQ(run.layout.at(run.row, c) == WALL, on_line) << seed << " " << c;
            walls += on_line ? 1 : 0;
        }
        EXPECT_EQ(CountCode(run.layout, WALL), walls) << seed;
    }
}

TEST(DrawWallLine, WallAtDistanceFiveCostsAnotherDraw) {
    for (std::uint32_t seed : {1u, 77u, 4242u, 99991u}) {
        const RowWallRun run = DrawWithRowWallAt(seed, 5);
        // This wall is out of the probe's reach, so the axis is drawn again and the second result
        // decides. The loop below skips the column, the row and the first axis to get at it.
        EXPECT_EQ(run.draws, 4) << seed;
        Random reference(seed);
        for (int i = 0; i < 3; ++i) reference.Next();
        const int axis = reference.Draw(2);
        // Takes the neighbour east of the seed cell, or west of it at the border. The placed wall
        // is five cells away, so this cell can be wall only if the line ran along the row.
        const int beside_col = run.col == 63 ? 62 : run.col + 1;
        const int beside_row = run.row == 63 ? 62 : run.row + 1;
        EXPECT_EQ(run.layout.at(run.row, beside_col) == WALL, axis == kAxisRow) << seed;
        EXPECT_EQ(run.layout.at(beside_row, run.col) == WALL, axis == kAxisColumn) << seed;
    }
}

TEST(DrawWallLine, FirstLineOnAnEmptyGridSpansTheGrid) {
    Grid layout;
    Random random(1);
    DrawWallLine(layout, random);
    EXPECT_EQ(random.state(), StateAfterDraws(1, 4));
    EXPECT_EQ(CountCode(layout, WALL), 64);
    Random reference(1);
    const int col = reference.Draw(64);
    const int row = reference.Draw(64);
    reference.Next();
    const int axis = reference.Draw(2);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(axis == kAxisRow ? layout.at(row, i) : layout.at(i, col), WALL);
    }
}

TEST(DrawLine, StopsBeforeTheFirstCellThatIsNotOpen) {
    Grid layout = GridFromPicture(R"(
        ..........
        ..#....#..
        ..........)");
    DrawLine(layout, 1, 4, kAxisRow);
    EXPECT_EQ(GridToPicture(layout, 3, 10), "..........\n..######..\n..........\n");
}

TEST(DrawLine, SeedCellOnAWallStillExtendsBothWays) {
    Grid layout = GridFromPicture(R"(
        .....
        .....
        ..#..
        .....
        .....)");
    DrawLine(layout, 2, 2, kAxisColumn);
    EXPECT_EQ(GridToPicture(layout, 5, 5), "..#..\n..#..\n..#..\n..#..\n..#..\n");
    EXPECT_EQ(CountCode(layout, WALL), 64);  // up to row 63 too
}

TEST(FillBorderAreas, WallsUpEveryAreaTouchingTheBorder) {
    auto run = std::make_unique<RunState>();
    Grid& layout = run->level.layout;
    // A closed room in the middle of an otherwise open grid, and one touching the east edge.
    for (int c = 10; c <= 14; ++c) layout.at(10, c) = layout.at(14, c) = WALL;
    for (int r = 10; r <= 14; ++r) layout.at(r, 10) = layout.at(r, 14) = WALL;
    for (int r = 30; r <= 34; ++r) layout.at(r, 58) = WALL;
    for (int c = 58; c <= 63; ++c) layout.at(30, c) = layout.at(34, c) = WALL;
    FillBorderAreas(*run);
    // The nine are the 3 by 3 inside of the closed room. The eastern room has open cells at column
    // 63, so its inside, rows 31 to 33, is filled with the rest.
    EXPECT_EQ(CountCode(layout, OPEN), 9);
    for (int r = 11; r <= 13; ++r) {
        for (int c = 11; c <= 13; ++c) EXPECT_EQ(layout.at(r, c), OPEN);
    }
}

TEST(FillRandomAreas, OnlyMissesEndAfterEightyMisses) {
    auto run = std::make_unique<RunState>();
    run->level.layout.cells.fill(WALL);
    run->random.Seed(5);
    FillRandomAreas(*run);
    // Each pick takes two draws, a column and a row, and every pick here meets a wall: 80 picks
    // make 160 draws.
    EXPECT_EQ(run->random.state(), StateAfterDraws(5, 160));
}

TEST(FillRandomAreas, EightHitsInARowEndAfterSixteenDraws) {
    auto run = std::make_unique<RunState>();
    Grid& layout = run->level.layout;
    layout.cells.fill(WALL);
    // Open exactly the cells the first eight picks will land on, each its own area.
    Random reference(5);
    for (int pick = 0; pick < 8; ++pick) {
        const int col = 16 + reference.Draw(32);
        const int row = 16 + reference.Draw(32);
        // A pick that came twice would find its area already filled the second time and count as a
        // miss, which would break the row of eight hits.
        ASSERT_EQ(layout.at(row, col), WALL) << "seed repeats a pick";
        layout.at(row, col) = OPEN;
    }
    run->random.Seed(5);
    FillRandomAreas(*run);
    EXPECT_EQ(run->random.state(), StateAfterDraws(5, 16));
    EXPECT_EQ(CountCode(layout, WALL), 4096);
}

}  // namespace
}  // namespace qlix
