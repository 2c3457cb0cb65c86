// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/level_end.h"

#include <gtest/gtest.h>

#include <optional>

#include "generator/grid/random.h"
#include "placement_fixture.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Checks where the level end goes: the cell reached last by a walk that spreads from the start in
// steps north, south, east and west. FarthestCell records the pass that reached each cell in a
// reach grid, and PlaceLevelEnd turns its answer into a feature on the level. Small pictures pin
// down ties, blocking codes and the case of no reachable cell. Random grids then compare the walk
// with FarthestCellByScans, a slow but simple version of the same rule.
TEST(FarthestCell, TiesGoToTheHighestRowThenTheHighestColumn) {
    // From the middle of a 5 x 5 room the four corners are all four steps away.
    auto run = RunFromPicture(R"(
        #######
        #.....#
        #.....#
        #..s..#
        #.....#
        #.....#
        #######)",
                              1);
    Level& level = run->level;
    PlaceLevelEnd(*run);
    EXPECT_EQ(level.features.at(5, 5), LEVEL_END);
    EXPECT_EQ(CountCode(level.features, LEVEL_END), 1);
    EXPECT_EQ(level.features.at(3, 3), START);
}

struct Blocker {
    Code layout;
    Code feature;
    bool blocks;
};

void PrintTo(const Blocker& c, std::ostream* os) {
    *os << "layout " << test::CodeText(c.layout) << " feature " << test::CodeText(c.feature);
}

class WalkPassability : public ::testing::TestWithParam<Blocker> {};

// The cell at column 4 is the only way east. If it blocks, the walk ends at column 3; if not, it
// reaches column 8.
TEST_P(WalkPassability, CratesAndPitsBlockLooseCratesAndDoorsDoNot) {
    // A corridor of floor from the start east, with the tested cell at column 4.
    Grid layout = GridFromPicture(R"(
        ##########
        #........#
        ##########)",
                                  WALL);
    Grid features;
    layout.at(1, 4) = GetParam().layout;
    features.at(1, 4) = GetParam().feature;
    Grid reach;
    const std::optional<Cell> end = FarthestCell(Cell{1, 1}, layout, reach, features);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, (Cell{1, GetParam().blocks ? 3 : 8}));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, WalkPassability,
    ::testing::Values(Blocker{OPEN, CRATE_TALL, true}, Blocker{OPEN, CRATE_LOW, true},
                      Blocker{PIT, 0, true}, Blocker{WALL, 0, true},
                      Blocker{OPEN, LOOSE_CRATE, false}, Blocker{OPEN, LOOSE_STACK, false},
                      Blocker{OPEN, CRATE_SMALL, false}, Blocker{DOOR, 0, false},
                      Blocker{CORRIDOR_H, 0, false}, Blocker{WALKWAY, 0, false}),
    test::NameByValue());

TEST(FarthestCell, FollowsAWindingPathFarBeyondTheStoredPassNumbers) {
    // A serpentine through the whole grid: floor rows 1, 3, ..., 61 joined at alternate ends.
    Grid layout;
    layout.cells.fill(WALL);
    for (int row = 1; row <= 61; row += 2) {
        for (int col = 1; col <= 62; ++col) layout.at(row, col) = OPEN;
        // Rows 1, 5, 9 and so on are left at the east end, column 62, and rows 3, 7, 11 at the
        // west end, column 1. Row 59 gives 59 / 2 = 29, which is odd, so its link to row 61 is at
        // column 1.
        if (row + 2 <= 61) layout.at(row + 1, (row / 2) % 2 == 0 ? 62 : 1) = OPEN;
    }
    // Nearly 2000 steps along the path; row 61 runs west to east like row 1.
    Grid features;
    Grid reach;
    const std::optional<Cell> end = FarthestCell(Cell{1, 1}, layout, reach, features);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, (Cell{61, 62}));
    // Closing the last link ends the walk at the far end of row 59.
    layout.at(60, 1) = WALL;
    // The marks of the first walk must go, since a non-zero cell counts as already reached.
    reach.Clear();
    EXPECT_EQ(FarthestCell(Cell{1, 1}, layout, reach, features), (Cell{59, 1}));
}

// The walk as the passes define it: a scan of the whole grid per pass.
std::optional<Cell> FarthestCellByScans(Cell start, const Grid& layout, Grid& reach,
                                        const Grid& features) {
    std::optional<Cell> farthest;
    // Maps passes to 1..250 and never to 0, which means "not reached": pass 250 gives 250 and pass
    // 251 gives 1 again. Reuse does no harm, because the neighbours of a cell marked 250 passes
    // ago were joined long before.
    const auto mark = [](int pass) { return AsCode((pass - 1) % 250 + 1); };
    reach.at(start.row, start.col) = mark(1);
    for (int pass = 2;; ++pass) {
        bool joined = false;
        // The outermost rows and columns are never joined, which also keeps the four neighbour
        // reads inside the grid.
        for (int row = 1; row < kGridSize - 1; ++row) {
            for (int col = 1; col < kGridSize - 1; ++col) {
                if (reach.at(row, col) != 0 || !IsPassableForWalk(layout, features, row, col)) {
                    continue;
                }
                const Code previous = mark(pass - 1);
                if (reach.at(row - 1, col) == previous || reach.at(row + 1, col) == previous ||
                    reach.at(row, col - 1) == previous || reach.at(row, col + 1) == previous) {
                    reach.at(row, col) = mark(pass);
                    // Overwritten by every join, so it ends as the last cell scanned in the last
                    // successful pass. That gives the highest row, then the highest column.
                    farthest = Cell{row, col};
                    joined = true;
                }
            }
        }
        if (!joined) return farthest;
    }
}

TEST(FarthestCell, SameCellAndPassesAsAScanPerPass) {
    // Repeated entries set the odds. A ground_spread of 5 uses only the first five, four OPEN and
    // one WALL; 8 brings in pits, doors and walkways.
    const Code grounds[] = {OPEN, OPEN, OPEN, OPEN, WALL, PIT, DOOR, WALKWAY};
    const Code crates[] = {0, 0, 0, 0, 0, CRATE_TALL, CRATE_LOW, LOOSE_CRATE};
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        Random random(seed);
        Grid layout;
        Grid features;
        // Open up to the border, so the walk meets the edge of the scanned rows and columns.
        const int ground_spread = 5 + random.Draw(4);
        for (Code& cell : layout.cells) cell = grounds[random.Draw(ground_spread)];
        for (Code& cell : features.cells) cell = crates[random.Draw(8)];
        const int start_row = random.Draw(kGridSize);
        const int start_col = random.Draw(kGridSize);
        Grid reach;
        Grid reach_by_scans;
        EXPECT_EQ(FarthestCell(Cell{start_row, start_col}, layout, reach, features),
                  FarthestCellByScans(Cell{start_row, start_col}, layout, reach_by_scans, features))
            << "seed " << seed;
        // Comparing the marks as well catches a walk that finds the right end through wrong
        // passes.
        EXPECT_EQ(reach, reach_by_scans) << "seed " << seed;
    }
}

TEST(PlaceLevelEnd, ReplacesALooseCrateAndClearsTheScratch) {
    auto run = RunFromPicture(R"(
        ######
        #s...#
        ######)",
                              1);
    Level& level = run->level;
    level.features.at(1, 4) = LOOSE_CRATE;
    // Stale marks everywhere would make each cell look reached, so the end is found only if the
    // scratch grid is cleared before the walk.
    level.reach.cells.fill('.');
    PlaceLevelEnd(*run);
    EXPECT_EQ(level.features.at(1, 4), LEVEL_END);
    EXPECT_EQ(level.reach.at(0, 0), 0);
}

TEST(PlaceLevelEnd, AStartThatReachesNothingKeepsItsMarkAndGetsNoEnd) {
    auto run = RunFromPicture(R"(
        ###
        #s#
        ###)",
                              1);
    Level& level = run->level;
    level.features.at(1, 1) = START;
    PlaceLevelEnd(*run);
    EXPECT_EQ(level.features.at(1, 1), START);
    EXPECT_EQ(CountCode(level.features, LEVEL_END), 0);
}

}  // namespace
}  // namespace qlix
