// SPDX-License-Identifier: GPL-3.0-or-later
// Both layout stages on many seeds with the shipped settings.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "generator/grid/primitives.h"
#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/support/test_files.h"

namespace qlix {
namespace {

// Builds a level for each seed from 1 to 1000 and checks the finished grids cell by cell. The two
// code strings sort a nonzero occupant into monster or item, and the only other value accepted is
// OCCUPIED. Each run starts from the same settings, so what is left in run->settings can be held
// against the starting values after the scan.
constexpr std::string_view kMonsterCodes = "abcfghmqrsz";
constexpr std::string_view kItemCodes = "AMPCEUGHRLSKT123456";

bool IsMonster(Code code) {
    return code != 0 && kMonsterCodes.find(static_cast<char>(code)) != std::string_view::npos;
}
bool IsItem(Code code) {
    return code != 0 && kItemCodes.find(static_cast<char>(code)) != std::string_view::npos;
}

TEST(WholeLevel, PlacementsKeepTheirRulesOnAThousandSeeds) {
    const DoFileContent content = ShippedSettings();
    ASSERT_FALSE(content.damaged);
    const DoFileSettings& start_settings = content.settings;
    ASSERT_GT(start_settings.monsterlimit, 0);

    int levels = 0;
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        std::unique_ptr<RunState> run = StartRun(content.wad, start_settings, seed);
        if (!LayOutLevel(*run)) continue;  // no start cell: the run ends with its message
        ++levels;
        const Level& level = run->level;
        SCOPED_TRACE("seed " + std::to_string(seed));

        // A failed ASSERT ends the whole test, later seeds included; a failed EXPECT lets the scan
        // go on.
        ASSERT_EQ(CountCode(level.features, START), 1);
        ASSERT_EQ(CountCode(level.features, LEVEL_END), 1);
        EXPECT_EQ(level.features.at(level.start_row, level.start_col), START);

        int monsters = 0;
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                const Code occupant = level.occupants.at(row, col);
                if (occupant == 0) continue;
                const Code feature = level.features.at(row, col);
                const bool monster = IsMonster(occupant);
                ASSERT_TRUE(monster || IsItem(occupant) || occupant == OCCUPIED)
                    << row << "," << col << " holds " << int{occupant};
                monsters += monster;
                // Only items are barred from the LEVEL_END cell; the three checks after this one
                // hold for monsters and OCCUPIED too.
                if (IsItem(occupant)) {
                    EXPECT_NE(feature, LEVEL_END) << row << "," << col;
                }
                EXPECT_NE(feature, CRATE_TALL) << row << "," << col;
                EXPECT_NE(feature, CRATE_SMALL) << row << "," << col;
                EXPECT_NE(level.layout.at(row, col), WALL) << row << "," << col;
            }
        }
        EXPECT_LE(monsters, start_settings.monsterlimit);

        for (const SettingKey& key : kSettingKeys) {
            // Settings that start at zero or below are not checked.
            if (start_settings.*key.field > 0) {
                // A weapon_ setting that starts at 2 may end at -1 but not -2; another setting may
                // not drop below 0.
                EXPECT_GE(run->settings.*key.field, key.key.starts_with("weapon_") ? -1 : 0)
                    << key.key;
            }
        }
    }
    // Skipped seeds check nothing, so at least 901 of the 1000 must give a level.
    EXPECT_GT(levels, 900);
}

}  // namespace
}  // namespace qlix
