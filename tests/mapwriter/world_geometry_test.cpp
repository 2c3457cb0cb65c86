// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/world_geometry.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"
#include "tests/mapwriter/map_test_support.h"

namespace qlix {
namespace {

using namespace testing_support;

// Face alignments as the face lines print them, after the texture name.
constexpr char kFlat[] = "[ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1";   // top and bottom defaults
// The numbers are the u axis with its offset, the v axis with its offset, the rotation and the two
// scales. The tests compare them as text, so spacing counts too.
constexpr char kSideX[] = "[ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1";  // west and east defaults
constexpr char kSideY[] = "[ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1";  // north and south defaults
// Alignment of faces that look into a duct: here u runs down the z axis with offset -24 and the
// rotation is 90. kDuctX serves west and east faces, kDuctY north and south ones.
constexpr char kDuctX[] = "[ 0 0 -1 -24 ] [ 0 -1 0 0 ] 90 1 1";
constexpr char kDuctY[] = "[ 0 0 -1 -24 ] [ -1 0 0 0 ] 90 1 1";
// For the floor and ceiling faces inside an east-west duct. North-south ducts keep kFlat there.
constexpr char kCap[] = "[ 0 -1 0 0 ] [ -1 0 0 0 ] 90 1 1";

// Builds the same string that FaceTails cuts from a face line: texture name, one space, alignment.
std::string Tail(const char* texture, const char* alignment) {
    return std::string(texture) + " " + alignment;
}

// Six face tails with the given textures and the default alignments, except where `changed`
// (face index, alignment) says otherwise.
std::vector<std::string> Faces(std::array<const char*, 6> textures,
                               std::vector<std::pair<Face, const char*>> changed = {}) {
    // The order is top, bottom, west, east, north, south, the same as in `textures` and in the
    // file. FaceIndex has to number the faces in this order for an override to land on the right
    // one.
    std::array<const char*, 6> alignment = {kFlat, kFlat, kSideX, kSideX, kSideY, kSideY};
    for (const auto& [face, text] : changed) alignment[FaceIndex(face)] = text;
    std::vector<std::string> tails;
    for (std::size_t i = 0; i < 6; ++i) tails.push_back(Tail(textures[i], alignment[i]));
    return tails;
}

constexpr const char* W = "C2A1_W1";
constexpr const char* D = "DUCT_WALL03";

// Write is the short way for tests that need a layout alone. Tests that also set sky, lights or
// features fill run_ first and then call Finish, because text_ and map_ are made there and do not
// follow later changes to run_.
class WorldGeometry : public ::testing::Test {
protected:
    // Pictures have north at the top: row 0 is their last line and y grows with the row. In the
    // crate test the `e` stands in the last line, and its pad is expected in row 0.
    void Write(std::string_view layout_picture) {
        run_ = RunWithLayout(layout_picture);
        Finish();
    }
    void Finish() {
        text_ = WorldText(*run_);
        map_ = ParseMap(text_);
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // problems themselves.
        ASSERT_EQ(map_.problems, std::vector<std::string>{});
        ASSERT_EQ(map_.entities.size(), 1u);
    }
    std::vector<MapBrush> WithTexture(std::string_view texture) const {
        std::vector<MapBrush> found;
        for (const MapBrush& brush : Worldspawn(map_).brushes) {
            // One matching face is enough, so a duct block with a single duct face is found as
            // well. The copies keep file order, which the tests rely on when they index the
            // result.
            if (UsesTexture(brush, texture)) found.push_back(brush);
        }
        return found;
    }
    // World brushes sharing volume with the cell between z1 and z2.
    std::vector<MapBrush> InCell(int row, int col, int z1, int z2) const {
        // Touching does not count as sharing volume: asking for 0 to 128 leaves out a floor that
        // ends at 0 and a lintel that starts at 128. A brush merged over several cells is returned
        // for each cell it reaches.
        return BrushesIn(map_, CellBox(row, col, z1, z2));
    }

    std::unique_ptr<RunState> run_;
    std::string text_;
    ParsedMap map_;
};

TEST_F(WorldGeometry, LevelWithoutPitsHasNoPitBrushes) {
    Write(R"(
        #######
        #..^..#
        #.###.#
        #-+#..#
        #######)");
    // These three textures mark pit work: the sides of pit walls, the pit bottom, and the top of
    // pit walls together with the walkway slab.
    EXPECT_TRUE(WithTexture("C1A4_SILO2").empty());
    EXPECT_TRUE(WithTexture("BLACK").empty());
    EXPECT_TRUE(WithTexture("GENERIC015P").empty());
}

TEST_F(WorldGeometry, DoorwayGetsALintelAndAFloorAndNothingBetween) {
    Write(R"(
        #####
        #.^.#
        #####)");
    const std::vector<MapBrush> lintel = InCell(1, 2, 128, 192);
    ASSERT_EQ(lintel.size(), 1u);
    // Cell (1, 2) spans x -1920 to -1856 and y -1984 to -1920, from 2 * 64 - 2048 and 1 * 64 -
    // 2048. The lintel fills that square from 128 up to 192.
    EXPECT_TRUE(SameBox(lintel[0].box, CellBox(1, 2, 128, 192))) << BoxText(lintel[0].box);
    EXPECT_EQ(Textures(lintel[0]), "C2A1_W1 C2A1_W1 C2A1_W1 C2A1_W1 C2A1_W1 C2A1_W1");
    EXPECT_TRUE(InCell(1, 2, 0, 128).empty());
    const std::vector<MapBrush> floor = InCell(1, 2, -32, 0);
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_TRUE(UsesTexture(floor[0], "CRETE3_FLR05"));
    EXPECT_EQ(floor[0].box.z1, -32);
    EXPECT_EQ(floor[0].box.z2, 0);
}

TEST_F(WorldGeometry, OpenCellBesideAPitStandsOnThePitWall) {
    Write(R"(
        #######
        #.....#
        #.oo=.#
        #.....#
        #######)");
    // (2, 1) touches the pit: no floor slab, its floor is the top of the pit wall block.
    const std::vector<MapBrush> under = InCell(2, 1, -512, 0);
    // A floor slab written here as well would fill -32 to 0 a second time and make this count 2.
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].box.z1, -512);
    EXPECT_EQ(under[0].box.z2, 0);
    EXPECT_EQ(FaceTails(text_, under[0]),
              (std::vector<std::string>{Tail("GENERIC015P", kFlat), Tail("GENERIC015P", kFlat),
                                        Tail("C1A4_SILO2", "[ 0 1 0 0 ] [ 0 0 -1 1 ] 0 2 -2"),
                                        Tail("C1A4_SILO2", "[ 0 1 0 0 ] [ 0 0 -1 1 ] 0 2 -2"),
                                        Tail("C1A4_SILO2", "[ 1 0 0 0 ] [ 0 0 -1 1 ] 0 2 -2"),
                                        Tail("C1A4_SILO2", "[ 1 0 0 0 ] [ 0 0 -1 1 ] 0 2 -2")}));
    // A cell that only touches the pit at a corner keeps its own floor slab.
    const std::vector<MapBrush> corner = InCell(1, 1, -32, 0);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_TRUE(UsesTexture(corner[0], "CRETE3_FLR05"));
    // The walkway slab and the pit bottom under pit, walkway and ring alike.
    const std::vector<MapBrush> slab = WithTexture("GENERIC015P");
    ASSERT_FALSE(slab.empty());
    // The pit wall blocks carry GENERIC015P too, so this also fixes the file order: the walkway
    // slab, 8 units thick, comes before them.
    EXPECT_TRUE(SameBox(slab[0].box, CellBox(2, 4, -8, 0))) << BoxText(slab[0].box);
    // Columns 1 and 5 are the ring, 2 and 3 the pits, 4 the walkway. The bottom lies from -544 to
    // -512, right below the pit wall blocks, so the two do not overlap.
    for (int col = 1; col <= 5; ++col) {
        const std::vector<MapBrush> bottom = InCell(2, col, -544, -512);
        ASSERT_EQ(bottom.size(), 1u) << col;
        EXPECT_TRUE(UsesTexture(bottom[0], "BLACK"));
    }
}

TEST(MarkRing, OnlyTheSolidCornersOfAPitRingBecomePitWall) {
    Grid layout = GridFromPicture(R"(
        #####
        #.###
        #.o##
        #...#
        #####)",
                                  WALL);
    // The four cells that share a side with the pit are marked whether open or solid. Of the four
    // corner cells just the upper right one is a wall, so it is marked too, while the three open
    // corners stay open.
    MarkRing(layout, PIT, PIT_WALL);
    EXPECT_EQ(GridToPicture(layout, 5, 5),
              "#####\n"
              "#.TT#\n"
              "#ToT#\n"
              "#.T.#\n"
              "#####\n");
}

TEST_F(WorldGeometry, JunctionOnTheBorderGetsNothing) {
    Write(R"(
        #######
        #..|..#
        +-+++.#
        #..|..#
        ###+###)");
    // (2, 0) and (0, 3) are border cells; (2, 2) is an ordinary junction.
    EXPECT_TRUE(InCell(2, 0, -544, 192).empty());
    // The range runs from the underside of a pit bottom to the ceiling, so neither a floor slab
    // nor a duct block may be there. The ceiling starts at 192 and is not counted.
    EXPECT_TRUE(InCell(0, 3, -544, 192).empty());
    // The full set for a junction: a block above the duct, a block below it and four corner posts.
    EXPECT_EQ(InCell(2, 2, 0, 192).size(), 6u);
}

TEST_F(WorldGeometry, JunctionPostsTurnTheirInnerFacesToTheDuct) {
    Write(R"(
        #####
        #.|.#
        #-+-#
        #.|.#
        #####)");
    // The range starts at -32 to show that a junction has no floor slab: its lower block, from 0
    // to 48, is what one stands on.
    const std::vector<MapBrush> brushes = InCell(2, 2, -32, 192);
    ASSERT_EQ(brushes.size(), 6u);
    const Box cell = CellBox(2, 2, 0, 192);
    const std::vector<Box> boxes = {
        {cell.x1, cell.x2, cell.y1, cell.y2, 96, 192},
        {cell.x1, cell.x2, cell.y1, cell.y2, 0, 48},
        {cell.x1, cell.x1 + 8, cell.y2 - 8, cell.y2, 48, 96},
        {cell.x1, cell.x1 + 8, cell.y1, cell.y1 + 8, 48, 96},
        {cell.x2 - 8, cell.x2, cell.y1, cell.y1 + 8, 48, 96},
        {cell.x2 - 8, cell.x2, cell.y2 - 8, cell.y2, 48, 96},
    };
    // Listed in file order, matching `boxes`. A post shows the duct texture on the two sides
    // facing the crossing. The last post differs in one more face: its outer north side keeps the
    // wall texture but has a shifted, rotated alignment.
    const std::vector<std::vector<std::string>> faces = {
        Faces({W, D, W, W, W, W}),
        Faces({D, W, W, W, W, W}),
        Faces({W, W, W, D, W, D}, {{Face::kEast, kDuctX}, {Face::kSouth, kDuctY}}),
        Faces({W, W, W, D, D, W}, {{Face::kEast, kDuctX}, {Face::kNorth, kDuctY}}),
        Faces({W, W, D, W, D, W}, {{Face::kWest, kDuctX}, {Face::kNorth, kDuctY}}),
        Faces({W, W, D, W, W, D}, {{Face::kWest, kDuctX},
                                   {Face::kNorth, "[ 1 0 0 -24 ] [ 0 0 -1 0 ] 90 1 1"},
                                   {Face::kSouth, kDuctY}}),
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(SameBox(brushes[i].box, boxes[i])) << i << ": " << BoxText(brushes[i].box);
        EXPECT_EQ(FaceTails(text_, brushes[i]), faces[i]) << i;
    }
    EXPECT_EQ(run_->level.layout.at(2, 2), JUNCTION);
}

TEST_F(WorldGeometry, NorthSouthDuctsSideBySideMergeAndTakeTheirStripsFromTheWesternCell) {
    Write(R"(
        #####
        #...#
        #||##
        #...#
        #####)");
    const std::vector<MapBrush> duct = WithTexture(D);
    ASSERT_EQ(duct.size(), 4u);
    // Just the footprint of the merged pair, two cells wide and one deep. Its z values are unused,
    // as the boxes below bring their own.
    const Box rect = {1 * 64 - 2048, 3 * 64 - 2048, 2 * 64 - 2048, 3 * 64 - 2048, 0, 0};
    // The side strips are placed from the western cell alone: with x1 at -1984 they lie at -1984
    // to -1976 and -1928 to -1920. The eastern cell, from -1920 to -1856, gets none.
    const std::vector<Box> boxes = {
        {rect.x1, rect.x2, rect.y1, rect.y2, 96, 192},
        {rect.x1, rect.x2, rect.y1, rect.y2, 0, 48},
        {rect.x1, rect.x1 + 8, rect.y1, rect.y2, 48, 96},
        {rect.x1 + 56, rect.x1 + 64, rect.y1, rect.y2, 48, 96},
    };
    const std::vector<std::vector<std::string>> faces = {
        Faces({W, D, W, W, W, W}),
        Faces({D, W, W, W, W, W}),
        Faces({W, W, W, D, W, W}, {{Face::kEast, kDuctX}}),
        Faces({W, W, D, W, W, W}, {{Face::kWest, kDuctX}}),
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBox(duct[i].box, boxes[i])) << i << ": " << BoxText(duct[i].box);
        EXPECT_EQ(FaceTails(text_, duct[i]), faces[i]) << i;
    }
}

TEST_F(WorldGeometry, EastWestDuctCapsAndStripsFromTheSouthEdge) {
    Write(R"(
        #####
        #.#.#
        #.-.#
        #.-.#
        #####)");
    const std::vector<MapBrush> duct = WithTexture(D);
    ASSERT_EQ(duct.size(), 4u);
    // The two cells lie in rows 1 and 2, so the merged footprint runs from y -1984 to -1856. Both
    // strips fall into the southern cell, at -1984 to -1976 and -1928 to -1920.
    const Box rect = {2 * 64 - 2048, 3 * 64 - 2048, 1 * 64 - 2048, 3 * 64 - 2048, 0, 0};
    const std::vector<Box> boxes = {
        {rect.x1, rect.x2, rect.y1, rect.y2, 96, 192},
        {rect.x1, rect.x2, rect.y1, rect.y2, 0, 48},
        {rect.x1, rect.x2, rect.y1, rect.y1 + 8, 48, 96},
        {rect.x1, rect.x2, rect.y1 + 56, rect.y1 + 64, 48, 96},
    };
    const std::vector<std::vector<std::string>> faces = {
        Faces({W, D, W, W, W, W}, {{Face::kBottom, kCap}}),
        Faces({D, W, W, W, W, W}, {{Face::kTop, kCap}}),
        Faces({W, W, W, W, D, W}, {{Face::kNorth, kDuctY}}),
        Faces({W, W, W, W, W, D}, {{Face::kSouth, kDuctY}}),
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBox(duct[i].box, boxes[i])) << i << ": " << BoxText(duct[i].box);
        EXPECT_EQ(FaceTails(text_, duct[i]), faces[i]) << i;
    }
}

TEST_F(WorldGeometry, EveryCellHasExactlyOneCeilingOrSkyBrush) {
    run_ = RunWithLayout("");
    run_->level.sky = GridFromRawPicture(R"(
        /// /
        / / /
         ///
        //   /)");
    // A run of sky in the last row up to the last column, so that a brush ending on the grid's
    // outer edge, at x and y 2048, is checked as well.
    for (int col = 40; col < 64; ++col) run_->level.sky.at(63, col) = SKY;
    const Grid sky = run_->level.sky;
    Finish();
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            // Both kinds end at 216, but the sky is 8 thick and the ceiling 24. This range meets
            // either one, and a count of 2 would mean that they overlap.
            const std::vector<MapBrush> above = InCell(row, col, 192, 216);
            ASSERT_EQ(above.size(), 1u) << row << "," << col;
            const bool open_sky = sky.at(row, col) == SKY;
            EXPECT_EQ(above[0].box.z1, open_sky ? 208 : 192);
            EXPECT_EQ(above[0].box.z2, 216);
            EXPECT_TRUE(UsesTexture(above[0], open_sky ? "SKY" : "C1A2_C1"));
        }
    }
}

TEST_F(WorldGeometry, SandUnderTheSkyAndIndoorFloorElsewhere) {
    run_ = RunWithLayout(R"(
        #####
        #...#
        #...#
        #####)");
    run_->level.sky.at(1, 1) = SKY;
    run_->level.sky.at(0, 0) = SKY;  // a wall under the sky gets sand too, once walls are floor
    Finish();
    const std::vector<MapBrush> sand = WithTexture("OUT_SND2C");
    // The two sky cells touch at a corner only, so they cannot merge into one box and give two
    // brushes, the one of row 0 first.
    ASSERT_EQ(sand.size(), 2u);
    EXPECT_TRUE(SameBox(sand[0].box, CellBox(0, 0, -32, 0)));
    EXPECT_TRUE(SameBox(sand[1].box, CellBox(1, 1, -32, 0)));
    EXPECT_TRUE(UsesTexture(InCell(1, 2, -32, 0).at(0), "CRETE3_FLR05"));
    // Sand and indoor floor together cover every cell once.
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            // The walls around the room are included: they have a floor slab beneath them like the
            // open cells.
            ASSERT_EQ(InCell(row, col, -32, 0).size(), 1u) << row << "," << col;
        }
    }
}

TEST_F(WorldGeometry, CratesLightsAndThePad) {
    run_ = RunWithLayout("");
    run_->level.features = GridFromRawPicture(R"(
        KKv
        KKv
          e)");
    run_->level.lights = GridFromRawPicture(R"(
        L__L
        [
        [
        L)");
    Finish();
    const std::vector<MapBrush> crates = WithTexture("XCRATE11B");
    // The four K cells form one crate 128 units on each side. The two v cells form a low one, 48
    // high, which is found here because its top alone has this texture.
    ASSERT_EQ(crates.size(), 2u);
    EXPECT_TRUE(SameBox(crates[0].box, Box{-2048, -1920, -1984, -1856, 0, 128}))
        << BoxText(crates[0].box);
    EXPECT_EQ(Textures(crates[0]), "XCRATE11B XCRATE11B XCRATE11B XCRATE11B XCRATE11B XCRATE11B");
    EXPECT_TRUE(SameBox(crates[1].box, Box{-1920, -1856, -1984, -1856, 0, 48}))
        << BoxText(crates[1].box);
    EXPECT_EQ(Textures(crates[1]), "XCRATE11B XCRATE11A XCRATE11A XCRATE11A XCRATE11A XCRATE11A");

    const std::vector<MapBrush> trim = WithTexture("GENERIC027");
    ASSERT_EQ(trim.size(), 6u);  // three panels, a row strip, a column strip, the pad
    // The panel's lit face is its bottom one, looking down into the room. It is 4 thick and hangs
    // right under the ceiling, from 188 to 192.
    EXPECT_EQ(Textures(trim[0]),
              "GENERIC027 LITEPANEL1 GENERIC027 GENERIC027 GENERIC027 GENERIC027");
    EXPECT_TRUE(SameBox(trim[0].box, CellBox(0, 0, 188, 192)));
    // The row run along the south edge of its cells, the column run along their west edge.
    EXPECT_TRUE(SameBox(trim[3].box, Box{-1984, -1856, -1856, -1854, 190, 192}))
        << BoxText(trim[3].box);
    EXPECT_TRUE(SameBox(trim[4].box, Box{-2048, -2046, -1984, -1856, 190, 192}))
        << BoxText(trim[4].box);
    EXPECT_TRUE(SameBox(trim[5].box, CellBox(0, 2, 0, 8)));
    EXPECT_EQ(Textures(trim[5]),
              "C3A2_TELEPAD GENERIC027 GENERIC027 GENERIC027 GENERIC027 GENERIC027");
}

// The passes rewrite cells as they go (walls become floor, the ring around a pit becomes
// pit), but on copies of their own: the level stays as the layout stages left it, so every
// writer after them, and a second writing, reads the same level.
TEST_F(WorldGeometry, PitRingsGetPitBottomsAndTheLevelIsOnlyRead) {
    run_ = RunWithLayout(R"(
        ########
        #..^...#
        #.oo=o.#
        #|.--+.#
        ########)");
    run_->level.features.at(1, 1) = CRATE_TALL;
    run_->level.features.at(1, 6) = LEVEL_END;
    run_->level.lights.at(3, 3) = LIGHT_POINT;
    // A full copy taken before the writing, as the layers could otherwise only be compared with
    // themselves.
    const Level before = run_->level;
    Finish();

    // Pit bottoms under the pits, the walkway and the ring around them.
    Grid bottoms;  // OPEN everywhere
    // A bottom brush may cover several cells, so its box is turned back into rows and columns: y
    // -1984 gives (-1984 + 2048) / 64 = row 1. The upper edge belongs to the next cell and is left
    // out.
    for (const MapBrush& brush : WithTexture("BLACK")) {
        for (int row = (brush.box.y1 + 2048) / 64; row < (brush.box.y2 + 2048) / 64; ++row) {
            for (int col = (brush.box.x1 + 2048) / 64; col < (brush.box.x2 + 2048) / 64; ++col) {
                bottoms.at(row, col) = PIT;
            }
        }
    }
    // The duct cell (1, 1) touches a pit only at a corner and still gets a bottom, while the open
    // corner cells (1, 6), (3, 1) and (3, 6) do not.
    EXPECT_EQ(GridToPicture(bottoms, 5, 8),
              "........\n"
              "..oooo..\n"
              ".oooooo.\n"
              ".ooooo..\n"
              "........\n");

    for (const auto& [layer, kept] : {std::pair{&run_->level.layout, &before.layout},
                                      {&run_->level.features, &before.features},
                                      {&run_->level.sky, &before.sky},
                                      {&run_->level.lights, &before.lights}}) {
        EXPECT_EQ(GridToPicture(*layer), GridToPicture(*kept));
    }
    // Writing once more from the same run must give the same text, which would fail if the first
    // pass had left changed cells behind.
    EXPECT_EQ(WorldText(*run_), text_);
}

}  // namespace
}  // namespace qlix
