// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mapwriter/map_structure.h"

#include <gtest/gtest.h>

#include "generator/mapwriter/brush_entities.h"
#include "generator/mapwriter/world_geometry.h"
#include "tests/mapwriter/map_test_support.h"

namespace qlix {
namespace {

using namespace testing_support;

// Checks the map parser with one good brush, with a table of texts that each break a rule, and
// with the output of the map writers for a small level. Fixtures are written with plain line
// feeds; Entity wraps a body in a worldspawn block and CrLf gives it the line ends the parser
// demands. Most broken cases are edits of kGood, and a case passes when its message is among those
// reported, as one fault can raise several.
std::string CrLf(std::string_view text) {
    std::string result;
    for (char ch : text) {
        if (ch == '\n') result += '\r';
        result += ch;
    }
    return result;
}

// A box of 64 x 64 x 192 units with its faces in the order top, bottom, west, east, north, south,
// each wound so that its normal points out. Only the last face has scales other than 1, and two
// different ones, so the read-back test would notice swapped fields.
const char kGoodBrush[] = R"({
( -2048 -1984 192 ) ( -1984 -1984 192 ) ( -1984 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -2048 -2048 0 ) ( -1984 -2048 0 ) ( -1984 -1984 0 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -2048 -1984 192 ) ( -2048 -2048 192 ) ( -2048 -2048 0 ) C2A1_W1 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -1984 0 ) ( -1984 -2048 0 ) ( -1984 -2048 192 ) C2A1_W1 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -1984 192 ) ( -2048 -1984 192 ) ( -2048 -1984 0 ) C2A1_W1 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -2048 0 ) ( -2048 -2048 0 ) ( -2048 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 0.75 -2
}
)";

// The body must use bare line feeds and end with one; text already converted would get a second
// carriage return.
std::string Entity(std::string_view body) {
    return CrLf("{\n\"classname\" \"worldspawn\"\n" + std::string(body) + "}\n");
}

TEST(MapStructure, WellFormedTextHasNoProblemsAndReadsBack) {
    const ParsedMap map =
        ParseMap(Entity(kGoodBrush) + CrLf("{\n\"classname\" \"info_null\"\n}\n"));
    // Comparing with an empty list, rather than calling empty(), makes a failure print the
    // messages.
    EXPECT_EQ(map.problems, std::vector<std::string>{});
    // The counts are asserted because the lines below index into these lists.
    ASSERT_EQ(map.entities.size(), 2u);
    ASSERT_EQ(map.entities[0].brushes.size(), 1u);
    const MapBrush& brush = map.entities[0].brushes[0];
    EXPECT_TRUE(brush.is_box);
    EXPECT_TRUE(SameBox(brush.box, Box{-2048, -1984, -2048, -1984, 0, 192}));
    EXPECT_EQ(brush.faces[5].scale_x, 0.75);
    EXPECT_EQ(brush.faces[5].scale_y, -2.0);
    EXPECT_EQ(map.entities[1].Value("classname"), "info_null");
}

// The name also becomes the test's name suffix, so it must be unique and made of letters and
// digits.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* problem;  // part of the expected message
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the whole
// case.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Changes the first match only, in its own copy. The searched text must occur, since replace()
// throws when find() returns npos, and in kGood it has to be spelled with CR LF.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class BrokenMaps : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenMaps, ProblemIsReported) {
    const std::vector<std::string> problems = CheckMapStructure(GetParam().text);
    // Must stop the test here, because the message below calls front().
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const std::string& problem : problems) {
        found = found || problem.find(GetParam().problem) != std::string::npos;
    }
    EXPECT_TRUE(found) << problems.front();
}

// Ends with the entity's closing line of three characters, "}" and CR LF, which the unclosed case
// cuts off.
const std::string kGood = Entity(kGoodBrush);

// Two cases traced: the sloped one lowers a point of the top face from 192 to 190, so the normal
// becomes (0, -128, 4096) with two parts not zero. The inward one moves the top plane to -8 while
// the bottom stays at 0, so low is no longer less than high.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenMaps,
    ::testing::Values(
        BrokenCase{"Empty", "", "no entity"},
        BrokenCase{"UnclosedEntity", kGood.substr(0, kGood.size() - 3), "never closed"},
        BrokenCase{"ExtraClosingBrace", kGood + "}\r\n", "opening brace"},
        BrokenCase{
            "FiveFaces",
            Replace(kGood,
                    "( -1984 -2048 0 ) ( -2048 -2048 0 ) ( -2048 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] "
                    "[ 0 0 -1 0 ] 0 0.75 -2\r\n",
                    ""),
            "5 face lines"},
        BrokenCase{"EqualPoints",
                   Replace(kGood, "( -2048 -2048 0 ) ( -1984 -2048 0 )",
                           "( -2048 -2048 0 ) ( -2048 -2048 0 )"),
                   "equal points"},
        BrokenCase{"CollinearPoints",
                   Replace(kGood, "( -1984 -2048 0 ) ( -1984 -1984 0 ) C2A1_W1",
                           "( -1920 -2048 0 ) ( -1856 -2048 0 ) C2A1_W1"),
                   "on one line"},
        BrokenCase{
            "InwardFace",  // the top plane below the bottom one
            Replace(kGood, "( -2048 -1984 192 ) ( -1984 -1984 192 ) ( -1984 -2048 192 ) C2A1_W1",
                    "( -2048 -1984 -8 ) ( -1984 -1984 -8 ) ( -1984 -2048 -8 ) C2A1_W1"),
            "positive size"},
        BrokenCase{"SlopedFace",
                   Replace(kGood, "( -1984 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ]",
                           "( -1984 -2048 190 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ]"),
                   "not axis-aligned"},
        BrokenCase{"TwoTops",
                   Replace(kGood, "( -2048 -2048 0 ) ( -1984 -2048 0 ) ( -1984 -1984 0 ) C2A1_W1",
                           "( -2048 -1984 100 ) ( -1984 -1984 100 ) ( -1984 -2048 100 ) C2A1_W1"),
                   "same side"},
        BrokenCase{"NoClassname", CrLf("{\n\"origin\" \"0 0 0\"\n}\n"), "no classname"},
        BrokenCase{"LineFeedOnly", "{\n\"classname\" \"worldspawn\"\n}\n", "CR LF"},
        BrokenCase{"DoubleBlank", Replace(kGood, " ] 0 1 1", " ]  0 1 1"), "face line"},
        BrokenCase{"BlankLineBetweenBlocks", kGood + "\r\n" + kGood, "opening brace"},
        BrokenCase{"NestedBrush", Replace(kGood, "{\r\n(", "{\r\n{\r\n("), "face line"}),
    [](const ::testing::TestParamInfo<BrokenCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(MapStructure, ListsAtMostTheLimit) {
    std::string text;
    // Each empty entity lacks a classname and adds one problem, so 300 would be listed without the
    // limit.
    for (int i = 0; i < 300; ++i) text += CrLf("{\n}\n");
    EXPECT_EQ(CheckMapStructure(text).size(), kMaxProblems);
}

// A hand-made level with every kind of world brush and brush entity.
TEST(MapStructure, HandMadeLevelIsWellFormed) {
    auto run = RunWithLayout(R"(
        ##########
        #...#..e.#
        #.oo^....#
        #.=o#-+-.#
        #.|.#.|..#
        ##########)");
    run->level.features = GridFromRawPicture(R"(
                  
               e  
                  
          K       
                  
                  )");
    run->level.sky.at(1, 1) = SKY;
    run->level.lights.at(4, 5) = 'L';
    run->level.lights.at(4, 6) = '_';
    run->level.lights.at(4, 7) = 'L';
    run->seed = 42;
    std::string out;
    WriteWorldspawnHeader(out, run->seed, "halflife.wad");
    WriteWorldGeometry(run->level, out);
    // Closes worldspawn before the triggers are written; they would otherwise begin inside its
    // block.
    EndEntity(out);
    WriteKillTriggers(run->level, out);
    WriteEndTriggers(run->level, out);
    for (int row = 1; row <= 62; ++row) {
        for (int col = 1; col <= 62; ++col) WriteCellBrushEntities(run->level, out, row, col);
    }
    const ParsedMap map = ParseMap(out);
    EXPECT_EQ(map.problems, std::vector<std::string>{});
    // Makes sure the trigger and cell writers produced entities, since worldspawn alone could also
    // be free of problems.
    EXPECT_GT(map.entities.size(), 4u);
}

}  // namespace
}  // namespace qlix
