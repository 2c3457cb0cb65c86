// SPDX-License-Identifier: GPL-3.0-or-later
// Whole levels with the shipped settings: the entities that tie the level together are
// there once each, every name a trigger or breakable fires exists, and a seed always
// gives the same text.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/mapwriter/map_structure.h"
#include "tests/support/test_files.h"

namespace qlix {
namespace {

constexpr std::uint32_t kFirstSeed = 1;
// The sweep covers seeds 1 to 300, as the loops stop before kFirstSeed + kSeedCount.
constexpr std::uint32_t kSeedCount = 300;

// Tells a missing key from one with an empty value, which ValueOf can't do because it returns an
// empty string for both.
bool Has(const MapEntity& entity, std::string_view key) { return entity.Value(key).has_value(); }

std::string ValueOf(const MapEntity& entity, std::string_view key) {
    return entity.Value(key).value_or("");
}

// The settings are read once, on the first call, and then shared by the tests as a constant.
const DoFileContent& Defaults() {
    static const DoFileContent content = ShippedSettings();
    return content;
}

// Wad and settings are the same on each call, so two results can differ only through the seed.
LevelTexts Generate(std::uint32_t seed) {
    return GenerateLevelTexts(Defaults().wad, Defaults().settings, seed, std::nullopt);
}

// Fixes two of the shipped values, so that a change to the settings shows up here and not just as
// odd results in the sweep.
TEST(LevelSweep, DefaultSettingsReadWhole) {
    EXPECT_FALSE(Defaults().damaged);
    EXPECT_EQ(Defaults().settings.monsterlimit, 100);
    EXPECT_EQ(Defaults().settings.weaponfrequency, 100);
}

TEST(LevelSweep, EveryLevelHasOneStartOneEndAndNoDanglingTarget) {
    int levels = 0;
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeedCount; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const LevelTexts texts = Generate(seed);
        if (!texts.has_start) continue;  // the fatal case writes no level
        ++levels;

        const ParsedMap map = ParseMap(texts.map_file);
        // The message is evaluated only when the check fails, so front() isn't called on an empty
        // list.
        ASSERT_TRUE(map.problems.empty()) << map.problems.front();
        const std::vector<MapEntity>& entities = map.entities;
        ASSERT_FALSE(entities.empty());
        // The map format expects the world itself as the first entity.
        EXPECT_EQ(ValueOf(entities.front(), "classname"), "worldspawn");

        // Reading a class that never occurred gives 0, so the checks below need no separate test
        // for a missing class.
        std::map<std::string, int> classes;
        // A multiset, because several entities may share a name and the crate check below needs
        // the exact count.
        std::multiset<std::string> names;
        int end_triggers = 0;
        int end_managers = 0;
        for (const MapEntity& entity : entities) {
            const std::string class_name = ValueOf(entity, "classname");
            ++classes[class_name];
            if (Has(entity, "targetname")) names.insert(ValueOf(entity, "targetname"));
            if (class_name == "trigger_once" && ValueOf(entity, "target") == "end_man") {
                ++end_triggers;
            }
            if (class_name == "multi_manager" && ValueOf(entity, "targetname") == "end_man") {
                ++end_managers;
            }
        }
        EXPECT_EQ(classes["info_player_start"], 1);
        EXPECT_EQ(end_triggers, 1);
        EXPECT_EQ(end_managers, 1);

        // Every name fired by a trigger, a breakable or the end manager exists.
        for (const MapEntity& entity : entities) {
            // This needs a second pass over the entities, since a target may be written before the
            // entity that carries its name.
            const std::string class_name = ValueOf(entity, "classname");
            if (Has(entity, "target")) {
                EXPECT_GT(names.count(ValueOf(entity, "target")), 0u)
                    << class_name << " fires the missing " << ValueOf(entity, "target");
            }
            if (class_name == "multi_manager") {
                for (const auto& [key, value] : entity.keys) {
                    // These three keys describe the manager itself. The remaining ones are names
                    // it fires, such as fade_out and quit_to_menu, and so must exist in the level.
                    if (key == "classname" || key == "targetname" || key == "origin") continue;
                    EXPECT_GT(names.count(key), 0u) << "end_man fires the missing " << key;
                }
            }
        }

        // Breakable crates are named 1000, 1001, ... in the order they are written, and
        // each name belongs to one explosion and one gib shooter.
        int next_name = 1000;
        for (const MapEntity& entity : entities) {
            if (ValueOf(entity, "classname") != "func_breakable") continue;
            if (!Has(entity, "target")) continue;  // a duct grille
            // The number moves on only for breakables with a target, so a grille between two
            // crates leaves no gap.
            const std::string name = std::to_string(next_name++);
            EXPECT_EQ(ValueOf(entity, "target"), name);
            // The two holders are the explosion and the shooter. The breakable itself has the
            // number as its target and isn't counted.
            EXPECT_EQ(names.count(name), 2u) << name;
        }
        // After three crates next_name is 1003, so three explosions and three shooters are
        // expected.
        EXPECT_EQ(classes["env_explosion"], next_name - 1000);
        EXPECT_EQ(classes["env_shooter"], next_name - 1000);
    }
    // At least 271 of the 300 seeds must give a level. Otherwise the skip at the top of the loop
    // could let the test pass without checking much.
    EXPECT_GT(levels, static_cast<int>(kSeedCount) * 9 / 10);
}

TEST(LevelSweep, SameSeedGivesTheSameTexts) {
    // Steps of 7 from 1 to 295 give 43 seeds, each generated twice.
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeedCount; seed += 7) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const LevelTexts first = Generate(seed);
        // The second call runs in the same process, so state left over from the first would show
        // as a difference.
        const LevelTexts second = Generate(seed);
        EXPECT_EQ(first.has_start, second.has_start);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole level texts.
        EXPECT_TRUE(first.map_file == second.map_file);
        EXPECT_TRUE(first.preview_file == second.preview_file);
        EXPECT_TRUE(first.console_preview == second.console_preview);
    }
}

}  // namespace
}  // namespace qlix
