// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/grid/grid.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

// Pins down how levels start out, how text pictures turn into grids and back, and how codes are
// read as signed bytes. Pictures are written north side up, so their last line becomes row 0.
// Cells outside a picture take the fill code.
TEST(Grid, StartsAllZero) {
    Level level;
    for (const Grid* layer :
         {&level.layout, &level.exit_count, &level.features, &level.reach, &level.zone_id,
          &level.lights, &level.occupants, &level.sky, &level.nodes}) {
        EXPECT_EQ(CountCode(*layer, 0), 4096);
    }
    EXPECT_EQ(level.zones[99].cell_count, 0);
    EXPECT_EQ(level.doors[99].zone_b, 0);
}

TEST(Grid, PictureRowsGrowNorthFromTheLastLine) {
    const Grid grid = GridFromPicture(R"(
        #s#
        #.+
        ###)");
    EXPECT_EQ(grid.at(0, 0), WALL);
    EXPECT_EQ(grid.at(1, 1), OPEN);
    EXPECT_EQ(grid.at(1, 2), JUNCTION);
    EXPECT_EQ(grid.at(2, 1), 's');
    EXPECT_EQ(grid.at(2, 3), OPEN);  // outside the picture: the fill code
    EXPECT_EQ(GridToPicture(grid, 3, 3), "#s#\n#.+\n###\n");
}

TEST(Grid, PictureFillAndWalkway) {
    const Grid grid = GridFromPicture("=.\n", WALL);
    EXPECT_EQ(grid.at(0, 0), WALKWAY);
    EXPECT_EQ(grid.at(0, 1), OPEN);
    EXPECT_EQ(grid.at(63, 63), WALL);
}

// Here '.' stays the character '.', where GridFromPicture would turn it into OPEN; a space is
// stored as 0.
TEST(Grid, RawPictureKeepsCharacters) {
    const Grid grid = GridFromRawPicture("..d\n! .");
    EXPECT_EQ(grid.at(1, 0), '.');
    EXPECT_EQ(grid.at(1, 2), 'd');
    EXPECT_EQ(grid.at(0, 1), 0);
    EXPECT_EQ(GridToRawPicture(grid, 2, 3), "..d\n! .\n");
}

TEST(Grid, SignedByteStorage) {
    EXPECT_EQ(AsSigned(AsCode(-1)), -1);
    EXPECT_EQ(AsSigned(AsCode(99)), 99);
    // 200 does not fit a signed byte, so it reads as 200 - 256 = -56.
    EXPECT_EQ(AsSigned(200), -56);
}

}  // namespace
}  // namespace qlix
