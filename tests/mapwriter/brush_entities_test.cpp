// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/brush_entities.h"

#include <gtest/gtest.h>

#include "generator/grid/primitives.h"
#include "tests/mapwriter/map_test_support.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using namespace testing_support;

// Checks the brush entities written for a level: kill triggers over pits, end triggers on the
// level end pad, grilles in duct ends and rails along walkways. A test builds a small layout or
// sets single cells, lets one writer append to a string, and parses that text back to compare
// keys, boxes and textures. Parsing goes through ParseEntities, so text the parser complains about
// fails the test whatever else is compared. In the layout pictures the last line is row 0, so
// north is up, and a cell measures 64 units with the grid's corner at -2048.
ParsedMap ParseEntities(const std::string& text) {
    ParsedMap map = ParseMap(text);
    EXPECT_EQ(map.problems, std::vector<std::string>{});
    return map;
}

// The pairs keep their order, so comparing with a parsed entity checks the order in which keys are
// written as well as their values.
std::vector<std::pair<std::string, std::string>> Keys(
    std::initializer_list<std::pair<const char*, const char*>> keys) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& [key, value] : keys) result.emplace_back(key, value);
    return result;
}

// The per-cell part over every inner cell, as the level writer runs it.
std::string AllCellBrushEntities(const RunState& run) {
    std::string out;
    // The outermost rows and columns are left out, as in BorderCellsAreNeverTested, where they
    // yield nothing.
    for (int row = 1; row <= kGridSize - 2; ++row) {
        for (int col = 1; col <= kGridSize - 2; ++col)
            WriteCellBrushEntities(run.level, out, row, col);
    }
    return out;
}

TEST(KillTriggers, LevelWithoutPitsHasNoKillTriggerAndNoRails) {
    auto run = RunWithLayout(R"(
        #######
        #..^..#
        #.###.#
        #-+#..#
        #######)");
    std::string out;
    WriteKillTriggers(run->level, out);
    EXPECT_EQ(out, "");
    // Only the class name of the rails is searched for, so other per-cell entities would not
    // disturb this check.
    EXPECT_EQ(AllCellBrushEntities(*run).find("func_wall"), std::string::npos);
}

// The walkway cell counts as part of the pit here. Without it the three pit cells would form an L,
// which takes two rectangles, and the single entity asserted below would not be enough.
TEST(KillTriggers, OneTriggerPerRectangleOfPitAndWalkwayCellsAtThePitBottom) {
    auto run = RunWithLayout(R"(
        ######
        #.oo.#
        #.o=.#
        #....#
        ######)");
    std::string out;
    WriteKillTriggers(run->level, out);
    const ParsedMap map = ParseEntities(out);
    ASSERT_EQ(map.entities.size(), 1u);
    const MapEntity& trigger = map.entities[0];
    EXPECT_EQ(trigger.keys,
              Keys({{"classname", "trigger_hurt"}, {"dmg", "999"}, {"damagetype", "32"}}));
    ASSERT_EQ(trigger.brushes.size(), 1u);
    // Columns 2 and 3 run from 2 * 64 - 2048 = -1920 to 4 * 64 - 2048 = -1792, and rows 2 and 3
    // give the same numbers. The trigger is 32 units high.
    EXPECT_TRUE(SameBox(trigger.brushes[0].box, Box{-1920, -1792, -1920, -1792, -512, -480}))
        << BoxText(trigger.brushes[0].box);
    EXPECT_EQ(Textures(trigger.brushes[0]),
              "AAATRIGGER AAATRIGGER AAATRIGGER AAATRIGGER AAATRIGGER AAATRIGGER");
}

TEST(EndTriggers, OneCellPadGivesTriggersSixteenUnitsSquareInItsCentre) {
    auto run = RunWithLayout("");
    run->level.features.at(10, 20) = LEVEL_END;
    // Copied before the call so that the last check can show that the writer leaves the features
    // unchanged.
    const Grid features = run->level.features;
    std::string out;
    WriteEndTriggers(run->level, out);
    const ParsedMap map = ParseEntities(out);
    ASSERT_EQ(map.entities.size(), 2u);
    EXPECT_EQ(map.entities[0].keys, Keys({{"classname", "trigger_once"}, {"target", "end_man"}}));
    EXPECT_EQ(map.entities[1].keys, Keys({{"classname", "trigger_endsection"},
                                          {"section", "_oem_end_logo"},
                                          {"spawnflags", "1"},
                                          {"targetname", "quit_to_menu"}}));
    // Only the cell's x1 and y1 are used below, so the two heights passed here do not matter.
    const Box cell = CellBox(10, 20, 0, 0);
    const Box once = map.entities[0].brushes.at(0).box;
    const Box section = map.entities[1].brushes.at(0).box;
    // 24 units are left free on each side of the 64, which leaves 16 in the middle. Both triggers
    // share this square and differ in height: 32 to 64 for the first, 128 to 144 for the second.
    EXPECT_TRUE(SameBox(once, Box{cell.x1 + 24, cell.x1 + 40, cell.y1 + 24, cell.y1 + 40, 32, 64}))
        << BoxText(once);
    EXPECT_TRUE(
        SameBox(section, Box{cell.x1 + 24, cell.x1 + 40, cell.y1 + 24, cell.y1 + 40, 128, 144}))
        << BoxText(section);
    EXPECT_EQ(run->level.features, features);
}

// Six cells give one pair of triggers, not a pair for each cell.
TEST(EndTriggers, LargerPadIsPulledInOnEverySide) {
    auto run = RunWithLayout("");
    for (int row = 4; row <= 5; ++row) {
        for (int col = 7; col <= 9; ++col) run->level.features.at(row, col) = LEVEL_END;
    }
    std::string out;
    WriteEndTriggers(run->level, out);
    const ParsedMap map = ParseEntities(out);
    ASSERT_EQ(map.entities.size(), 2u);
    // The same 24 units come off the pad's outer edges. In x the pad spans -1600 to -1408, so the
    // trigger spans 7 * 64 - 2024 = -1576 to 10 * 64 - 2072 = -1432.
    EXPECT_TRUE(SameBox(map.entities[0].brushes.at(0).box,
                        Box{7 * 64 - 2024, 10 * 64 - 2072, 4 * 64 - 2024, 6 * 64 - 2072, 32, 64}));
}

// One room cell at (row, col) with a duct cell on one side, and the plate expected between them.
// The plate's box lies in the duct's cell, not in the room's.
struct GrilleCase {
    const char* name;
    int row;
    int col;
    int duct_row;  // the duct cell beside (row, col)
    int duct_col;
    Code duct;
    Box box;
    // Follows from the column for a duct to the south or north, and from the row for one to the
    // west or east.
    int u_offset;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const GrilleCase& c, std::ostream* os) { *os << c.name; }

class Grilles : public ::testing::TestWithParam<GrilleCase> {};

TEST_P(Grilles, PlateInTheDuctEndWithItsPatternOffset) {
    const GrilleCase& g = GetParam();
    auto run = RunWithLayout("");
    run->level.layout.at(g.row, g.col) = OPEN;
    run->level.layout.at(g.duct_row, g.duct_col) = g.duct;
    std::string out;
    WriteCellBrushEntities(run->level, out, g.row, g.col);
    const ParsedMap map = ParseEntities(out);
    // Exactly one entity: the three sides without a duct must add nothing.
    ASSERT_EQ(map.entities.size(), 1u);
    EXPECT_EQ(map.entities[0].keys, Keys({{"classname", "func_breakable"},
                                          {"rendercolor", "0 0 0"},
                                          {"rendermode", "4"},
                                          {"renderamt", "255"},
                                          {"health", "10"},
                                          {"material", "2"}}));
    const MapBrush& plate = map.entities[0].brushes.at(0);
    EXPECT_TRUE(SameBox(plate.box, g.box)) << BoxText(plate.box);
    // A duct in another row means the plate is thin in y, so its large faces look north and south
    // and their texture runs along x. Otherwise they look west and east and it runs along y.
    const bool faces_y = g.duct_row != g.row;
    const std::string large = "{DUCT_VNT " + std::string(faces_y ? "[ 1 0 0 " : "[ 0 1 0 ") +
                              std::to_string(g.u_offset) + " ] [ 0 0 -1 0 ] 0 0.75 1";
    const std::vector<std::string> tails = FaceTails(out, plate);
    EXPECT_EQ(tails[FaceIndex(faces_y ? Face::kNorth : Face::kWest)], large);
    EXPECT_EQ(tails[FaceIndex(faces_y ? Face::kSouth : Face::kEast)], large);
    EXPECT_EQ(tails[FaceIndex(Face::kTop)], "{DUCT_VNT [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1");
    // A result of 0 means that the text starts with this texture. For this narrow side only the
    // start and the end are compared: no shift and a scale of 1, unlike the shifted and scaled
    // large faces.
    EXPECT_EQ(tails[FaceIndex(faces_y ? Face::kWest : Face::kNorth)].find("{DUCT_VNT [ "), 0u);
    EXPECT_NE(
        tails[FaceIndex(faces_y ? Face::kWest : Face::kNorth)].find(" 0 ] [ 0 0 -1 0 ] 0 1 1"),
        std::string::npos);
}

// West edge of a column and south edge of a row, so X(32) is 0 and Y(10) is -1408. The north edge
// of row 10 is Y(11).
constexpr int X(int col) { return col * 64 - 2048; }
constexpr int Y(int row) { return row * 64 - 2048; }

// Every plate is one unit thick, 48 wide and 48 high, set 8 units in from the cell's sides.
// Columns 30 to 34 go through the remainders -2 to 2 of (column - 32) % 3, which give the offsets
// 97, 75, 53, 31 and 9.
INSTANTIATE_TEST_SUITE_P(
    Sides, Grilles,
    ::testing::Values(
        GrilleCase{"SouthColumn31",
                   10,
                   31,
                   9,
                   31,
                   CORRIDOR_V,
                   {X(31) + 8, X(31) + 56, Y(10) - 1, Y(10), 48, 96},
                   75},
        GrilleCase{"SouthColumn32",
                   10,
                   32,
                   9,
                   32,
                   JUNCTION,
                   {X(32) + 8, X(32) + 56, Y(10) - 1, Y(10), 48, 96},
                   53},
        GrilleCase{"NorthColumn33",
                   10,
                   33,
                   11,
                   33,
                   CORRIDOR_V,
                   {X(33) + 8, X(33) + 56, Y(11), Y(11) + 1, 48, 96},
                   31},
        GrilleCase{"NorthColumn34",
                   10,
                   34,
                   11,
                   34,
                   CORRIDOR_V,
                   {X(34) + 8, X(34) + 56, Y(11), Y(11) + 1, 48, 96},
                   9},
        GrilleCase{"SouthColumn30",
                   10,
                   30,
                   9,
                   30,
                   CORRIDOR_V,
                   {X(30) + 8, X(30) + 56, Y(10) - 1, Y(10), 48, 96},
                   97},
        GrilleCase{"WestRow33",
                   33,
                   5,
                   33,
                   4,
                   CORRIDOR_H,
                   {X(5) - 1, X(5), Y(33) + 8, Y(33) + 56, 48, 96},
                   31},
        GrilleCase{
            "EastRow1", 1, 5, 1, 6, JUNCTION, {X(6), X(6) + 1, Y(1) + 8, Y(1) + 56, 48, 96}, 75}),
    [](const ::testing::TestParamInfo<GrilleCase>& param_info) {
        return std::string(param_info.param.name);
    });

// The expected offsets equal 53 - 22 * remainder, where C++ gives the remainder the sign of the
// dividend.
TEST(GrilleOffset, RemainderTruncatesTowardZero) {
    EXPECT_EQ(GrilleOffset(1), 75);  // (1 - 32) % 3 = -1
    EXPECT_EQ(GrilleOffset(29), 53);
    // (30 - 32) % 3 is -2, and 53 + 44 = 97. A remainder wrapped into 0 to 2 would be 1 and give
    // 31.
    EXPECT_EQ(GrilleOffset(30), 97);
    EXPECT_EQ(GrilleOffset(62), 53);
}

struct DuctEndCase {
    Code cell;
    Code duct;  // south of the cell
    bool grille;
};

void PrintTo(const DuctEndCase& c, std::ostream* os) {
    *os << test::CodeText(c.cell) << " north of " << test::CodeText(c.duct);
}

class DuctEnds : public ::testing::TestWithParam<DuctEndCase> {};

// Row 19 is south of row 20. Doors, open cells and walkways get a grille, while walls, pits and
// other duct cells do not.
TEST_P(DuctEnds, OnlyWalkableCellsCloseTheDuct) {
    auto run = RunWithLayout("");
    run->level.layout.at(20, 20) = GetParam().cell;
    run->level.layout.at(19, 20) = GetParam().duct;
    std::string out;
    WriteCellBrushEntities(run->level, out, 20, 20);
    // Compares two booleans, so an unexpected grille fails just as an absent one does.
    EXPECT_EQ(out.find("func_breakable") != std::string::npos, GetParam().grille) << out;
}

// The last case has a walkable cell, but the corridor beside it runs west to east and does not end
// there, so no grille is due.
INSTANTIATE_TEST_SUITE_P(Cells, DuctEnds,
                         ::testing::Values(DuctEndCase{DOOR, CORRIDOR_V, true},
                                           DuctEndCase{OPEN, JUNCTION, true},
                                           DuctEndCase{WALKWAY, CORRIDOR_V, true},
                                           DuctEndCase{WALL, CORRIDOR_V, false},
                                           DuctEndCase{PIT, CORRIDOR_V, false},
                                           DuctEndCase{CORRIDOR_V, CORRIDOR_V, false},
                                           DuctEndCase{OPEN, CORRIDOR_H, false}),
                         test::NameByValue());

TEST(Rails, WalkwayBetweenPitsWestAndEastGetsTwoRailsWestFirst) {
    auto run = RunWithLayout(R"(
        #####
        #.=.#
        #o=o#
        #.=.#
        #####)");
    std::string out;
    // Row 2, column 2 is the walkway in the middle of the picture.
    WriteCellBrushEntities(run->level, out, 2, 2);
    const ParsedMap map = ParseEntities(out);
    ASSERT_EQ(map.entities.size(), 2u);
    const Box cell = CellBox(2, 2, 0, 32);
    // Rails stand inside the walkway's own cell, one unit thick along the edge facing each pit.
    // The list is compared by index, so west has to be written before east.
    const std::vector<Box> boxes = {{cell.x1, cell.x1 + 1, cell.y1, cell.y2, 0, 32},
                                    {cell.x2 - 1, cell.x2, cell.y1, cell.y2, 0, 32}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(map.entities[i].keys, Keys({{"classname", "func_wall"},
                                              {"rendercolor", "0 0 0"},
                                              {"rendermode", "4"},
                                              {"renderamt", "255"}}));
        const MapBrush& rail = map.entities[i].brushes.at(0);
        EXPECT_TRUE(SameBox(rail.box, boxes[i])) << i << ": " << BoxText(rail.box);
        // {BLUE marks the two narrow ends, which for these rails face south and north. In the next
        // test the rails run the other way, and {BLUE moves to the west and east faces.
        EXPECT_EQ(Textures(rail), "GENERIC99C {RAIL1 {RAIL1 {RAIL1 {BLUE {BLUE");
    }
}

TEST(Rails, SouthAndNorthRailsHaveTheirEndsWestAndEast) {
    auto run = RunWithLayout(R"(
        #####
        #.o.#
        #^=^#
        #.o.#
        #####)");
    std::string out;
    WriteCellBrushEntities(run->level, out, 2, 2);
    const ParsedMap map = ParseEntities(out);
    ASSERT_EQ(map.entities.size(), 2u);
    const Box cell = CellBox(2, 2, 0, 32);
    // South comes first, then north.
    EXPECT_TRUE(SameBox(map.entities[0].brushes.at(0).box,
                        Box{cell.x1, cell.x2, cell.y1, cell.y1 + 1, 0, 32}));
    EXPECT_TRUE(SameBox(map.entities[1].brushes.at(0).box,
                        Box{cell.x1, cell.x2, cell.y2 - 1, cell.y2, 0, 32}));
    EXPECT_EQ(Textures(map.entities[0].brushes.at(0)),
              "GENERIC99C {RAIL1 {BLUE {BLUE {RAIL1 {RAIL1");
}

TEST(CellBrushEntities, BorderCellsAreNeverTested) {
    auto run = RunWithLayout("");
    // Makes the border a place where grilles would be due if it were examined: cell (0, 20), for
    // one, is open and has a CORRIDOR_V cell directly to its north, the arrangement that yields a
    // plate for inner cells.
    run->level.layout.cells.fill(OPEN);
    for (int i = 0; i < kGridSize; ++i) {
        run->level.layout.at(1, i) = CORRIDOR_V;
        run->level.layout.at(62, i) = CORRIDOR_V;
        run->level.layout.at(i, 1) = CORRIDOR_H;
        run->level.layout.at(i, 62) = CORRIDOR_H;
    }
    std::string out;
    // Goes round all four edges, corners included. A border cell has at least one neighbour
    // outside the grid, so there is no full set of sides to look at.
    for (int i = 0; i < kGridSize; ++i) {
        WriteCellBrushEntities(run->level, out, 0, i);
        WriteCellBrushEntities(run->level, out, 63, i);
        WriteCellBrushEntities(run->level, out, i, 0);
        WriteCellBrushEntities(run->level, out, i, 63);
    }
    EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace qlix
