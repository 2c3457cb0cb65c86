// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/rectangles.h"

#include <gtest/gtest.h>

#include <vector>

namespace qlix {

// GoogleTest looks this up by the namespace of CellRect, and such a lookup does not see into an
// unnamed namespace. Moved into the one below, it would no longer be used and failures would show
// raw bytes.
void PrintTo(const CellRect& r, std::ostream* os) {
    *os << "rows " << r.row0 << ".." << r.row1 << " cols " << r.col0 << ".." << r.col1;
}

namespace {

// Takes the layer by reference because it is used up on the way: each rectangle found is marked in
// it. The vector keeps the order of the visits, which the tests compare as well.
std::vector<CellRect> AllRectangles(Grid& layer, Code code) {
    std::vector<CellRect> rects;
    ForEachRectangle(layer, code, [&](const CellRect& rect) { rects.push_back(rect); });
    return rects;
}

// The last line of a picture is row 0, the south edge. Expected rectangles are written row0, col0,
// row1, col1 with both ends included, so {1, 1, 2, 2} is a block of four cells.
struct MergeCase {
    const char* name;
    const char* picture;  // raw layer: 'x' marks the cells of the code; '.' keeps a cell apart
    Code code;
    std::vector<CellRect> expected;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class ExtractRectangleCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ExtractRectangleCases, TakesTheRectanglesInOrderAndMarksThem) {
    Grid layer = GridFromRawPicture(GetParam().picture);
    // The extraction overwrites the cells it takes, so the check below needs a copy from before
    // it.
    const Grid before = layer;
    EXPECT_EQ(AllRectangles(layer, GetParam().code), GetParam().expected);
    // Exactly the cells that held the code are TAKEN; the rest are untouched.
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code expected =
                before.at(row, col) == GetParam().code ? TAKEN : before.at(row, col);
            ASSERT_EQ(layer.at(row, col), expected) << row << "," << col;
        }
    }
}

// The two L shapes show that a rectangle grows east first and then north. With the foot east,
// (0,0) and (0,1) go together and (1,0) is left over. With row 0 only one cell wide, the column of
// rows 0 and 1 is taken and (1,1) is left over.
INSTANTIATE_TEST_SUITE_P(Shapes, ExtractRectangleCases,
                         ::testing::Values(MergeCase{"EmptyLayer", "", 'x', {}},
                                           MergeCase{"OneCell",
                                                     R"(
             ....
             ...x)",
                                                     'x',
                                                     {{0, 3, 0, 3}}},
                                           MergeCase{"TwoByTwoBlock",
                                                     R"(
             .xx
             .xx
             ...)",
                                                     'x',
                                                     {{1, 1, 2, 2}}},
                                           MergeCase{"LWithTheFootEast",
                                                     R"(
             x
             xx)",
                                                     'x',
                                                     {{0, 0, 0, 1}, {1, 0, 1, 0}}},
                                           MergeCase{"LWithTheFootNorthEast",
                                                     R"(
             xx
             x)",
                                                     'x',
                                                     {{0, 0, 1, 0}, {1, 1, 1, 1}}},
                                           MergeCase{"ColumnThenBlock",
                                                     R"(
             xxx
             xxx
             x  )",
                                                     'x',
                                                     {{0, 0, 2, 0}, {1, 1, 2, 2}}}),
                         [](const ::testing::TestParamInfo<MergeCase>& param_info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(param_info.param.name);
                         });

TEST(ExtractRectangle, FullRowGivesOneRectangleOfSixtyFourCells) {
    Grid layer;
    // The run reaches the last column, so growing east has to stop at the grid's edge.
    for (int col = 0; col < kGridSize; ++col) layer.at(5, col) = 'x';
    EXPECT_EQ(AllRectangles(layer, 'x'), (std::vector<CellRect>{{5, 0, 5, 63}}));
}

TEST(ExtractRectangle, EmptyLayerGivesNothingAndStaysAsItWas) {
    Grid layer;
    EXPECT_EQ(ExtractRectangle(layer, 'x'), std::nullopt);
    EXPECT_EQ(layer, Grid{});
}

TEST(ExtractRectangle, CodeZeroMergesEmptyCells) {
    Grid layer;
    // Zero is what a new grid holds everywhere, so the layer is filled with another code first to
    // leave just three empty cells. The one at (63, 63) shows that the search gets to the last
    // cell.
    layer.cells.fill('x');
    layer.at(0, 0) = 0;
    layer.at(0, 1) = 0;
    layer.at(63, 63) = 0;
    EXPECT_EQ(AllRectangles(layer, 0), (std::vector<CellRect>{{0, 0, 0, 1}, {63, 63, 63, 63}}));
}

TEST(ExtractRectangle, WholeLayerIsOneRectangle) {
    Grid layer;
    EXPECT_EQ(AllRectangles(layer, 0), (std::vector<CellRect>{{0, 0, 63, 63}}));
}

TEST(RectangleBox, SixtyFourUnitsPerCellFromTheSouthWestCorner) {
    const Box box = RectangleBox(CellRect{0, 0, 63, 63}, -32, 0);
    EXPECT_EQ(box.x1, -2048);
    EXPECT_EQ(box.x2, 2048);
    EXPECT_EQ(box.y1, -2048);
    EXPECT_EQ(box.y2, 2048);
    // The upper ends are included in the rectangle, so the box ends one cell further on. Column 5
    // alone gives x from 320 - 2048 = -1728 to 384 - 2048 = -1664, and rows 2 to 3 give y from
    // -1920 to -1792.
    const Box one = RectangleBox(CellRect{2, 5, 3, 5}, 0, 192);
    EXPECT_EQ(one.x1, 5 * 64 - 2048);
    EXPECT_EQ(one.x2, 6 * 64 - 2048);
    EXPECT_EQ(one.y1, 2 * 64 - 2048);
    EXPECT_EQ(one.y2, 4 * 64 - 2048);
    EXPECT_EQ(one.z1, 0);
    EXPECT_EQ(one.z2, 192);
}

}  // namespace
}  // namespace qlix
