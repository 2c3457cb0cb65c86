// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/movable_crates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity_test_support.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using test::Crlf;
using test::ExpectedDraws;
using test::Fill;
using test::FindSeed;

// Cell (2, 5): centre x 5 * 64 - 2016 = -1696, y 2 * 64 - 2016 = -1888; the crate box is
// x -1727..-1665, y -1919..-1857.

DoFileSettings AllWeapons(int frequency) {
    DoFileSettings settings;
    settings.weaponfrequency = frequency;
    // Goes through pointers to members, so that one loop sets all 13 weapon settings. The value 1
    // stands for any setting other than 0, which is all the crate supplies look at.
    for (std::int32_t DoFileSettings::*field :
         {&DoFileSettings::weapon_357, &DoFileSettings::weapon_9mmAR,
          &DoFileSettings::weapon_9mmhandgun, &DoFileSettings::weapon_crossbow,
          &DoFileSettings::weapon_egon, &DoFileSettings::weapon_gauss,
          &DoFileSettings::weapon_handgrenade, &DoFileSettings::weapon_hornetgun,
          &DoFileSettings::weapon_rpg, &DoFileSettings::weapon_satchel,
          &DoFileSettings::weapon_shotgun, &DoFileSettings::weapon_snark,
          &DoFileSettings::weapon_tripmine}) {
        settings.*field = 1;
    }
    return settings;
}

// Gives the run its settings and its seed before the test writes anything, so the first draw of
// the test is the first value of the seed.
std::unique_ptr<test::EntityRun> SeededRun(std::uint32_t seed, const DoFileSettings& settings) {
    auto run = std::make_unique<test::EntityRun>();
    run->settings = settings;
    test::SeedRun(*run, seed);
    return run;
}

TEST(LooseCrate, PushableCrateWithA357Inside) {
    // Pushable (draw(10) > 0), content rolled (draw(200) < 100), a weapon row
    // (draw(2) = 0) and row 0 of draw(12): the 357's ammunition, item 13.
    const std::uint32_t seed = FindSeed([](ExpectedDraws& draws) {
        // The && chain stops at the first condition that fails, and the draws must stand in the
        // order the code makes them. A matching seed has gone through all four. A pushable crate
        // has no texture draw between its first roll and the content roll.
        return draws.Draw(10) != 0 && draws.Draw(200) < 100 && draws.Draw(2) == 0 &&
               draws.Draw(12) == 0;
    });
    ASSERT_NE(seed, 0u);
    auto run = SeededRun(seed, AllWeapons(100));
    std::string out;
    WriteLooseCrate(run->pass, out, 2, 5, 0);

    // The box reaches 31 units to each side of the centre, so x runs from -1696 - 31 = -1727 to
    // -1665. That makes the crate 62 units wide in a cell of 64, and it stands from 0 to 64.
    EXPECT_EQ(out, Crlf(R"(
{
"classname" "func_pushable"
"spawnflags" "128"
"health" "25"
"material" "1"
"explosion" "1"
"rendercolor" "0 0 0"
"size" "2"
"friction" "180"
"buoyancy" "30"
"spawnobject" "13"
{
( -1727 -1857 64 ) ( -1665 -1857 64 ) ( -1665 -1919 64 ) BCRATE02 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -1727 -1919 0 ) ( -1665 -1919 0 ) ( -1665 -1857 0 ) BCRATE02 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -1727 -1857 64 ) ( -1727 -1919 64 ) ( -1727 -1919 0 ) BCRATE02 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1857 0 ) ( -1665 -1919 0 ) ( -1665 -1919 64 ) BCRATE02 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1857 64 ) ( -1727 -1857 64 ) ( -1727 -1857 0 ) BCRATE02 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1919 0 ) ( -1727 -1919 0 ) ( -1727 -1919 64 ) BCRATE02 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
}
}
)"));
    EXPECT_EQ(run->pass.next_breakable, 1000) << "pushable crates leave the counter alone";
}

TEST(LooseCrate, BreakableUpperCrateWithItsExplosionAndGibs) {
    // Breakable when draw(10) = 0; then draw(3) picks the texture.
    const std::uint32_t seed = FindSeed([](ExpectedDraws& draws) { return draws.Draw(10) == 0; });
    ASSERT_NE(seed, 0u);
    ExpectedDraws draws{seed};
    // Repeats the roll that made the crate breakable, so that the next draw is the one for the
    // texture.
    draws.Draw(10);
    // draw(3) gives 0, 1 or 2, which selects the letter A, B or C at the end of the texture name.
    const char texture_letter = static_cast<char>('A' + draws.Draw(3));

    auto run = SeededRun(seed, AllWeapons(100));
    // Starting at a number other than 1000 shows that the names come from the counter of the pass
    // and aren't fixed.
    run->pass.next_breakable = 1003;
    std::string out;
    WriteLooseCrate(run->pass, out, 2, 5, 64);

    // The explosion and the shooter come before the crate that fires them. With its base at 64 the
    // box reaches 128, and both origins lie at its middle, 96. The '?' holds the place of the
    // texture letter, which depends on the seed.
    std::string expected = Crlf(R"(
{
"classname" "env_explosion"
"targetname" "1003"
"iMagnitude" "150"
"origin" "-1696 -1888 96"
}
{
"classname" "env_shooter"
"targetname" "1003"
"m_iGibs" "10"
"m_flVelocity" "400"
"m_flVariance" "0.55"
"m_flGibLife" "1"
"rendercolor" "0 0 0"
"shootmodel" "models/woodgibs.mdl"
"shootsounds" "1"
"scale" "100"
"angles" "-90 0 0"
"origin" "-1696 -1888 96"
}
{
"classname" "func_breakable"
"health" "30"
"material" "1"
"target" "1003"
"rendercolor" "0 0 0"
{
( -1727 -1857 128 ) ( -1665 -1857 128 ) ( -1665 -1919 128 ) BCRATE09? [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -1727 -1919 64 ) ( -1665 -1919 64 ) ( -1665 -1857 64 ) BCRATE09? [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -1727 -1857 128 ) ( -1727 -1919 128 ) ( -1727 -1919 64 ) BCRATE09? [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1857 64 ) ( -1665 -1919 64 ) ( -1665 -1919 128 ) BCRATE09? [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1857 128 ) ( -1727 -1857 128 ) ( -1727 -1857 64 ) BCRATE09? [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1665 -1919 64 ) ( -1727 -1919 64 ) ( -1727 -1919 128 ) BCRATE09? [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
}
}
)");
    // Puts the drawn letter into all six faces. This works because '?' occurs nowhere else in the
    // expected text.
    for (char& ch : expected) {
        if (ch == '?') ch = texture_letter;
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(run->pass.next_breakable, 1004);
    EXPECT_EQ(run->random.state(), draws.state) << "a breakable crate makes exactly two draws";
}

TEST(LooseCrate, BreakableCratesAreNumberedInOrderFrom1000) {
    auto run = SeededRun(4242, AllWeapons(100));
    std::string out;
    int breakables = 0;
    // Writes 62 crates from one random stream. Pushable and breakable crates use different numbers
    // of draws, and the numbering must not depend on that.
    for (int col = 1; col <= 62; ++col) {
        // The change of the counter across the call is what tells a breakable crate from a
        // pushable one.
        const int before = run->pass.next_breakable;
        const std::size_t start = out.size();
        WriteLooseCrate(run->pass, out, 7, col, 0);
        if (run->pass.next_breakable != before) {
            ASSERT_EQ(run->pass.next_breakable, before + 1);
            // Searching from start looks only at the text this call added, so a match in an
            // earlier crate can't satisfy the check.
            EXPECT_NE(out.find("\"target\" \"" + std::to_string(before) + "\"", start),
                      std::string::npos);
            ++breakables;
        }
    }
    EXPECT_EQ(run->pass.next_breakable, 1000 + breakables);
    // Without at least one breakable crate the checks inside the loop would never have run.
    EXPECT_GT(breakables, 0);
}

TEST(BreakableKeys, NegativeOriginAndNameAsNumbers) {
    std::string out;
    BreakableKeys(out, 1000, -1696, -1888, 32);
    // The output starts with the first key, so the opening brace isn't part of it. Cutting at the
    // first closing brace compares only the keys of the explosion and leaves out what comes after
    // them.
    EXPECT_EQ(out.substr(0, out.find("}")), Crlf(R"(
"classname" "env_explosion"
"targetname" "1000"
"iMagnitude" "150"
"origin" "-1696 -1888 32"
)"));
}

// The content roll: draw(200) against min(weaponfrequency, 100); then draw(2): 1 gives
// draw(2) + 1, 0 gives row draw(12) of the supply table while its weapon's setting is not 0.
struct SupplyRow {
    // The result of draw(12) that selects this row, from 0 to 11.
    int row;
    // Pointer to the setting that can switch the row off, so the test can change that one weapon
    // and leave the others at 1.
    std::int32_t DoFileSettings::*setting;
    // The spawnobject number expected while the setting isn't 0.
    int item;
};

void PrintTo(const SupplyRow& row, std::ostream* os) { *os << "row " << row.row; }

class CrateSupply : public ::testing::TestWithParam<SupplyRow> {};

// Runs each row with the settings 1, -1 and 0, always with the same seed, so only the setting can
// change the result.
TEST_P(CrateSupply, RowGivesItsItemWhileTheWeaponIsNotZero) {
    const SupplyRow& param = GetParam();
    const std::uint32_t seed = FindSeed([&](ExpectedDraws& draws) {
        // The chain starts at the content roll because ChooseCrateContent is called directly,
        // without the draw that chooses between pushable and breakable.
        return draws.Draw(200) < 100 && draws.Draw(2) == 0 && draws.Draw(12) == param.row;
    });
    ASSERT_NE(seed, 0u);
    for (int value : {1, -1, 0}) {
        DoFileSettings settings = AllWeapons(100);
        // The other weapons stay at 1, so a result of 0 also shows that a switched-off row isn't
        // replaced by another one.
        settings.*param.setting = value;
        Random random(seed);
        // A weapon taken out of play by item placement (-1) still supplies crates.
        EXPECT_EQ(ChooseCrateContent(settings, random), value != 0 ? param.item : 0)
            << "setting " << value;
        // All three draws are made even when the row gives nothing. A weapon setting therefore
        // changes the content of a crate but not the draws of what is written after it.
        ExpectedDraws draws{seed};
        draws.Draw(200);
        draws.Draw(2);
        draws.Draw(12);
        EXPECT_EQ(random.state(), draws.state);
    }
}

// The 12 rows cover each result of draw(12). The 9mmAR setting governs two rows with different
// items, while egon and gauss are separate rows with the same item 16. The hornet gun and the
// snark have no row.
INSTANTIATE_TEST_SUITE_P(Rows, CrateSupply,
                         ::testing::Values(SupplyRow{0, &DoFileSettings::weapon_357, 13},
                                           SupplyRow{1, &DoFileSettings::weapon_9mmAR, 6},
                                           SupplyRow{2, &DoFileSettings::weapon_9mmAR, 7},
                                           SupplyRow{3, &DoFileSettings::weapon_9mmhandgun, 4},
                                           SupplyRow{4, &DoFileSettings::weapon_crossbow, 11},
                                           SupplyRow{5, &DoFileSettings::weapon_egon, 16},
                                           SupplyRow{6, &DoFileSettings::weapon_gauss, 16},
                                           SupplyRow{7, &DoFileSettings::weapon_rpg, 15},
                                           SupplyRow{8, &DoFileSettings::weapon_shotgun, 9},
                                           SupplyRow{9, &DoFileSettings::weapon_handgrenade, 17},
                                           SupplyRow{10, &DoFileSettings::weapon_tripmine, 18},
                                           SupplyRow{11, &DoFileSettings::weapon_satchel, 19}),
                         [](const auto& param_info) {
                             return "Row" + std::to_string(param_info.param.row);
                         });

TEST(CrateContent, HealthOrBatteryRowIgnoresTheWeapons) {
    for (int second : {0, 1}) {
        const std::uint32_t seed = FindSeed([&](ExpectedDraws& draws) {
            // The second draw(2) picks the item: 0 gives item 1 and 1 gives item 2. With the
            // weapons at 0, a result other than 0 can't come from the supply table.
            return draws.Draw(200) < 100 && draws.Draw(2) == 1 && draws.Draw(2) == second;
        });
        ASSERT_NE(seed, 0u);
        DoFileSettings settings;  // every weapon 0
        settings.weaponfrequency = 100;
        Random random(seed);
        EXPECT_EQ(ChooseCrateContent(settings, random), second + 1);
    }
}

TEST(CrateContent, FrequencyAbove100CountsAs100) {
    // draw(200) of 100..149 would pass a frequency of 150 but not the cap of 100.
    const std::uint32_t seed = FindSeed([](ExpectedDraws& draws) {
        const int roll = draws.Draw(200);
        return roll >= 100 && roll < 150;
    });
    ASSERT_NE(seed, 0u);
    // The seed stays the same while the frequency rises. As no weapon is switched off, a result of
    // 0 can only come from a failed roll.
    for (int frequency : {100, 150, 100000}) {
        Random random(seed);
        EXPECT_EQ(ChooseCrateContent(AllWeapons(frequency), random), 0) << frequency;
        ExpectedDraws draws{seed};
        draws.Draw(200);
        EXPECT_EQ(random.state(), draws.state) << "a failed roll makes one draw";
    }
}

// draw(200) is never below 0, so neither frequency lets a roll succeed. The draw is still used up,
// which keeps the random source in step with a run where the roll fails by chance.
TEST(CrateContent, NoFrequencyStillMakesTheRoll) {
    for (int frequency : {0, -1}) {
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            Random random(seed);
            EXPECT_EQ(ChooseCrateContent(AllWeapons(frequency), random), 0);
            ExpectedDraws draws{seed};
            draws.Draw(200);
            EXPECT_EQ(random.state(), draws.state);
        }
    }
}

TEST(PushableKeys, EmptyCrateStillWritesSpawnobjectZero) {
    // Any seed would do, since with a frequency of 0 the content roll can't succeed.
    Random random(5);
    std::string out;
    PushableKeys(out, AllWeapons(0), random);
    // The key is written even when there is no content, with 0 as its value. The text has no
    // braces, as PushableKeys writes only the keys.
    EXPECT_EQ(out, Crlf(R"(
"classname" "func_pushable"
"spawnflags" "128"
"health" "25"
"material" "1"
"explosion" "1"
"rendercolor" "0 0 0"
"size" "2"
"friction" "180"
"buoyancy" "30"
"spawnobject" "0"
)"));
}

}  // namespace
}  // namespace qlix
