// SPDX-License-Identifier: GPL-3.0-or-later
// The first stage and the crate and wall phases over many seeds: every run ends and leaves
// the level in the shape the later phases rely on.
#include <gtest/gtest.h>

#include <memory>

#include "generator/grid/primitives.h"
#include "generator/run.h"
#include "generator/stage2/crates.h"
#include "generator/stage2/loose_crates.h"
#include "generator/stage2/opened_walls.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

bool IsStaticCrate(Code code) {
    return code == CRATE_TALL || code == CRATE_LOW || code == CRATE_SMALL;
}

bool BorderIsWall(const Grid& layout) {
    for (int i = 0; i < kGridSize; ++i) {
        // The grid is square, so one index walks all four edges at once.
        if (layout.at(0, i) != WALL || layout.at(kGridSize - 1, i) != WALL ||
            layout.at(i, 0) != WALL || layout.at(i, kGridSize - 1) != WALL) {
            return false;
        }
    }
    return true;
}

// The layout with every static crate standing in it as a trial crate.
Grid WithCratesAsBlocks(const Level& level) {
    Grid blocked = level.layout;
    for (std::size_t i = 0; i < blocked.cells.size(); ++i) {
        // Tall and low crates are turned into blocks, small ones are not. The sweep calls this
        // before the nook pass places small crates.
        if (level.features.cells[i] == CRATE_TALL || level.features.cells[i] == CRATE_LOW) {
            blocked.cells[i] = TRIAL_CRATE;
        }
    }
    return blocked;
}

class RoomPhasesSweep : public ::testing::TestWithParam<int> {};

TEST_P(RoomPhasesSweep, EveryRunEndsAndKeepsTheLevelSound) {
    // Parameter 0 covers seeds 1 to 50 and parameter 11 covers 551 to 600, so the groups neither
    // overlap nor leave gaps.
    for (std::uint32_t seed = static_cast<std::uint32_t>(GetParam()) * 50 + 1;
         seed <= static_cast<std::uint32_t>(GetParam()) * 50 + 50; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        auto run = std::make_unique<RunState>();
        run->seed = seed;
        run->random.Seed(seed);
        // A seed whose first stage reports failure has no finished level to check and is passed
        // over.
        if (!LayOutFirstStage(*run)) continue;
        Level& level = run->level;
        const int start_row = level.start_row;
        const int start_col = level.start_col;
        const Grid first_layout = level.layout;
        // Taken before any crate stands, as the number of exits the start must still reach
        // afterwards.
        const int start_exits = CountExitCells(level.layout, start_row, start_col);

        FillCrateRooms(*run);
        EXPECT_EQ(CountCode(level.layout, TRIAL_CRATE), 0);
        // Trial crates stand in the layout only during the fill. Once they are converted to
        // features, the layout must equal the first stage's again.
        EXPECT_EQ(level.layout, first_layout);
        EXPECT_EQ(level.features.at(start_row, start_col), START);
        // With the crates put back as obstacles, the start cell must reach as many exit cells as
        // before the fill.
        EXPECT_EQ(CountExitCells(WithCratesAsBlocks(level), start_row, start_col), start_exits);
        for (int r = 0; r < kGridSize; ++r) {
            for (int c = 0; c < kGridSize; ++c) {
                if (!IsStaticCrate(level.features.at(r, c))) continue;
                EXPECT_EQ(level.layout.at(r, c), OPEN);
                EXPECT_TRUE(InCrateRoom(level.zone_id, level.zones, r, c));
                EXPECT_GE(level.zone_id.at(r, c), 1);
            }
        }

        // The nook pass reads the crates just placed and the node pass reads both, so this order
        // matters. Nooks may lie outside crate rooms, which is why the room check is not repeated
        // for crates below.
        MarkCrateNooks(*run);
        MarkCrateRoomNodes(*run);
        for (int r = 0; r < kGridSize; ++r) {
            for (int c = 0; c < kGridSize; ++c) {
                if (IsStaticCrate(level.features.at(r, c))) {
                    EXPECT_EQ(level.layout.at(r, c), OPEN);
                }
                if (level.nodes.at(r, c) != 0) {
                    EXPECT_TRUE(InCrateRoom(level.zone_id, level.zones, r, c));
                }
            }
        }

        const Grid zones_before = level.zone_id;
        const int doors_before = CountCode(level.layout, DOOR);
        // Nonzero counts in this copy mark the cells whose values the wall phase must not change.
        const Grid counts_before = level.exit_count;
        OpenSharedWalls(*run);
        EXPECT_EQ(level.zone_id, zones_before);
        EXPECT_EQ(CountCode(level.layout, DOOR), doors_before);
        EXPECT_TRUE(BorderIsWall(level.layout));
        for (int r = 0; r < kGridSize; ++r) {
            for (int c = 0; c < kGridSize; ++c) {
                const Code layout = level.layout.at(r, c);
                if (counts_before.at(r, c) != 0) {
                    EXPECT_EQ(level.exit_count.at(r, c), counts_before.at(r, c));
                }
                if (layout == OPEN && first_layout.at(r, c) != OPEN) {
                    // An opened cell belongs to no zone but still needs an exit count; a wall or
                    // exit cell must have none.
                    EXPECT_EQ(level.zone_id.at(r, c), 0);
                    EXPECT_NE(level.exit_count.at(r, c), 0);
                }
                if (layout == WALL || IsExitCode(layout)) {
                    EXPECT_EQ(level.exit_count.at(r, c), 0);
                }
            }
        }

        // Taken after the wall phase, which can add low crates of its own, so that the differences
        // below come from loose crates alone.
        const Grid features_before = level.features;
        GrowLooseCrates(*run);
        int loose = 0;
        for (int r = 0; r < kGridSize; ++r) {
            for (int c = 0; c < kGridSize; ++c) {
                const Code now = level.features.at(r, c);
                if (now == features_before.at(r, c)) continue;
                ASSERT_TRUE(now == LOOSE_CRATE || now == LOOSE_STACK);
                // Loose crates may grow only where no feature stood, so static crates and the
                // start mark are never overwritten.
                EXPECT_EQ(features_before.at(r, c), 0);
                const Code layout = level.layout.at(r, c);
                EXPECT_TRUE(layout == OPEN || layout == DOOR);
                // Doors are exempt from the crate room rule, floor is not.
                if (layout == OPEN) {
                    EXPECT_FALSE(InCrateRoom(level.zone_id, level.zones, r, c));
                }
                loose += now == LOOSE_STACK ? 2 : 1;
            }
        }
        // Each of the 1900 counted iterations adds one crate at most, and a stack holds two.
        EXPECT_LE(loose, 1900);
        EXPECT_GT(loose, 0);
    }
}

// Six hundred seeds in twelve groups of fifty.
INSTANTIATE_TEST_SUITE_P(Seeds, RoomPhasesSweep, ::testing::Range(0, 12), test::NameByValue());

}  // namespace
}  // namespace qlix
