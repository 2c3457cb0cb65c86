// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "placement_fixture.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Tests which weapons and ammunition are placed in a level and how many random draws that takes.
// AmmoFor, ItemPlacementTries and PickWeapon are called directly, and PickWeapon's draws are
// replayed in a second random source with the same seed. The PlaceItems tests build a level, put
// chosen weapons in play through their settings, run the whole pass and read the outcome from the
// occupants and the zone records. A setting of 1 puts a weapon in play and -1 marks it as taken
// out; PickWeapon writes to the settings, so each seed starts with fresh ones.
struct AmmoCase {
    char weapon;
    // Zero when there is no ammunition to place, as for 'H', 'K' and no weapon at all. 'G', 'L'
    // and 'T' give their own code back, so more of the same serves as their ammunition.
    char ammo;
};

void PrintTo(const AmmoCase& c, std::ostream* os) { *os << c.weapon; }

class AmmoForTest : public ::testing::TestWithParam<AmmoCase> {};

TEST_P(AmmoForTest, GivesTheZoneItsAmmunition) {
    EXPECT_EQ(AmmoFor(GetParam().weapon), GetParam().ammo);
}

INSTANTIATE_TEST_SUITE_P(Weapons, AmmoForTest,
                         ::testing::Values(AmmoCase{'A', '1'}, AmmoCase{'M', '2'},
                                           AmmoCase{'P', '2'}, AmmoCase{'C', '3'},
                                           AmmoCase{'E', '4'}, AmmoCase{'U', '4'},
                                           AmmoCase{'R', '5'}, AmmoCase{'S', '6'}, AmmoCase{'H', 0},
                                           AmmoCase{'K', 0}, AmmoCase{'G', 'G'}, AmmoCase{'L', 'L'},
                                           AmmoCase{'T', 'T'}, AmmoCase{0, 0}),
                         test::NameByValue());

TEST(ItemPlacementTries, TwentyPerUnitAtMostTwoThousand) {
    EXPECT_EQ(ItemPlacementTries(0), 0);
    EXPECT_EQ(ItemPlacementTries(-1), 0);
    EXPECT_EQ(ItemPlacementTries(INT32_MIN), 0);
    EXPECT_EQ(ItemPlacementTries(1), 20);
    EXPECT_EQ(ItemPlacementTries(99), 1980);
    EXPECT_EQ(ItemPlacementTries(100), 2000);
    // The product would be 2147483660, 13 above the largest signed 32-bit value, so a plain 32-bit
    // multiplication before applying the limit would not do.
    EXPECT_EQ(ItemPlacementTries(107374183), 2000);  // 20 times this overflows 32 bits
    EXPECT_EQ(ItemPlacementTries(INT32_MAX), 2000);
}

struct WeaponRowCase {
    std::int32_t DoFileSettings::*setting;
    char code;
    int removal_range;  // 0: always taken out, without a draw
};

// The order matters: the test compares a row's index with the result of Draw(13), so the rows have
// to stand in the order in which PickWeapon numbers its weapons. A change to that list has to be
// repeated here, in the 13 of the replay and in the range of the test parameters.
const WeaponRowCase kWeaponRowCases[] = {
    {&DoFileSettings::weapon_357, 'A', 5},         {&DoFileSettings::weapon_9mmAR, 'M', 3},
    {&DoFileSettings::weapon_9mmhandgun, 'P', 8},  {&DoFileSettings::weapon_crossbow, 'C', 3},
    {&DoFileSettings::weapon_egon, 'E', 0},        {&DoFileSettings::weapon_gauss, 'U', 2},
    {&DoFileSettings::weapon_handgrenade, 'G', 3}, {&DoFileSettings::weapon_hornetgun, 'H', 2},
    {&DoFileSettings::weapon_rpg, 'R', 2},         {&DoFileSettings::weapon_satchel, 'L', 3},
    {&DoFileSettings::weapon_shotgun, 'S', 4},     {&DoFileSettings::weapon_snark, 'K', 3},
    {&DoFileSettings::weapon_tripmine, 'T', 3},
};

class WeaponRemoval : public ::testing::TestWithParam<int> {};

TEST_P(WeaponRemoval, TheWeaponDrawThenItsOwnRemovalDraw) {
    const int index = GetParam();
    const WeaponRowCase& row = kWeaponRowCases[index];
    int removed = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        DoFileSettings settings;
        // Only this weapon is in play, so a draw that hits another row is wasted and the search
        // goes on.
        settings.*row.setting = 1;
        Random random(seed);
        // Tier 0 allows every weapon, so the row is taken at its first draw.
        const char weapon = PickWeapon(settings, random, WeaponTier::kAny);

        Random expected(seed);
        int tries = 0;
        while (tries < 60 && expected.Draw(13) != index) ++tries;
        // Sixty draws without a hit end the search. With one row in 13 that happens for about 0.8%
        // of seeds, (12/13)^60, and PickWeapon then returns 0 with no removal draw to check.
        if (tries == 60) {
            EXPECT_EQ(weapon, 0);
            continue;
        }
        // The || skips the draw when the range is 0, as PickWeapon makes none for that row.
        // Otherwise the weapon goes on a draw of 1, so about one time in five for a range of 5.
        const bool taken_out = row.removal_range == 0 || expected.Draw(row.removal_range) == 1;
        EXPECT_EQ(weapon, row.code);
        EXPECT_EQ(settings.*row.setting, taken_out ? -1 : 1) << "seed " << seed;
        EXPECT_EQ(random.state(), expected.state()) << "seed " << seed;
        removed += taken_out;
    }
    // Makes sure that the removal branch was reached by at least one of the 40 seeds.
    EXPECT_GT(removed, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, WeaponRemoval, ::testing::Range(0, 13), test::NameByValue());

struct TierCase {
    const char* name;
    std::int32_t DoFileSettings::*only;
    WeaponTier tier;
    char expected;
};

void PrintTo(const TierCase& c, std::ostream* os) { *os << c.name; }

class PickWeaponTiers : public ::testing::TestWithParam<TierCase> {};

TEST_P(PickWeaponTiers, WeaponsComeFromTheirTiersOrTheFallbacks) {
    const TierCase& test = GetParam();
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        DoFileSettings settings;
        // With a single weapon in play, a result other than 0 can only be that weapon. The case
        // thus checks whether the tier, or one it falls back to, admits it.
        settings.*test.only = 1;
        Random random(seed);
        EXPECT_EQ(PickWeapon(settings, random, test.tier), test.expected) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickWeaponTiers,
    ::testing::Values(
        TierCase{"egon_in_a_dead_end", &DoFileSettings::weapon_egon, WeaponTier::kDeadEnd, 'E'},
        TierCase{"egon_never_ordinary", &DoFileSettings::weapon_egon, WeaponTier::kOrdinary, 0},
        TierCase{"egon_at_the_start_by_fallback", &DoFileSettings::weapon_egon,
                 WeaponTier::kStartZone, 'E'},
        TierCase{"tripmine_dead_end_fallback", &DoFileSettings::weapon_tripmine,
                 WeaponTier::kDeadEnd, 'T'},
        TierCase{"tripmine_never_ordinary", &DoFileSettings::weapon_tripmine, WeaponTier::kOrdinary,
                 0},
        TierCase{"magnum_in_a_dead_end_by_second_fallback", &DoFileSettings::weapon_357,
                 WeaponTier::kDeadEnd, 'A'},
        TierCase{"crossbow_at_the_start_by_fallback", &DoFileSettings::weapon_crossbow,
                 WeaponTier::kStartZone, 'C'},
        TierCase{"handgun_at_the_start", &DoFileSettings::weapon_9mmhandgun, WeaponTier::kStartZone,
                 'P'},
        TierCase{"shotgun_ordinary", &DoFileSettings::weapon_shotgun, WeaponTier::kOrdinary, 'S'},
        TierCase{"satchel_fallback_tier", &DoFileSettings::weapon_satchel,
                 WeaponTier::kDeadEndFallback, 'L'}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct EmptyPoolCase {
    WeaponTier tier;
    int draws;
};

void PrintTo(const EmptyPoolCase& c, std::ostream* os) {
    *os << "tier " << static_cast<int>(c.tier);
}

class EmptyPool : public ::testing::TestWithParam<EmptyPoolCase> {};

TEST_P(EmptyPool, SixtyDrawsPerTierTried) {
    DoFileSettings settings;
    settings.weapon_357 = -1;  // taken out earlier
    Random random(77);
    const Random before = random;
    EXPECT_EQ(PickWeapon(settings, random, GetParam().tier), 0);
    // When nothing is in play, each tier tried costs its full 60 draws. A dead end costs 180
    // because it tries its own tier and two fallbacks, the start zone 120 because it has one
    // fallback, and an ordinary room 60 because it has none.
    EXPECT_EQ(DrawsBetween(before, random), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(Tiers, EmptyPool,
                         ::testing::Values(EmptyPoolCase{WeaponTier::kAny, 60},
                                           EmptyPoolCase{WeaponTier::kStartZone, 120},
                                           EmptyPoolCase{WeaponTier::kOrdinary, 60},
                                           EmptyPoolCase{WeaponTier::kDeadEndFallback, 120},
                                           EmptyPoolCase{WeaponTier::kDeadEnd, 180}),
                         test::NameByValue());

// Room 1 holds the start and has one door; room 2 has two doors (an ordinary room); room 3
// has one door (a dead end) and a few crates.
constexpr std::string_view kThreeRooms = R"(
    ##########################
    #......#.........#.......#
    #......#.........#.......#
    #......^.........^.......#
    #......#.........#.......#
    #..s...#.........#.......#
    ##########################)";

struct ItemLevel {
    // Owns the run, so a reference returned by Zone is valid only as long as this object lives.
    std::unique_ptr<RunState> run;
    int start_zone, ordinary_zone, dead_end_zone;
};

ItemLevel ThreeRooms(std::uint32_t seed) {
    ItemLevel result{RunFromPicture(kThreeRooms, seed), 0, 0, 0};
    Level& level = result.run->level;
    // The zone numbers come from the level's own numbering, so they are read from a cell inside
    // each room and not assumed.
    result.start_zone = level.zone_id.at(1, 1);
    result.ordinary_zone = level.zone_id.at(1, 10);
    result.dead_end_zone = level.zone_id.at(1, 20);
    level.features.at(1, 21) = CRATE_LOW;
    level.features.at(4, 21) = CRATE_TALL;
    level.features.at(2, 23) = LOOSE_CRATE;
    level.features.at(4, 23) = LOOSE_STACK;
    level.features.at(3, 19) = CRATE_SMALL;
    result.run->settings.weaponfrequency = 100;
    return result;
}

ZoneRecord& Zone(ItemLevel& item_level, int zone) {
    return item_level.run->level.zones[static_cast<std::size_t>(zone)];
}

// The codes written into one zone's cells.
std::string ItemsInZone(const Level& level, int zone) {
    // Collected row by row, so the order tells nothing about which item was placed first. The
    // tests look only at which codes occur and how often.
    std::string items;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code item = level.occupants.at(row, col);
            if (item != 0 && level.zone_id.at(row, col) == zone) items += static_cast<char>(item);
        }
    }
    return items;
}

TEST(PlaceItems, ItemsLieAgainstWallsOrCratesAndNeverBesideADoor) {
    int items = 0;
    bool on_low_crate = false;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        ItemLevel item_level = ThreeRooms(seed);
        DoFileSettings& settings = item_level.run->settings;
        for (const auto& row : kWeaponRowCases) settings.*row.setting = 1;
        PlaceItems(*item_level.run);
        const Level& level = item_level.run->level;
        for (int row = 0; row < kGridSize; ++row) {
            for (int col = 0; col < kGridSize; ++col) {
                if (level.occupants.at(row, col) == 0) continue;
                ++items;
                const Code feature = level.features.at(row, col);
                EXPECT_EQ(level.layout.at(row, col), OPEN);
                EXPECT_TRUE(feature == 0 || feature == CRATE_LOW) << row << "," << col;
                on_low_crate |= feature == CRATE_LOW;
                EXPECT_EQ(CountNeighbours(level.layout, row, col, DOOR), 0) << row << "," << col;
                // CRATE_SMALL is not among the supports, though ThreeRooms puts one at row 3,
                // column 19; an item beside that alone would fail here.
                const bool beside_wall_or_crate =
                    CountNeighbours(level.layout, row, col, WALL) > 0 ||
                    CountNeighbours(level.features, row, col, CRATE_LOW) > 0 ||
                    CountNeighbours(level.features, row, col, CRATE_TALL) > 0 ||
                    CountNeighbours(level.features, row, col, LOOSE_CRATE) > 0 ||
                    CountNeighbours(level.features, row, col, LOOSE_STACK) > 0;
                EXPECT_TRUE(beside_wall_or_crate) << row << "," << col;
            }
        }
        // The middle of the ordinary room touches nothing.
        EXPECT_EQ(level.occupants.at(3, 12), 0);
    }
    // The checks in the loops hold trivially for an empty level, so these two make sure that items
    // were placed, at least one of them on a low crate.
    EXPECT_GT(items, 0);
    EXPECT_TRUE(on_low_crate);
}

TEST(PlaceItems, ADeadEndGetsOneHeavyWeaponThenItsAmmunition) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        ItemLevel item_level = ThreeRooms(seed);
        // Without this the start zone could pick the crossbow first, since its fallback admits it,
        // and might take it out of play.
        Zone(item_level, item_level.start_zone).ammo_code = '2';  // stocked already
        // Not for ordinary rooms, so nothing takes it out of play before the dead end.
        item_level.run->settings.weapon_crossbow = 1;
        PlaceItems(*item_level.run);
        const Level& level = item_level.run->level;

        const std::string dead_end = ItemsInZone(level, item_level.dead_end_zone);
        EXPECT_EQ(dead_end.find_first_not_of("C3"), std::string::npos) << dead_end;
        // Once the zone has its weapon, ammo_code is set and later placements write that code
        // instead of picking again. Hence there is one 'C' and otherwise '3', which is what
        // AmmoFor gives for it.
        EXPECT_EQ(std::count(dead_end.begin(), dead_end.end(), 'C'), 1) << dead_end;
        EXPECT_GT(dead_end.size(), 1u);
        EXPECT_EQ(Zone(item_level, item_level.dead_end_zone).ammo_code, '3');
        // Every placement there wrote a code.
        EXPECT_EQ(Zone(item_level, item_level.dead_end_zone).item_count,
                  static_cast<int>(dead_end.size()));
        // The start zone, already stocked, gets only its ammunition.
        const std::string start = ItemsInZone(level, item_level.start_zone);
        EXPECT_EQ(start.find_first_not_of("2"), std::string::npos) << start;
    }
}

TEST(PlaceItems, AWeaponInAnOrdinaryRoomLeavesItUnstocked) {
    int weapons = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        ItemLevel item_level = ThreeRooms(seed);
        Zone(item_level, item_level.start_zone).ammo_code = '2';
        item_level.run->settings.weapon_9mmAR = 1;
        PlaceItems(*item_level.run);
        const Level& level = item_level.run->level;
        const std::string ordinary = ItemsInZone(level, item_level.ordinary_zone);
        EXPECT_EQ(ordinary.find_first_not_of("M"), std::string::npos) << ordinary;
        // The code stays 0, so the zone goes on picking weapons and can hold several 'M'. Once a
        // removal draw has taken the weapon out, picks return 0 and write nothing but still raise
        // item_count, which can therefore exceed the number of codes found.
        EXPECT_EQ(Zone(item_level, item_level.ordinary_zone).ammo_code, 0);
        // Empty placements still count.
        EXPECT_GE(Zone(item_level, item_level.ordinary_zone).item_count,
                  static_cast<int>(ordinary.size()));
        weapons += static_cast<int>(ordinary.size());
    }
    EXPECT_GT(weapons, 0);
}

TEST(PlaceItems, TheStartZoneTakesALightWeaponAndItsAmmunition) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        // The start room alone, with one door out to a corridor.
        auto run = RunFromPicture(R"(
            ##########
            #........#
            #........#
            #........^-
            #..s.....#
            ##########)",
                                  seed);
        run->settings.weaponfrequency = 100;
        run->settings.weapon_9mmhandgun = 1;
        run->settings.weapon_rpg = 1;  // never for the start zone, bar the fallback
        PlaceItems(*run);
        const Level& level = run->level;
        // The door matters for this lookup: a room without an exit gets no zone number, so there
        // would be no zone to stock.
        const std::string start = ItemsInZone(level, level.zone_id.at(1, 1));
        EXPECT_EQ(start.find_first_not_of("P2"), std::string::npos) << start;
        // The start zone's own tier holds the handgun, so 'R' could come up only if all 60 draws
        // there missed it; for these seeds they do not.
        EXPECT_EQ(std::count(start.begin(), start.end(), 'P'), 1) << start;
        EXPECT_GT(start.size(), 1u);
        EXPECT_EQ(level.zones[static_cast<std::size_t>(level.zone_id.at(1, 1))].ammo_code, '2');
    }
}

TEST(PlaceItems, AHornetGunLeavesTheZoneWithoutAmmunition) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        ItemLevel item_level = ThreeRooms(seed);
        Zone(item_level, item_level.start_zone).ammo_code = '2';
        item_level.run->settings.weapon_hornetgun = 1;
        PlaceItems(*item_level.run);
        const std::string dead_end = ItemsInZone(item_level.run->level, item_level.dead_end_zone);
        // AmmoFor gives 0 for 'H', so ammo_code stays 0 and the zone does not become stocked.
        // Later placements pick again and can find only another 'H' or nothing.
        EXPECT_EQ(dead_end.find_first_not_of("H"), std::string::npos) << dead_end;
        EXPECT_FALSE(dead_end.empty());
        EXPECT_EQ(Zone(item_level, item_level.dead_end_zone).ammo_code, 0);
    }
}

TEST(PlaceItems, NoFrequencyNoDraws) {
    // Zero and negative frequencies all have to mean no placements, down to the lowest 32-bit
    // value, which would overflow if it were multiplied first.
    for (std::int32_t frequency : {0, -1, INT32_MIN}) {
        ItemLevel item_level = ThreeRooms(5);
        item_level.run->settings.weaponfrequency = frequency;
        // Keeps a weapon in play, so that the empty result can come only from the frequency.
        item_level.run->settings.weapon_shotgun = 1;
        const Random before = item_level.run->random;
        PlaceItems(*item_level.run);
        EXPECT_EQ(item_level.run->random.state(), before.state());
        EXPECT_EQ(CountCode(item_level.run->level.occupants, 0), kGridSize * kGridSize);
    }
}

TEST(PlaceItems, EveryWeaponOutOfPlayWritesEmptyPlacements) {
    ItemLevel item_level = ThreeRooms(5);
    PlaceItems(*item_level.run);
    const Level& level = item_level.run->level;
    EXPECT_EQ(CountCode(level.occupants, 0), kGridSize * kGridSize);
    // The placements were counted although PickWeapon found nothing: item_count is the number of
    // placements made, not of items lying in the zone.
    EXPECT_GT(Zone(item_level, item_level.start_zone).item_count, 0);
    EXPECT_GT(Zone(item_level, item_level.dead_end_zone).item_count, 0);
}

}  // namespace
}  // namespace qlix
