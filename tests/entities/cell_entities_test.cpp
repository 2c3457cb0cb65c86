// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/cell_entities.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "entity_test_support.h"
#include "generator/entities/entity_groups.h"
#include "generator/entities/movable_crates.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using test::Crlf;
using test::ExpectedDraws;
using test::Fill;
using test::SeedRun;

// Cell (30, 40): centre x 40 * 64 - 2016 = 544, y 30 * 64 - 2016 = -96.
constexpr int kRow = 30;
constexpr int kCol = 40;
constexpr int kX = 544;
constexpr int kY = -96;
// The random state equals the seed until the first draw, so comparing state() with kSeed shows
// that a call drew nothing. One draw can't lead back to the same state: the generator steps
// through its whole 32-bit range before it repeats.
constexpr std::uint32_t kSeed = 12345;

// The pass inside an EntityRun is built from the run's own level, settings and random members. The
// run is therefore made on the heap and handed over by pointer, so that it keeps one address while
// ownership moves to the test.
std::unique_ptr<test::EntityRun> SeededRun(std::uint32_t seed = kSeed) {
    auto run = std::make_unique<test::EntityRun>();
    SeedRun(*run, seed);
    return run;
}

TEST(DrawHelper, MatchesTheGeneratorsFirstValue) {
    // After seeding with 1 the first value is 41.
    ExpectedDraws draws{1};
    // State 1 becomes 1 * 214013 + 2531011 = 2745024, and shifting that right by 16 leaves 41. As
    // 41 is below 64, the remainder doesn't change it.
    EXPECT_EQ(draws.Draw(64), 41);
}

// No grid is touched here, so the default contents of a level must count as empty in features,
// nodes and occupants alike.
TEST(CellEntities, EmptyCellWritesNothingAndDrawsNothing) {
    auto run = SeededRun();
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run->random.state(), kSeed);
}

// The expected text is fixed, with no '@' to fill, because a node has no angle. The unchanged
// state also guards what follows: an extra draw here would shift the values of all later entities.
TEST(CellEntities, NodeStandsEightUnitsUp) {
    auto run = SeededRun();
    run->level.nodes.at(kRow, kCol) = NODE;
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);
    EXPECT_EQ(out, Crlf(R"(
{
"classname" "info_node"
"origin" "544 -96 8"
}
)"));
    EXPECT_EQ(run->random.state(), kSeed);
}

// One row of the table: the codes placed in three grids at the test cell, and the class and origin
// expected from them.
struct OccupantCase {
    // Serves both as the printed value and as the suffix of the test name, so it must be unique in
    // the table and hold only characters that googletest accepts in names.
    const char* name;
    Code occupant;
    Code feature;    // features at the cell
    Code structure;  // the layout under the item
    const char* class_name;
    int dx;  // offset of the origin from the cell centre, on x and on y
    // Absolute height, not an offset: in the table 0 is the floor, 48 a duct, 64 the top of a low
    // crate and 192 the height of a hanging barnacle.
    int z;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// OccupantCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const OccupantCase& param, std::ostream* os) { *os << param.name; }

class OccupantEntity : public ::testing::TestWithParam<OccupantCase> {};

// Sets all three grids before the call, since the height depends on the occupant, the feature and
// the structure together.
TEST_P(OccupantEntity, WritesClassAngleAndOrigin) {
    const OccupantCase& param = GetParam();
    auto run = SeededRun();
    run->level.occupants.at(kRow, kCol) = param.occupant;
    run->level.features.at(kRow, kCol) = param.feature;
    run->level.layout.at(kRow, kCol) = param.structure;
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);

    // Replays the draws from the same seed with the separate copy of the generator, so the
    // expected angle doesn't come from the code under test.
    ExpectedDraws draws{kSeed};
    const int angle = draws.Draw(360);
    // Fill replaces the '@' marks from left to right, so the numbers must come as angle, x, y, z.
    // The alien grunt row, with dx 32, gives the origin 544 + 32 = 576, -96 + 32 = -64 and 0.
    const std::string expected = Fill(Crlf(R"(
{
"classname" ")" + std::string(param.class_name) +
                                           R"("
"rendercolor" "0 0 0"
"angles" "0 @ 0"
"origin" "@ @ @"
}
)"),
                                      {angle, kX + param.dx, kY + param.dx, param.z});
    EXPECT_EQ(out, expected);
    EXPECT_EQ(run->random.state(), draws.state) << "exactly one angle draw";
}

// The rows fix which rule wins when several apply. A low crate (64) beats a duct (48), and a
// barnacle stays at 192 whatever is below it. The offset of 32 on x and y combines with the crate
// height, so the bullchicken stands at 576 -64 64.
INSTANTIATE_TEST_SUITE_P(
    Heights, OccupantEntity,
    ::testing::Values(
        OccupantCase{"WeaponOnTheFloor", 'A', 0, OPEN, "weapon_357", 0, 0},
        OccupantCase{"WeaponOnALowCrate", 'S', CRATE_LOW, OPEN, "weapon_shotgun", 0, 64},
        OccupantCase{"LowCrateBeatsDuct", 'C', CRATE_LOW, JUNCTION, "weapon_crossbow", 0, 64},
        OccupantCase{"WeaponInAnEastWestDuct", 'R', 0, CORRIDOR_H, "weapon_rpg", 0, 48},
        OccupantCase{"AmmoInANorthSouthDuct", '5', 0, CORRIDOR_V, "ammo_rpgclip", 0, 48},
        OccupantCase{"AmmoInAJunction", '6', 0, JUNCTION, "ammo_buckshot", 0, 48},
        OccupantCase{"DoorIsFloor", '4', 0, DOOR, "ammo_gaussclip", 0, 0},
        OccupantCase{"HeadcrabOnAWalkway", 'c', 0, WALKWAY, "monster_headcrab", 0, 0},
        OccupantCase{"BarnacleHangsFromTheCeiling", 'b', 0, OPEN, "monster_barnacle", 0, 192},
        OccupantCase{"BarnacleInADuctStillHangs", 'b', 0, CORRIDOR_H, "monster_barnacle", 0, 192},
        OccupantCase{"AlienGruntAtTheCentreOfItsArea", 'f', 0, OPEN, "monster_alien_grunt", 32, 0},
        OccupantCase{"BullchickenOnALowCrate", 'q', CRATE_LOW, OPEN, "monster_bullchicken", 32, 64},
        OccupantCase{"Zombie", 'z', 0, OPEN, "monster_zombie", 0, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Looks up the class by code alone, without a level or a random source. For '2' the lookup has one
// name, while the pass draws between two classes.
TEST(OccupantClassName, EveryPlacedCodeHasItsClass) {
    const std::string codes = "AMPCEUGHRLSKT123456abcfghmqrsz";
    std::set<std::string_view> names;
    for (char code : codes) {
        const std::string_view name = OccupantClassName(static_cast<Code>(code));
        EXPECT_FALSE(name.empty()) << code;
        // The set drops duplicates, so its size matches the 30 codes only if all the names differ.
        names.insert(name);
    }
    EXPECT_EQ(names.size(), codes.size()) << "no two codes share a class";
    EXPECT_EQ(OccupantClassName('f'), "monster_alien_grunt");
    EXPECT_EQ(OccupantClassName('m'), "monster_sentry");
    EXPECT_EQ(OccupantClassName('3'), "ammo_crossbow");
    EXPECT_EQ(OccupantClassName('K'), "weapon_snark");
}

TEST(CellEntities, OccupiedAndUnknownCodesWriteNothingAndDrawNothing) {
    for (Code code : {OCCUPIED, Code{'7'}, Code{'Z'}, Code{255}}) {
        // A fresh run for each code keeps the grid and the random state of one round out of the
        // next.
        auto run = SeededRun();
        run->level.occupants.at(kRow, kCol) = code;
        std::string out;
        WriteCellEntities(run->pass, out, kRow, kCol);
        // The conversion to int makes the message show the code as a number, as a code such as 255
        // has no readable character.
        EXPECT_EQ(out, "") << int{code};
        EXPECT_EQ(run->random.state(), kSeed) << int{code};
    }
}

// The name is "sentry" followed by the zone number of the cell, and it is written between the
// class and the render colour. Building it costs no draw, so the angle is still the first value of
// the seed.
TEST(CellEntities, SentryIsNamedAfterItsZone) {
    auto run = SeededRun();
    run->level.occupants.at(kRow, kCol) = 'm';
    run->level.zone_id.at(kRow, kCol) = 7;
    // The corridor puts the sentry at duct height, which is where the 48 in the expected origin
    // comes from.
    run->level.layout.at(kRow, kCol) = CORRIDOR_V;
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);

    ExpectedDraws draws{kSeed};
    EXPECT_EQ(out, Fill(Crlf(R"(
{
"classname" "monster_sentry"
"targetname" "sentry7"
"rendercolor" "0 0 0"
"angles" "0 @ 0"
"origin" "544 -96 48"
}
)"),
                        {draws.Draw(360)}));
}

// d = draw(3); d = 1: 8 + 2 * (draw(3) % 2); otherwise 1 + 2 * (draw(4) % 3).
TEST(CellEntities, HumanGruntCarriesDrawnWeaponsBeforeItsAngle) {
    std::set<int> seen;
    // Sixty seeds are enough to reach each of the five weapon values, which the check after the
    // loop confirms.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        auto run = SeededRun(seed);
        run->level.occupants.at(kRow, kCol) = 'g';
        std::string out;
        WriteCellEntities(run->pass, out, kRow, kCol);

        ExpectedDraws draws{seed};
        // The condition is drawn before either branch, and just one branch draws again, so a grunt
        // costs two draws for its weapons. The remainders make some values more likely: draw(3) %
        // 2 gives 0 for both 0 and 2, so 8 comes up more often than 10.
        const int weapons =
            draws.Draw(3) == 1 ? 8 + 2 * (draws.Draw(3) % 2) : 1 + 2 * (draws.Draw(4) % 3);
        // Kept as a statement of its own after the weapons, because the order of the calls decides
        // which value each one gets.
        const int angle = draws.Draw(360);
        seen.insert(weapons);
        EXPECT_EQ(out, Fill(Crlf(R"(
{
"classname" "monster_human_grunt"
"rendercolor" "0 0 0"
"weapons" "@"
"angles" "0 @ 0"
"origin" "544 -96 0"
}
)"),
                            {weapons, angle}))
            << "seed " << seed;
        EXPECT_EQ(run->random.state(), draws.state) << "seed " << seed;
    }
    // The first branch gives 8 and 10, the other gives 1, 3 and 5. An exact set shows both that
    // each value occurs and that no other does.
    EXPECT_EQ(seen, (std::set<int>{1, 3, 5, 8, 10}));
}

// d = draw(2) first: 1 gives the handgun clip, 0 the rifle clip; then the angle.
TEST(CellEntities, NineMillimetreAmmoDrawsItsKindBeforeItsAngle) {
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        auto run = SeededRun(seed);
        run->level.occupants.at(kRow, kCol) = '2';
        std::string out;
        WriteCellEntities(run->pass, out, kRow, kCol);

        ExpectedDraws draws{seed};
        // The kind takes the first value of the seed and the angle the second. Swapping the two
        // lines would change both expected results.
        const std::string kind = draws.Draw(2) == 1 ? "ammo_9mmclip" : "ammo_9mmAR";
        const int angle = draws.Draw(360);
        seen.insert(kind);
        EXPECT_EQ(out, Fill(Crlf(R"(
{
"classname" ")" + kind + R"("
"rendercolor" "0 0 0"
"angles" "0 @ 0"
"origin" "544 -96 0"
}
)"),
                            {angle}))
            << "seed " << seed;
        EXPECT_EQ(run->random.state(), draws.state) << "seed " << seed;
    }
    // Both clips must have turned up, otherwise the loop would have tested one branch only.
    EXPECT_EQ(seen.size(), 2u);
}

// What the pass writes for a cell must be its pieces in the fixed order, each drawing from
// where the one before left the random source.
TEST(CellEntities, LooseCrateThenNodeThenOccupant) {
    auto run = SeededRun();
    run->level.features.at(kRow, kCol) = LOOSE_CRATE;
    run->level.nodes.at(kRow, kCol) = NODE;
    run->level.occupants.at(kRow, kCol) = 'z';
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);

    // A second run with the same seed builds the expected text piece by piece. Calling
    // WriteLooseCrate on it moves its random state on just as the crate inside the pass should.
    auto pieces = SeededRun();
    std::string expected;
    WriteLooseCrate(pieces->pass, expected, kRow, kCol, 0);
    expected += Crlf(R"(
{
"classname" "info_node"
"origin" "544 -96 8"
}
)");
    // The angle is drawn from the state the crate left behind, as the node draws nothing. The
    // zombie stays at height 0, so a loose crate doesn't lift an occupant the way a low crate
    // does.
    expected += Fill(Crlf(R"(
{
"classname" "monster_zombie"
"rendercolor" "0 0 0"
"angles" "0 @ 0"
"origin" "544 -96 0"
}
)"),
                     {pieces->random.Draw(360)});
    EXPECT_EQ(out, expected);
    // Equal end states show that the pass made no draw beyond those of its pieces, even one that
    // leaves no trace in the text.
    EXPECT_EQ(run->random.state(), pieces->random.state());
}

TEST(CellEntities, StackWritesTheUpperCrateFirst) {
    // A seed whose first crate is breakable and whose second is pushable shows the order
    // in the names too: the upper crate takes 1000.
    const std::uint32_t seed = test::FindSeed([](ExpectedDraws& draws) {
        if (draws.Draw(10) != 0) return false;
        // Skips the texture draw of the breakable crate. Without it the next line would read that
        // value as the roll of the second crate.
        draws.Draw(3);
        return draws.Draw(10) != 0;
    });
    // FindSeed returns 0 when none of the seeds it tries fits, and the rest of the case would then
    // test the wrong branches.
    ASSERT_NE(seed, 0u);
    auto run = SeededRun(seed);
    run->level.features.at(kRow, kCol) = LOOSE_STACK;
    std::string out;
    WriteCellEntities(run->pass, out, kRow, kCol);

    auto pieces = SeededRun(seed);
    std::string expected;
    // The upper crate must be written first here too: both calls share one random source and one
    // counter, so the order decides which crate gets which draws and names.
    WriteLooseCrate(pieces->pass, expected, kRow, kCol, 64);
    WriteLooseCrate(pieces->pass, expected, kRow, kCol, 0);
    EXPECT_EQ(out, expected);
    // The explosion sits in the middle of the upper crate, at 64 + 32 = 96.
    EXPECT_NE(out.find("\"origin\" \"544 -96 96\""), std::string::npos);
    EXPECT_LT(out.find("\"targetname\" \"1000\""), out.find("func_pushable"));
    // The counter starts at 1000 and moves by one, because the lower crate is pushable and takes
    // no name.
    EXPECT_EQ(run->pass.next_breakable, 1001);
}

TEST(CellEntities, StartAndEndCellsWriteTheirGroupsThenTheirNode) {
    for (Code feature : {START, LEVEL_END}) {
        auto run = SeededRun();
        run->level.features.at(kRow, kCol) = feature;
        run->level.nodes.at(kRow, kCol) = NODE;
        std::string out;
        WriteCellEntities(run->pass, out, kRow, kCol);

        Random random(kSeed);
        std::string expected;
        // The start group draws and so needs the random source. The end group takes none, so for
        // LEVEL_END the final state must still be kSeed.
        if (feature == START) {
            WriteStartGroup(expected, random, kRow, kCol);
        } else {
            WriteEndGroup(expected, kRow, kCol);
        }
        expected += Crlf(R"(
{
"classname" "info_node"
"origin" "544 -96 8"
}
)");
        EXPECT_EQ(out, expected);
        EXPECT_EQ(run->random.state(), random.state());
    }
}

// These features affect entities only indirectly: CRATE_LOW alone gives no text, yet it raises an
// item in the same cell to 64.
TEST(CellEntities, StaticCratesWriteNoEntity) {
    for (Code feature : {CRATE_TALL, CRATE_LOW, CRATE_SMALL}) {
        auto run = SeededRun();
        run->level.features.at(kRow, kCol) = feature;
        std::string out;
        WriteCellEntities(run->pass, out, kRow, kCol);
        EXPECT_EQ(out, "");
        EXPECT_EQ(run->random.state(), kSeed);
    }
}

}  // namespace
}  // namespace qlix
