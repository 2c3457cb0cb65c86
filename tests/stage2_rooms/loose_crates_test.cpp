// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/loose_crates.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/grid/primitives.h"
#include "tests/support/random_steps.h"
#include "tests/support/test_level.h"

namespace qlix {
namespace {

// Zone 3 is a crate room, zone 4 is not.
struct CandidateCase {
    const char* name;
    // What cell (5,5) holds in the layout and the features, and the zone it belongs to; zone 0
    // stands for no zone.
    Code layout;
    Code feature;
    int zone;
    bool candidate;
};

void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class LooseCandidateTest : public ::testing::TestWithParam<CandidateCase> {};

// Doors qualify whatever their zone, and floor qualifies outside crate rooms, even without a zone.
// Inside a crate room floor qualifies only if it already holds a single loose crate, so that one
// can still become a stack, while a finished stack there can't. Walls, corridors, pits and
// walkways don't qualify.
TEST_P(LooseCandidateTest, FloorOutsideCrateRoomsAndDoorsEverywhere) {
    const CandidateCase& test = GetParam();
    Level level;
    level.zones[3].crate_room = 'B';
    level.layout.at(5, 5) = test.layout;
    level.features.at(5, 5) = test.feature;
    level.zone_id.at(5, 5) = AsCode(test.zone);
    EXPECT_EQ(IsLooseCrateCandidate(level, 5, 5), test.candidate);
}

INSTANTIATE_TEST_SUITE_P(
    LooseCrates, LooseCandidateTest,
    ::testing::Values(
        CandidateCase{"CrateRoomFloor", OPEN, 0, 3, false},
        CandidateCase{"CrateRoomStaticCrate", OPEN, CRATE_TALL, 3, false},
        CandidateCase{"CrateRoomStack", OPEN, LOOSE_STACK, 3, false},
        CandidateCase{"CrateRoomLooseCrate", OPEN, LOOSE_CRATE, 3, true},
        CandidateCase{"CrateRoomDoor", DOOR, 0, 3, true}, CandidateCase{"Floor", OPEN, 0, 4, true},
        CandidateCase{"FloorWithoutZone", OPEN, 0, 0, true},
        CandidateCase{"Door", DOOR, 0, 0, true}, CandidateCase{"Wall", WALL, 0, 0, false},
        CandidateCase{"Corridor", CORRIDOR_H, 0, 0, false}, CandidateCase{"Pit", PIT, 0, 4, false},
        CandidateCase{"Walkway", WALKWAY, 0, 4, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A level whose interior cells are all alike, so that every drawn cell behaves the same.
Level UniformLevel(Code layout, Code feature) {
    Level level;
    level.layout.cells.fill(WALL);
    // Rows and columns 1 to 62 are exactly what Draw(62) + 1 can pick, so the wall border outside
    // them is not drawn.
    for (int r = 1; r <= 62; ++r) {
        for (int c = 1; c <= 62; ++c) {
            level.layout.at(r, c) = layout;
            level.features.at(r, c) = feature;
        }
    }
    return level;
}

// The grown field is the feature expected at the drawn cell after one call, and draws is how many
// random numbers that call may use.
struct GrowthCase {
    const char* name;
    Code layout;
    Code feature;
    Code grown;
    int draws;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class LooseGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

// These cells are settled by the two coordinate draws alone. The call returns true even if nothing
// changes, as for a stack or a wall, because such an iteration still counts.
TEST_P(LooseGrowthTest, CountsAndGrowsWithoutAChanceDraw) {
    const GrowthCase& test = GetParam();
    Level level = UniformLevel(test.layout, test.feature);
    Random random(11);  // any seed: every interior cell is alike
    const Random before = random;
    EXPECT_TRUE(GrowLooseCrateOnce(level, random));
    EXPECT_EQ(DrawsBetween(before, random), test.draws);
    Random replay = before;
    // The column is drawn before the row. The replay must keep this order to find the cell that
    // was used.
    const int col = replay.Draw(62) + 1;
    const int row = replay.Draw(62) + 1;
    EXPECT_EQ(level.features.at(row, col), test.grown);
    // Undoes the one expected change, so that comparing with a fresh level proves no other cell
    // was touched.
    level.features.at(row, col) = test.feature;
    EXPECT_EQ(level.features, UniformLevel(test.layout, test.feature).features);
}

INSTANTIATE_TEST_SUITE_P(
    LooseCrates, LooseGrowthTest,
    ::testing::Values(GrowthCase{"LooseCrateBecomesAStack", OPEN, LOOSE_CRATE, LOOSE_STACK, 2},
                      GrowthCase{"StackStays", OPEN, LOOSE_STACK, LOOSE_STACK, 2},
                      GrowthCase{"NotACandidate", WALL, 0, 0, 2}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The empty cell (5,5) has a stack to its east and a crate to its north, and must get a crate
// without the third draw that a lone cell needs.
TEST(LooseCrates, GrowsBesideAClusterAtOnce) {
    Level level = UniformLevel(WALL, 0);
    level.layout.at(5, 5) = OPEN;
    level.layout.at(5, 6) = OPEN;
    level.features.at(5, 6) = LOOSE_STACK;
    level.features.at(6, 5) = LOOSE_CRATE;  // on a wall: still a neighbour that counts
    // Find a seed whose first cell is (5,5).
    for (std::uint32_t seed = 1; seed < 20000000; ++seed) {
        Random probe(seed);
        // If the column misses, the row is not drawn. That is harmless because each seed gets its
        // own probe. About one seed in 62 * 62 = 3844 fits, so the limit is far out of reach.
        if (probe.Draw(62) + 1 != 5 || probe.Draw(62) + 1 != 5) continue;
        // Starts again from the seed, since the probe has already used up the two coordinate
        // draws.
        Random random(seed);
        EXPECT_TRUE(GrowLooseCrateOnce(level, random));
        EXPECT_EQ(DrawsBetween(Random(seed), random), 2);
        EXPECT_EQ(level.features.at(5, 5), LOOSE_CRATE);
        return;
    }
    FAIL() << "no seed draws (5,5)";
}

// A lone empty floor cell takes a third draw: 95 is still a miss and 96 places a crate. A miss
// returns false and leaves the features as they were, so the caller can repeat it without counting
// it.
TEST(LooseCrates, LoneCandidatesMissUncountedUntilAChanceAboveNinetyFive) {
    Level level = UniformLevel(OPEN, 0);
    Random random(2024);
    int misses = 0;
    for (;;) {
        const Random before = random;
        const Level unchanged = level;
        const bool counted = GrowLooseCrateOnce(level, random);
        EXPECT_EQ(DrawsBetween(before, random), 3);
        Random replay = before;
        const int col = replay.Draw(62) + 1;
        const int row = replay.Draw(62) + 1;
        const int chance = replay.Draw(100);
        EXPECT_EQ(counted, chance > 95);
        if (counted) {
            EXPECT_EQ(level.features.at(row, col), LOOSE_CRATE);
            EXPECT_EQ(CountCode(level.features, LOOSE_CRATE), 1);
            break;
        }
        EXPECT_EQ(level.features, unchanged.features);
        ++misses;
        // Ends the test if no chance ever succeeds; the loop has no other limit.
        ASSERT_LT(misses, 10000);
    }
    EXPECT_GT(misses, 0);  // this seed's first cluster comes after some misses
}

// The generator needs no chosen seed here, because a wall gives the same result wherever the draw
// lands.
TEST(LooseCrates, PhaseCountsExactly1900Iterations) {
    RunState run;
    run.level = UniformLevel(WALL, 0);
    const Random before = run.random;
    GrowLooseCrates(run);
    // Every drawn cell is a wall: 1900 counted iterations of two draws each.
    EXPECT_EQ(DrawsBetween(before, run.random, 4000), 3800);
}

TEST(LooseCrates, OpenLevelEndsWithClustersOutsideTheCrateRoom) {
    RunState run;
    run.level = UniformLevel(OPEN, 0);
    run.random.Seed(77);
    // The west half is crate room 3 with a door in it.
    for (int r = 1; r <= 62; ++r) {
        for (int c = 1; c <= 31; ++c) run.level.zone_id.at(r, c) = 3;
    }
    run.level.zones[3].crate_room = 'B';
    // Set after the loop above, which would otherwise give the door zone 3 like the cells around
    // it.
    run.level.zone_id.at(10, 10) = 0;
    run.level.layout.at(10, 10) = DOOR;
    GrowLooseCrates(run);
    int crates = 0;
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            const Code feature = run.level.features.at(r, c);
            if (feature == 0) continue;
            EXPECT_TRUE(feature == LOOSE_CRATE || feature == LOOSE_STACK);
            // No cell starts with a loose crate, so floor in the crate room can't gain its first
            // one, not even beside clusters at column 32. The door at (10,10) is the one western
            // cell that may grow.
            EXPECT_TRUE(c >= 32 || (r == 10 && c == 10)) << r << "," << c;
            // A stack took two growths, first the crate and then the stack, so it adds 2. Each
            // growth uses one counted iteration, which limits the sum to 1900.
            crates += feature == LOOSE_STACK ? 2 : 1;
        }
    }
    EXPECT_GT(crates, 0);
    EXPECT_LE(crates, 1900);
}

}  // namespace
}  // namespace qlix
