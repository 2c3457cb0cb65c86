// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/zones_and_lights.h"

#include <gtest/gtest.h>

#include "placement_fixture.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

TEST(RenumberZones, NumbersFromTheNorthAndRebuildsTheRecords) {
    auto run = RunFromPicture(R"(
        #########
        #...#...#
        #...^...#
        #s..#####
        #########)",
                              1);
    Level& level = run->level;
    // The first stage's records are gone after renumbering.
    level.zones[1].crate_room = 'B';
    level.zones[2].monster_kind = 'g';
    level.zones[7].item_count = 5;
    RenumberZones(*run);

    EXPECT_EQ(level.zone_id.at(3, 1), 1);  // the room holding the northernmost, westernmost floor
    EXPECT_EQ(level.zone_id.at(3, 5), 2);
    EXPECT_EQ(level.zone_id.at(2, 4), 0);  // the door lies in no zone
    EXPECT_EQ(level.zones[1].cell_count, 9);
    EXPECT_EQ(level.zones[2].cell_count, 6);
    EXPECT_EQ(level.zones[1].start_zone, 1);
    EXPECT_EQ(level.zones[2].start_zone, 0);
    EXPECT_EQ(level.zones[1].crate_room, 0);
    EXPECT_EQ(level.zones[2].monster_kind, 0);
    EXPECT_EQ(level.zones[7].item_count, 0);
}

TEST(RenumberZones, StopsAtNinetyNine) {
    // 31 x 31 single floor cells, each its own room: more rooms than numbers.
    auto run = std::make_unique<RunState>();
    Level& level = run->level;
    level.layout.cells.fill(WALL);
    for (int row = 1; row < 63; row += 2) {
        for (int col = 1; col < 63; col += 2) {
            level.layout.at(row, col) = OPEN;
            level.exit_count.at(row, col) = 2;
        }
    }
    level.start_row = 1;
    level.start_col = 1;
    RenumberZones(*run);

    int numbered = 0;
    int highest = 0;
    for (Code zone : level.zone_id.cells) {
        if (zone != 0) ++numbered;
        highest = std::max(highest, AsSigned(zone));
    }
    EXPECT_EQ(numbered, 99);
    EXPECT_EQ(highest, 99);
    EXPECT_EQ(level.zone_id.at(61, 1), 1);
    EXPECT_EQ(level.zone_id.at(55, 11), 99);  // three rows of 31, then six more
    EXPECT_EQ(level.zone_id.at(55, 13), 0);
    // The start room got no number, so record 0 carries the flag; no record beyond 99 exists.
    EXPECT_EQ(level.zones[0].start_zone, 1);
    EXPECT_EQ(level.zones[0].cell_count, 0);
    EXPECT_EQ(level.zones[99].cell_count, 1);
}

// A room of `cells` floor cells: ten rows of eleven, and one more cell for 111.
std::unique_ptr<RunState> RoomOfSize(int cells, std::uint32_t seed) {
    auto run = std::make_unique<RunState>();
    run->random.Seed(seed);
    Level& level = run->level;
    level.layout.cells.fill(WALL);
    for (int i = 0; i < cells; ++i) {
        const int row = 1 + i / 11;
        const int col = 1 + i % 11;
        level.layout.at(row, col) = OPEN;
        level.exit_count.at(row, col) = 1;
    }
    level.start_row = 1;
    level.start_col = 1;
    RenumberZones(*run);
    return run;
}

class SkyThreshold : public ::testing::TestWithParam<int> {};

TEST_P(SkyThreshold, OnlyZonesAboveOneHundredTenCellsOpenToTheSky) {
    const int cells = GetParam();
    const bool open_sky = cells > 110;
    auto run = RoomOfSize(cells, 7);
    const Random before = run->random;
    LayLights(*run);
    const Level& level = run->level;

    EXPECT_EQ(level.zones[1].cell_count, cells);
    EXPECT_EQ(level.zones[1].lit, 1);
    EXPECT_EQ(CountCode(level.sky, SKY), open_sky ? cells : 0);
    if (open_sky) {
        EXPECT_EQ(CountCode(level.lights, 0), kGridSize * kGridSize);
    } else {
        const int points = CountCode(level.lights, 'L');
        EXPECT_GT(points, 1);
        // Two coordinate draws in each of the 100000 iterations, one more per light point.
        EXPECT_EQ(DrawsBetween(before, run->random, 300000), 200000 + points);
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, SkyThreshold, ::testing::Values(110, 111), test::NameByValue());

// Two rooms side by side: zone 1 west (columns 1..13), zone 2 east (columns 15..17).
constexpr std::string_view kTwoRooms = R"(
    ###################
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #.............#...#
    #s............#...#
    ###################)";

class LightWalk : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(LightWalk, PointsLieOnAStepFourLatticeJoinedByRunsOfThree) {
    auto run = RunFromPicture(kTwoRooms, GetParam());
    Level& level = run->level;
    const int first_row = 7;
    const int first_col = 5;
    const Random before = run->random;
    ASSERT_EQ(WalkLights(level.zone_id, level.layout, level.lights, run->random, first_row,
                         first_col, -1, -1),
              1);
    const int points = CountCode(level.lights, 'L');
    EXPECT_EQ(DrawsBetween(before, run->random), points);

    bool north = false, south = false, west = false, east = false;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code light = level.lights.at(row, col);
            if (light == 0) continue;
            EXPECT_EQ(level.zone_id.at(row, col), 1) << row << "," << col;
            if (light == 'L') {
                EXPECT_EQ((row - first_row) % 4, 0) << row << "," << col;
                EXPECT_EQ((col - first_col) % 4, 0) << row << "," << col;
                north |= row > first_row;
                south |= row < first_row;
                west |= col < first_col;
                east |= col > first_col;
            } else if (light == '[') {
                EXPECT_NE((row - first_row) % 4, 0);
                EXPECT_EQ((col - first_col) % 4, 0);
            } else {
                ASSERT_EQ(light, '_');
                EXPECT_EQ((row - first_row) % 4, 0);
                EXPECT_NE((col - first_col) % 4, 0);
            }
        }
    }
    EXPECT_TRUE(north && south && west && east);
    // Every run of three joins two points.
    for (int row = 0; row + 4 < kGridSize; ++row) {
        for (int col = 0; col + 4 < kGridSize; ++col) {
            if (level.lights.at(row, col) != 'L') continue;
            if (level.lights.at(row, col + 1) == '_') {
                EXPECT_EQ(level.lights.at(row, col + 2), '_');
                EXPECT_EQ(level.lights.at(row, col + 3), '_');
                EXPECT_EQ(level.lights.at(row, col + 4), 'L');
            }
            if (level.lights.at(row + 1, col) == '[') {
                EXPECT_EQ(level.lights.at(row + 2, col), '[');
                EXPECT_EQ(level.lights.at(row + 3, col), '[');
                EXPECT_EQ(level.lights.at(row + 4, col), 'L');
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LightWalk, ::testing::Values(1u, 2u, 3u, 42u, 1234u),
                         test::NameByValue());

// The walk in its plain recursive form, to check the order of points and draws against on
// small zones.
int RecursiveWalk(const Grid& zone_id, const Grid& layout, Grid& lights, Random& random, int r,
                  int c, int pr, int pc) {
    if (!InGrid(r, c)) return 0;
    if (pr != -1 && zone_id.at(r, c) != zone_id.at(pr, pc)) return 0;
    if (layout.at(r, c) != OPEN && layout.at(r, c) != WALKWAY) return 0;
    if (lights.at(r, c) != 0) return 0;
    lights.at(r, c) = 'L';
    if (pc != -1) DrawLightRun(lights, r, c, pr, pc);
    const int s = random.Draw(4);
    for (int t = s; t < s + 3; ++t) {
        switch (t % 4) {
            case 0:
                RecursiveWalk(zone_id, layout, lights, random, r - 4, c, r, c);
                break;
            case 1:
                RecursiveWalk(zone_id, layout, lights, random, r, c - 4, r, c);
                break;
            case 2:
                RecursiveWalk(zone_id, layout, lights, random, r + 4, c, r, c);
                break;
            default:
                RecursiveWalk(zone_id, layout, lights, random, r, c + 4, r, c);
                break;
        }
    }
    return 1;
}

TEST(WalkLights, SameOrderAsTheRecursiveWalk) {
    // Light points already in place block the walk, so the order of the walk shows.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        auto run = RunFromPicture(kTwoRooms, seed);
        Level& level = run->level;
        level.lights.at(3, 9) = '_';
        level.lights.at(11, 5) = '[';
        Grid expected_lights = level.lights;
        Random expected_random = run->random;
        const int start_col = 1 + static_cast<int>(seed % 13);
        RecursiveWalk(level.zone_id, level.layout, expected_lights, expected_random, 7, start_col,
                      -1, -1);
        WalkLights(level.zone_id, level.layout, level.lights, run->random, 7, start_col, -1, -1);
        EXPECT_EQ(GridToRawPicture(level.lights, 15, 19), GridToRawPicture(expected_lights, 15, 19))
            << "seed " << seed;
        EXPECT_EQ(run->random.state(), expected_random.state()) << "seed " << seed;
    }
}

TEST(WalkLights, RefusesWithoutADraw) {
    auto run = RunFromPicture(kTwoRooms, 5);
    Level& level = run->level;
    level.lights.at(7, 5) = '_';
    const Random before = run->random;
    Grid& lights = level.lights;
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, 0, 5, -1, -1), 0);
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, -4, 5, -1, -1), 0);
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, 7, 64, -1, -1), 0);
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, 7, 5, -1, -1), 0);
    // Another zone than the point it came from.
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, 7, 16, 7, 12), 0);
    EXPECT_EQ(run->random.state(), before.state());
    EXPECT_EQ(CountCode(lights, 'L'), 0);
}

TEST(WalkLights, AWalkwayTakesALightAndRunsCrossWalls) {
    // Zone 1 reaches from (1,1) round to (1,5); the cells between them are wall.
    auto run = RunFromPicture(R"(
        #######
        #.....#
        #.###=#
        #.###.#
        #.###.#
        #s###.#
        #######)",
                              3);
    Level& level = run->level;
    ASSERT_EQ(level.zone_id.at(1, 5), level.zone_id.at(1, 1));
    level.lights.at(1, 1) = 'L';  // the point the walk came from
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, level.lights, run->random, 1, 5, 1, 1), 1);
    EXPECT_EQ(GridToRawPicture(level.lights, 2, 7), " L___L \n       \n");
    // A walkway cell is floor for the lights.
    Grid lights;
    EXPECT_EQ(WalkLights(level.zone_id, level.layout, lights, run->random, 4, 5, -1, -1), 1);
    EXPECT_EQ(lights.at(4, 5), 'L');
}

TEST(DrawLightRun, MarksOnlyTheCellsBetween) {
    Grid lights;
    DrawLightRun(lights, 9, 3, 5, 3);
    DrawLightRun(lights, 2, 8, 2, 4);
    DrawLightRun(lights, 1, 1, 4, 5);  // neither a row nor a column: nothing
    EXPECT_EQ(GridToRawPicture(lights, 10, 9),
              "         \n"
              "   [     \n"
              "   [     \n"
              "   [     \n"
              "         \n"
              "         \n"
              "         \n"
              "     ___ \n"
              "         \n"
              "         \n");
}

TEST(LayLights, ZonesAreWalkedOnceAndTheWallsNever) {
    // Both rooms small enough to keep their lights: 108 and 27 cells.
    auto run = RunFromPicture(R"(
        ##################
        #............#...#
        #............#...#
        #............#...#
        #............#...#
        #............#...#
        #............#...#
        #............#...#
        #............#...#
        #s...........#...#
        ##################)",
                              11);
    LayLights(*run);
    const Level& level = run->level;
    EXPECT_EQ(level.zones[1].lit, 1);
    EXPECT_EQ(level.zones[2].lit, 1);
    // Cells of record 0 are all wall here: its walk never starts.
    EXPECT_EQ(level.zones[0].lit, 0);
    // Each zone's points lie on one lattice, whatever cell its walk began on.
    for (int zone = 1; zone <= 2; ++zone) {
        int base_row = -1, base_col = -1;
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                if (level.lights.at(row, col) != 'L' || level.zone_id.at(row, col) != zone)
                    continue;
                if (base_row < 0) {
                    base_row = row;
                    base_col = col;
                }
                EXPECT_EQ((row - base_row) % 4, 0);
                EXPECT_EQ((col - base_col) % 4, 0);
            }
        }
        EXPECT_GE(base_row, 0) << "zone " << zone << " has no light";
    }
}

// LayLights as the draws define it: every pick of an unlit zone tries a walk.
void LayLightsOnEveryPick(RunState& run) {
    Level& level = run.level;
    for (int i = 0; i < 100000; ++i) {
        const int col = run.random.Draw(62) + 1;
        const int row = run.random.Draw(62) + 1;
        ZoneRecord& zone = ZoneOfCell(level, row, col);
        if (zone.lit == 0) {
            zone.lit =
                WalkLights(level.zone_id, level.layout, level.lights, run.random, row, col, -1, -1);
        }
    }
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (ZoneOfCell(level, row, col).cell_count > kLargestLitZone) {
                level.sky.at(row, col) = SKY;
                level.lights.at(row, col) = 0;
            }
        }
    }
}

TEST(LayLights, SameLevelAndDrawsAsTryingEveryPick) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // A big room, small rooms, a one-cell room between two others that the runs cross,
        // walkways, and a corridor of floor outside every zone.
        auto run = RunFromPicture(R"(
            ##############################
            #............#...#.#.........#
            #............#...#.#.........#
            #............#####.#.........#
            #............#.....#.........#
            #............#.#####.........#
            #............#.#....====.....#
            #............#.#.#######.....#
            #............#.#.#.....#.....#
            #s...........#...#.....#.....#
            ##############################)",
                                  seed);
        Level& level = run->level;
        // Floor with no zone and with zone numbers that have no record: all go to record 0.
        level.zone_id.at(9, 14) = 0;
        level.zone_id.at(8, 14) = AsCode(-3);
        level.zone_id.at(7, 14) = AsCode(120);
        // A light already there, and a zone already lit.
        level.lights.at(5, 5) = LIGHT_POINT;
        ZoneOfCell(level, 2, 20).lit = 1;
        RunState plain = *run;
        LayLights(*run);
        LayLightsOnEveryPick(plain);
        EXPECT_EQ(run->level.lights, plain.level.lights) << "seed " << seed;
        EXPECT_EQ(run->level.sky, plain.level.sky) << "seed " << seed;
        EXPECT_EQ(run->random.state(), plain.random.state()) << "seed " << seed;
        for (int zone = 0; zone < kTableSize; ++zone) {
            EXPECT_EQ(run->level.zones[static_cast<std::size_t>(zone)].lit,
                      plain.level.zones[static_cast<std::size_t>(zone)].lit)
                << "seed " << seed << " zone " << zone;
        }
    }
}

TEST(MarkPassageNodes, BesideDoorsAndAtWalkwayCorners) {
    Level level;
    level.layout = GridFromPicture(R"(
        ###########
        #...#ooooo#
        #...^=====#
        #...#o=ooo#
        ##^##o=ooo#
        #.-.#o===.#
        ###########)",
                                   WALL);
    MarkPassageNodes(level);
    // Floor beside a door is a node in or out of a zone; a corridor cell never. The walkway
    // cell beside the door and the two walkway corners are nodes.
    EXPECT_EQ(GridToRawPicture(level.nodes, 7, 11),
              "           \n"
              "           \n"
              "   n n     \n"
              "  n        \n"
              "           \n"
              "      n    \n"
              "           \n");
}

}  // namespace
}  // namespace qlix
