// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/monsters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "placement_fixture.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Exercises monster choice and placement from the parts up: drawing a kind against its budget,
// counting walls on a line, claiming a two-by-two footprint, then whole PlaceMonsters runs on
// hand-drawn levels. The settings are input and result at once, because picks count the budgets
// down, so tests read the leftover budget alongside the occupant grid and the zone records. Lane
// and FarRoom light their zones to keep the zombie rule silent, which leaves the rule under test
// to explain what appears. Seeds are fixed, and where placements are checked cell by cell, a total
// summed over several seeds proves that something was placed.
TEST(PickMonsterKind, FiftyDrawsWithoutABudgetGiveNone) {
    DoFileSettings settings;
    Random random(9);
    const Random before = random;
    EXPECT_EQ(PickMonsterKind(settings, random), 0);
    EXPECT_EQ(DrawsBetween(before, random), 50);
    EXPECT_EQ(settings, DoFileSettings{});
}

// Three kinds have a budget, and 200 picks far outnumber the two barneys. Once those are gone, the
// picks must go on landing on the two negative budgets; a pick that gave up with 0 would trip the
// assertion in the loop.
TEST(PickMonsterKind, CountsTheBudgetDownAndANegativeOneNeverEnds) {
    DoFileSettings settings;
    settings.monster_barney = 2;
    settings.monster_houndeye = -1;
    settings.monster_zombie = INT32_MIN;
    Random random(3);
    int barneys = 0, houndeyes = 0, zombies = 0;
    for (int i = 0; i < 200; ++i) {
        const char kind = PickMonsterKind(settings, random);
        barneys += kind == 'r';
        houndeyes += kind == 'h';
        zombies += kind == 'z';
        ASSERT_TRUE(kind == 'r' || kind == 'h' || kind == 'z') << kind;
    }
    EXPECT_EQ(barneys, 2);
    EXPECT_EQ(settings.monster_barney, 0);
    // A negative budget is still counted down, one per pick: after 70 houndeyes it would stand at
    // -71. It moves away from zero, so it never runs out.
    EXPECT_EQ(settings.monster_houndeye, -1 - houndeyes);
    // Nothing lies below INT32_MIN, so no exact value is asked for here, only that the count did
    // not end at zero, which would mean an empty budget.
    EXPECT_NE(settings.monster_zombie, 0);
    EXPECT_GT(zombies, 0);
}

// Walls in the even columns 2 and 4 and in column 6 at the end.
const Grid kStripes = GridFromPicture(R"(
    #######
    #.#.#.#
    #.#.#.#
    #######)",
                                      WALL);

// A line from (row0, col0) to (row1, col1) on kStripes, with the number of walls expected when the
// first cell is left out and the last one is included.
struct WallLine {
    int row0, col0, row1, col1;
    int walls;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a case as "1,1
// to 1,6" instead of as raw bytes.
void PrintTo(const WallLine& line, std::ostream* os) {
    *os << line.row0 << "," << line.col0 << " to " << line.row1 << "," << line.col1;
}

class CountWallsOnLineTest : public ::testing::TestWithParam<WallLine> {};

TEST_P(CountWallsOnLineTest, CountsEveryWallEnteredButNotTheFirstCell) {
    const WallLine line = GetParam();
    EXPECT_EQ(CountWallsOnLine(kStripes, line.row0, line.col0, line.row1, line.col1), line.walls);
}

// Most lines appear in both directions, because the count is not symmetric. From column 1 to 6 the
// line enters columns 2 to 6 and meets walls in 2, 4 and 6, giving 3; from 6 to 1 it enters 5 to 1
// and meets only 4 and 2, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, CountWallsOnLineTest,
    ::testing::Values(WallLine{1, 1, 1, 1, 0},  // no step at all
                      WallLine{1, 1, 1, 5, 2}, WallLine{1, 5, 1, 1, 2},
                      WallLine{1, 1, 1, 6, 3},  // the last cell counts when it is a wall
                      WallLine{1, 6, 1, 1, 2},  // the first one never does
                      WallLine{0, 1, 3, 1, 1}, WallLine{3, 1, 0, 1, 1}, WallLine{1, 1, 2, 5, 2},
                      WallLine{2, 5, 1, 1, 2}, WallLine{0, 0, 3, 6, 4}, WallLine{3, 6, 0, 0, 4}),
    test::NameByValue());

// The last argument caps the count, so the result must equal the smaller of the full count and the
// cap: a line with 4 walls gives 3 for a cap of 3 and 4 for a cap of 10. Without the argument the
// whole line is counted.
TEST(CountWallsOnLine, StopsAtEnoughAndOtherwiseCountsTheWholeLine) {
    Random random(17);
    Grid layout;
    for (Code& cell : layout.cells) cell = random.Draw(3) == 0 ? WALL : OPEN;
    for (int line = 0; line < 300; ++line) {
        const int row0 = random.Draw(kGridSize);
        const int col0 = random.Draw(kGridSize);
        const int row1 = random.Draw(kGridSize);
        const int col1 = random.Draw(kGridSize);
        const int walls = CountWallsOnLine(layout, row0, col0, row1, col1);
        for (int enough = 1; enough <= 10; ++enough) {
            ASSERT_EQ(CountWallsOnLine(layout, row0, col0, row1, col1, enough),
                      std::min(walls, enough));
        }
    }
}

// One cell of an otherwise free two-by-two room is overwritten in the layout, feature and occupant
// grids, so a refusal can be traced to that cell alone.
struct TwoByTwoCase {
    const char* name;
    int row, col;  // the cell changed, relative to the monster's cell
    Code layout, feature, occupant;
    bool passes;
};

void PrintTo(const TwoByTwoCase& c, std::ostream* os) { *os << c.name; }

class ClaimTwoByTwoTest : public ::testing::TestWithParam<TwoByTwoCase> {};

TEST_P(ClaimTwoByTwoTest, NeedsThreeFreeFloorCellsNorthAndEast) {
    const TwoByTwoCase& test = GetParam();
    // The bottom line of a picture is row 0, so north is row + 1. The monster stands at (1, 1),
    // and the cells it needs are (2, 1), (2, 2) and (1, 2).
    Grid layout = GridFromPicture(R"(
        ####
        #..#
        #..#
        ####)",
                                  WALL);
    Grid features;
    Grid occupants;
    layout.at(1 + test.row, 1 + test.col) = test.layout;
    features.at(1 + test.row, 1 + test.col) = test.feature;
    occupants.at(1 + test.row, 1 + test.col) = test.occupant;
    const Grid before = occupants;
    EXPECT_EQ(ClaimTwoByTwo(layout, features, occupants, 1, 1), test.passes);
    if (test.passes) {
        EXPECT_EQ(occupants.at(2, 1), OCCUPIED);
        EXPECT_EQ(occupants.at(2, 2), OCCUPIED);
        EXPECT_EQ(occupants.at(1, 2), OCCUPIED);
        // The claim marks the three neighbours only. The monster's own cell stays empty, and its
        // kind code has to be written there separately.
        EXPECT_EQ(occupants.at(1, 1), 0);
    } else {
        // A refusal must leave no partial claim: with the north-east cell blocked, the north and
        // east cells may not stay marked either.
        EXPECT_EQ(occupants, before);
    }
}

// The same low crate passes under the monster but fails to its east, so the feature test covers
// the neighbours and not the monster's own cell. A walkway fails because the neighbours must be
// OPEN.
INSTANTIATE_TEST_SUITE_P(
    Cells, ClaimTwoByTwoTest,
    ::testing::Values(TwoByTwoCase{"free", 0, 0, OPEN, 0, 0, true},
                      TwoByTwoCase{"own_cell_on_a_low_crate", 0, 0, OPEN, CRATE_LOW, 0, true},
                      TwoByTwoCase{"walkway_north", 1, 0, WALKWAY, 0, 0, false},
                      TwoByTwoCase{"wall_north_east", 1, 1, WALL, 0, 0, false},
                      TwoByTwoCase{"low_crate_east", 0, 1, OPEN, CRATE_LOW, 0, false},
                      TwoByTwoCase{"monster_north_east", 1, 1, OPEN, 0, 'g', false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// One row: the start in column 1, then walls in the even columns 2..60 and one floor cell in
// each odd column 3..61, so the cell in column 2k + 1 lies k walls from the start. Every cell
// is its own zone, and every zone is lit, so the zombie rule stays out of the way.
std::unique_ptr<RunState> Lane(std::uint32_t seed) {
    // The row is 2 + 30 * 2 + 2 = 64 characters long, matching the wall rows above and below it,
    // and it becomes row 1 of the grid.
    std::string row = "#s";
    for (int i = 0; i < 30; ++i) row += "#.";
    row += "##";
    const std::string wall(64, '#');
    auto run = RunFromPicture(wall + "\n" + row + "\n" + wall, seed);
    for (ZoneRecord& zone : run->level.zones) zone.lit = 1;
    return run;
}

// Holds for the odd floor columns: column 11 gives 5 and column 17 gives 8, the nearest columns
// where the grunt and assassin cases below allow a monster.
int WallsToStart(int col) { return (col - 1) / 2; }

struct LaneRule {
    const char* name;
    // A pointer to member, so one test body can set and read whichever budget the case names.
    std::int32_t DoFileSettings::*budget;
    char code;
    int fewest_walls;
    // True when a monster can be taken from the budget and then fail to be placed, which leaves
    // more budget spent than monsters standing.
    bool refusals_cost_budget;
};

void PrintTo(const LaneRule& c, std::ostream* os) { *os << c.name; }

class LaneWalls : public ::testing::TestWithParam<LaneRule> {};

TEST_P(LaneWalls, MonstersKeepTheirDistanceFromTheStart) {
    const LaneRule rule = GetParam();
    int placed = 0;
    int refused = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        auto run = Lane(seed);
        run->settings.monsterlimit = 100;
        // Member access binds tighter than the pointer-to-member operator, so this reads
        // rule.budget first and then applies it to the settings.
        run->settings.*rule.budget = 50;
        PlaceMonsters(*run);
        const Level& level = run->level;
        for (int col = 0; col < kGridSize; ++col) {
            const Code occupant = level.occupants.at(1, col);
            if (occupant == 0) continue;
            EXPECT_EQ(occupant, rule.code);
            EXPECT_GE(WallsToStart(col), rule.fewest_walls) << "column " << col;
            ++placed;
        }
        const int spent = 50 - run->settings.*rule.budget;
        // A refused monster keeps the budget it took.
        refused += spent - CountCode(level.occupants, static_cast<Code>(rule.code));
    }
    // Guards the checks in the loop, which would pass without testing anything if no seed placed a
    // monster.
    EXPECT_GT(placed, 0);
    if (rule.refusals_cost_budget) {
        EXPECT_GT(refused, 0);
    } else {
        EXPECT_EQ(refused, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LaneWalls,
    ::testing::Values(LaneRule{"grunt", &DoFileSettings::monster_human_grunt, 'g', 5, false},
                      LaneRule{"assassin", &DoFileSettings::monster_human_assassin, 'a', 8, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// With no monsters allowed, placement must leave the generator untouched as well as the grid,
// since a stray draw would shift everything generated afterwards.
TEST(PlaceMonsters, NoLimitNoDraws) {
    for (std::int32_t limit : {0, -1}) {
        auto run = Lane(4);
        run->settings.monsterlimit = limit;
        run->settings.monster_human_grunt = 10;
        const Random before = run->random;
        PlaceMonsters(*run);
        EXPECT_EQ(run->random.state(), before.state());
        EXPECT_EQ(CountCode(run->level.occupants, 0), kGridSize * kGridSize);
    }
}

// No kind has a budget here, so all seven attempts fail to pick, yet each adds one to the load of
// some zone. The loads are summed because the lane spreads the attempts over many one-cell zones.
TEST(PlaceMonsters, AFailedPickStillCountsTowardTheLimit) {
    auto run = Lane(6);
    run->settings.monsterlimit = 7;
    PlaceMonsters(*run);
    const Level& level = run->level;
    EXPECT_EQ(CountCode(level.occupants, 0), kGridSize * kGridSize);
    int load = 0;
    for (const ZoneRecord& zone : level.zones) load += zone.monster_load;
    EXPECT_EQ(load, 7);
}

// The two halves swap the limiting factor. An endless budget of -1 under a limit of 3 gives three
// grunts and ends at -4; a budget of 2 under a limit of 100 gives two grunts and stops at 0.
TEST(PlaceMonsters, TheLimitCapsTheCountAndBudgetsStopAtZero) {
    auto run = Lane(8);
    run->settings.monsterlimit = 3;
    run->settings.monster_human_grunt = -1;
    PlaceMonsters(*run);
    EXPECT_EQ(CountCode(run->level.occupants, 'g'), 3);
    EXPECT_EQ(run->settings.monster_human_grunt, -4);

    run = Lane(8);
    run->settings.monsterlimit = 100;
    run->settings.monster_human_grunt = 2;
    PlaceMonsters(*run);
    EXPECT_EQ(CountCode(run->level.occupants, 'g'), 2);
    EXPECT_EQ(run->settings.monster_human_grunt, 0);
}

TEST(PlaceMonsters, BarnaclesNeverHangUnderSkyOrALightPoint) {
    int barnacles = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        auto run = Lane(seed);
        Level& level = run->level;
        // Columns 11 to 21 get sky and 23 to 33 get a light point. Starting at 11 covers the cells
        // that lie five or more walls from the start, where distance alone would not explain an
        // empty cell.
        for (int col = 11; col <= 33; col += 2) {
            if (col <= 21)
                level.sky.at(1, col) = SKY;
            else
                level.lights.at(1, col) = 'L';
        }
        level.lights.at(1, 35) = '_';  // a run is no light point
        run->settings.monsterlimit = 100;
        run->settings.monster_barnacle = 100;
        PlaceMonsters(*run);
        for (int col = 0; col < kGridSize; ++col) {
            if (level.occupants.at(1, col) != 'b') continue;
            // This also rules out columns 3 to 9, which have neither sky nor light but lie only
            // one to four walls from the start.
            EXPECT_GT(col, 33);
            ++barnacles;
        }
    }
    EXPECT_GT(barnacles, 0);
}

// The start column, four one-column rooms behind walls, then a large room that lies at least
// five walls from the start.
std::unique_ptr<RunState> FarRoom(std::uint32_t seed) {
    std::string picture = std::string(42, '#') + "\n";
    // Rows are written from north to south, so row 1, with the start, comes last. Columns 2, 4, 6,
    // 8 and 10 are the five walls, and the large room spans columns 11 to 40.
    for (int row = 10; row >= 1; --row) {
        picture += row == 1 ? "#s" : "#.";
        picture += "#.#.#.#.#" + std::string(30, '.') + "#\n";
    }
    picture += std::string(42, '#');
    auto run = RunFromPicture(picture, seed);
    for (ZoneRecord& zone : run->level.zones) zone.lit = 1;
    return run;
}

// Looks the number up from a cell inside the large room, so the tests do not depend on the order
// in which zones are numbered.
int FarRoomZone(const Level& level) { return level.zone_id.at(5, 20); }

// Counts occupied cells rather than monsters: a two-by-two monster would count as four. The tests
// use it only to tell an empty zone from a used one.
int MonstersInZone(const Level& level, int zone) {
    int monsters = 0;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            monsters += level.zone_id.at(row, col) == zone && level.occupants.at(row, col) != 0;
        }
    }
    return monsters;
}

class LargeMonsters : public ::testing::TestWithParam<char> {};

TEST_P(LargeMonsters, StandOnTwoByTwoFloor) {
    const char code = GetParam();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        auto run = FarRoom(seed);
        run->settings.monsterlimit = 100;
        *MonsterBudget(run->settings, code) = 100;
        PlaceMonsters(*run);
        const Level& level = run->level;
        const int monsters = CountCode(level.occupants, static_cast<Code>(code));
        EXPECT_GT(monsters, 0);
        // Exactly three marks per monster: overlapping footprints would give fewer, and marks left
        // by a refused monster would give more.
        EXPECT_EQ(CountCode(level.occupants, OCCUPIED), 3 * monsters);
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                if (level.occupants.at(row, col) != code) continue;
                // The other rooms are one column wide, so a two-by-two footprint fits only in the
                // large room.
                EXPECT_EQ(level.zone_id.at(row, col), FarRoomZone(level));
                EXPECT_EQ(level.occupants.at(row + 1, col), OCCUPIED);
                EXPECT_EQ(level.occupants.at(row + 1, col + 1), OCCUPIED);
                EXPECT_EQ(level.occupants.at(row, col + 1), OCCUPIED);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LargeMonsters, ::testing::Values('f', 'q'), test::NameByValue());

TEST(PlaceMonsters, ARefusedKindLeavesTheZoneFreeForANewOne) {
    auto run = FarRoom(2);
    Level& level = run->level;
    const int far = FarRoomZone(level);
    // Presetting the kind makes the zone ask for grunts, whose budget is zero by default. The
    // refusal has to clear the kind, or the alien slaves could never take the zone over.
    level.zones[static_cast<std::size_t>(far)].monster_kind = 'g';  // with no grunts left
    run->settings.monsterlimit = 100;
    run->settings.monster_alien_slave = 100;
    PlaceMonsters(*run);
    const ZoneRecord& zone = level.zones[static_cast<std::size_t>(far)];
    EXPECT_EQ(zone.monster_kind, 's');
    EXPECT_EQ(zone.monster_load, 4);
    EXPECT_EQ(CountCode(level.occupants, 'g'), 0);
    EXPECT_GT(MonstersInZone(level, far), 0);
}

// Same level, seed and slave budget as the test above, with only the preset kind changed. For 'm'
// and 'r' a refusal clears the kind but also sets the load to 10, and the zone then stays empty
// despite the 100 slaves on offer.
TEST(PlaceMonsters, ARefusedTurretClosesTheZone) {
    for (char kind : {'m', 'r'}) {
        auto run = FarRoom(2);
        Level& level = run->level;
        const int far = FarRoomZone(level);
        level.zones[static_cast<std::size_t>(far)].monster_kind = kind;
        run->settings.monsterlimit = 100;
        run->settings.monster_alien_slave = 100;
        PlaceMonsters(*run);
        const ZoneRecord& zone = level.zones[static_cast<std::size_t>(far)];
        EXPECT_EQ(zone.monster_kind, 0);
        EXPECT_EQ(zone.monster_load, 10);
        EXPECT_EQ(MonstersInZone(level, far), 0);
    }
}

// The start room (lit) and a second room beside it (unlit), joined by a door.
constexpr std::string_view kLitAndUnlit = R"(
    ###########
    #....#....#
    #....#....#
    #....^....#
    #.s..#....#
    ###########)";

TEST(PlaceMonsters, TheZombieRuleFillsOnlyUnlitZonesAndGivesThemTheirKind) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        auto run = RunFromPicture(kLitAndUnlit, seed);
        Level& level = run->level;
        // Both cells lie in row 1, the lowest floor row: column 2 is the start itself and column 7
        // is in the room beyond the door.
        const int lit = level.zone_id.at(1, 2);
        const int unlit = level.zone_id.at(1, 7);
        level.zones[static_cast<std::size_t>(lit)].lit = 1;
        run->settings.monsterlimit = 100;
        run->settings.monster_zombie = 30;
        PlaceMonsters(*run);
        // Once the zone has its kind, more zombies need the general rule, which keeps them
        // away from the start.
        EXPECT_EQ(CountCode(level.occupants, 'z'), 1);
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                if (level.occupants.at(row, col) == 'z') {
                    EXPECT_EQ(level.zone_id.at(row, col), unlit);
                }
            }
        }
        EXPECT_EQ(level.zones[static_cast<std::size_t>(unlit)].monster_kind, 'z');
        // The zombie rule sets the zone's kind and spends budget, but it does not add to the load.
        EXPECT_EQ(level.zones[static_cast<std::size_t>(unlit)].monster_load, 0);
        // 30 - 1 = 29: the single zombie is all that was paid for, so no refused attempt used up
        // budget.
        EXPECT_EQ(run->settings.monster_zombie, 29);
    }
}

TEST(PlaceMonsters, HeadcrabsCrawlInCorridorsWithoutTouchingTheZones) {
    int crabs = 0;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        // Corridor cells right beside the start room, whose cells all lie in plain view of
        // the start: only the headcrab rule can place anything.
        auto run = RunFromPicture(R"(
            ##########################################
            #........................................#
            #.s......................................#
            #........................................#
            #----------------------------------------#
            ##########################################)",
                                  seed);
        Level& level = run->level;
        // Lighting the zones switches the zombie rule off here too.
        for (ZoneRecord& zone : level.zones) zone.lit = 1;
        run->settings.monsterlimit = 100;
        run->settings.monster_headcrab = 100;
        PlaceMonsters(*run);
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                if (level.occupants.at(row, col) == 0) continue;
                EXPECT_EQ(level.occupants.at(row, col), 'c');
                // Corridor cells carry an exit code in the layout, so this shows that a crab
                // stands in the corridor and not on the room's floor.
                EXPECT_TRUE(IsExitCode(level.layout.at(row, col)));
                ++crabs;
            }
        }
        // Covers the whole table, record 0 included, so a crab in a corridor cannot be charged to
        // that record unnoticed.
        for (const ZoneRecord& zone : level.zones) {
            EXPECT_EQ(zone.monster_kind, 0);
            EXPECT_EQ(zone.monster_load, 0);
        }
    }
    EXPECT_GT(crabs, 0);
}

}  // namespace
}  // namespace qlix
