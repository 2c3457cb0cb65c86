// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/items.h"

#include <array>
#include <initializer_list>

#include "generator/grid/primitives.h"
#include "generator/stage2/zones_and_lights.h"

namespace qlix {
namespace {

// One weapon's place in the draw. The setting is a pointer to member, so a single loop can test
// and change any weapon's field in whatever settings object it is given.
struct WeaponRow {
    char code;
    std::int32_t DoFileSettings::*setting;
    unsigned tiers;     // bit t set: allowed in the tier numbered t
    int removal_range;  // taken out when draw(range) = 1; 0: always, without a draw
};

constexpr unsigned TierBit(WeaponTier tier) { return 1u << static_cast<unsigned>(tier); }

// Folds a list of tiers into one mask at compile time: kAny, kStartZone and kOrdinary have the
// values 0, 1 and 2, so together they give 1 | 2 | 4 = 7.
constexpr unsigned Tiers(std::initializer_list<WeaponTier> tiers) {
    unsigned bits = 0;
    for (WeaponTier tier : tiers) bits |= TierBit(tier);
    return bits;
}

using enum WeaponTier;

// In the order of the weapon draw.
constexpr std::array<WeaponRow, 13> kWeaponRows = {{
    {WEAPON_357, &DoFileSettings::weapon_357, Tiers({kAny, kStartZone, kOrdinary}), 5},
    {WEAPON_9MMAR, &DoFileSettings::weapon_9mmAR,
     Tiers({kAny, kOrdinary, kDeadEndFallback, kDeadEnd}), 3},
    {WEAPON_9MMHANDGUN, &DoFileSettings::weapon_9mmhandgun, Tiers({kAny, kStartZone, kOrdinary}),
     8},
    {WEAPON_CROSSBOW, &DoFileSettings::weapon_crossbow, Tiers({kAny, kDeadEndFallback, kDeadEnd}),
     3},
    {WEAPON_EGON, &DoFileSettings::weapon_egon, Tiers({kAny, kDeadEnd}), 0},
    {WEAPON_GAUSS, &DoFileSettings::weapon_gauss, Tiers({kAny, kDeadEnd}), 2},
    {WEAPON_HANDGRENADE, &DoFileSettings::weapon_handgrenade, Tiers({kAny, kStartZone, kOrdinary}),
     3},
    {WEAPON_HORNETGUN, &DoFileSettings::weapon_hornetgun, Tiers({kAny, kDeadEnd}), 2},
    {WEAPON_RPG, &DoFileSettings::weapon_rpg, Tiers({kAny, kDeadEnd}), 2},
    {WEAPON_SATCHEL, &DoFileSettings::weapon_satchel,
     Tiers({kAny, kOrdinary, kDeadEndFallback, kDeadEnd}), 3},
    {WEAPON_SHOTGUN, &DoFileSettings::weapon_shotgun,
     Tiers({kAny, kStartZone, kOrdinary, kDeadEndFallback, kDeadEnd}), 4},
    {WEAPON_SNARK, &DoFileSettings::weapon_snark, Tiers({kAny, kDeadEnd}), 3},
    {WEAPON_TRIPMINE, &DoFileSettings::weapon_tripmine, Tiers({kAny, kDeadEndFallback}), 3},
}};

constexpr int kWeaponTries = 60;
constexpr int kTriesPerFrequency = 20;
constexpr int kMostItemTries = 2000;
constexpr int kCrowdedZone = 3;  // from this many items on, a zone takes one try in ten

// Draws rows until one is both enabled and allowed in the tier. Rejected rows use up a try, so 0
// can also come back while an eligible weapon exists: with a single eligible row of the thirteen,
// all sixty draws miss it about 0.8% of the time.
char PickWeaponInTier(DoFileSettings& settings, Random& random, WeaponTier tier) {
    for (int i = 0; i < kWeaponTries; ++i) {
        // The draw is used directly as the index, so its range must equal the number of rows, and
        // reordering the table changes which weapon a given draw selects.
        const WeaponRow& row = kWeaponRows[static_cast<std::size_t>(random.Draw(13))];
        std::int32_t& setting = settings.*row.setting;
        if (setting <= 0 || (row.tiers & TierBit(tier)) == 0) continue;
        // The -1 stays in the caller's settings, so the weapon fails the check above in later
        // picks too. With range 5 this happens for one pick in five; range 0 short-circuits and
        // consumes no random number.
        if (row.removal_range == 0 || random.Draw(row.removal_range) == 1) setting = -1;
        return row.code;
    }
    return 0;
}

bool NextToCrateOrWall(const Level& level, int row, int col) {
    return CountNeighbours(level.layout, row, col, WALL) +
               CountNeighbours(level.features, row, col, LOOSE_STACK) +
               CountNeighbours(level.features, row, col, LOOSE_CRATE) +
               CountNeighbours(level.features, row, col, CRATE_LOW) +
               CountNeighbours(level.features, row, col, CRATE_TALL) >
           0;
}

// Items lie on open floor or on top of a low crate, against a wall or crate, never beside
// a door.
bool CanHoldItem(const Level& level, int row, int col) {
    if (level.layout.at(row, col) != OPEN) return false;
    if (level.occupants.at(row, col) != 0) return false;
    const Code feature = level.features.at(row, col);
    // A low crate is the one feature an item may share a cell with; any other nonzero code rules
    // the cell out.
    if (feature != 0 && feature != CRATE_LOW) return false;
    if (CountNeighbours(level.layout, row, col, DOOR) != 0) return false;
    return NextToCrateOrWall(level, row, col);
}

}  // namespace

// Each fallback moves towards kAny, which ends the loop. A dead end can go through three tiers, up
// to 180 weapon draws, while kOrdinary has no fallback and gives 0 after its first sixty.
char PickWeapon(DoFileSettings& settings, Random& random, WeaponTier tier) {
    for (;;) {
        const char weapon = PickWeaponInTier(settings, random, tier);
        if (weapon != 0) return weapon;
        switch (tier) {
            case WeaponTier::kDeadEnd:
                tier = WeaponTier::kDeadEndFallback;
                break;
            case WeaponTier::kDeadEndFallback:
            case WeaponTier::kStartZone:
                tier = WeaponTier::kAny;
                break;
            default:
                return 0;
        }
    }
}

char AmmoFor(char code) {
    switch (code) {
        case WEAPON_357:
            return AMMO_357;
        case WEAPON_9MMAR:
        case WEAPON_9MMHANDGUN:
            return AMMO_9MM;
        case WEAPON_CROSSBOW:
            return AMMO_CROSSBOW;
        case WEAPON_EGON:
        case WEAPON_GAUSS:
            return AMMO_GAUSS;
        case WEAPON_RPG:
            return AMMO_RPG;
        case WEAPON_SHOTGUN:
            return AMMO_BUCKSHOT;
        case WEAPON_HORNETGUN:
        case WEAPON_SNARK:
            // Zero is also how a zone says its ammunition is not chosen yet, so after one of these
            // a later item in that zone may be another weapon.
            return 0;
        // Hand grenades, satchels and tripmines arrive here, as does the 0 of a failed pick, which
        // stays 0.
        default:
            return code;
    }
}

// 20 tries per unit of frequency, at most 2000; worked out without multiplying, so that
// no setting can overflow.
int ItemPlacementTries(std::int32_t weaponfrequency) {
    if (weaponfrequency <= 0) return 0;
    // The cap takes over at 2000 / 20 = 100, so the product below is at most 99 * 20 = 1980.
    if (weaponfrequency >= kMostItemTries / kTriesPerFrequency) return kMostItemTries;
    return weaponfrequency * kTriesPerFrequency;
}

// Tries random cells, and a try that finds no suitable cell is spent, so the frequency sets
// attempts rather than items. The zone record carries the ammunition code and item count from one
// try to the next, which makes the result depend on the order of the tries.
void PlaceItems(RunState& run) {
    Level& level = run.level;
    const int tries = ItemPlacementTries(run.settings.weaponfrequency);
    for (int i = 0; i < tries; ++i) {
        // Column before row: swapping these draws would give a different level from the same
        // random sequence.
        const int col = run.random.Draw(64);
        const int row = run.random.Draw(64);
        ZoneRecord& zone = ZoneOfCell(level, row, col);
        // This runs before the cell is checked, so a crowded zone consumes the extra draw even
        // when the cell could not hold an item.
        if (zone.item_count >= kCrowdedZone && run.random.Draw(10) != 1) continue;
        if (!CanHoldItem(level, row, col)) continue;

        Code& occupant = level.occupants.at(row, col);
        // Applies until the start zone has an ammunition code; from then on its cells go through
        // the branches below like those of other zones.
        if (zone.start_zone == 1 && zone.ammo_code == 0) {
            const char weapon = PickWeapon(run.settings, run.random, WeaponTier::kStartZone);
            occupant = static_cast<Code>(weapon);
            zone.ammo_code = AmmoFor(weapon);
            ++zone.item_count;
        } else if (AsSigned(level.exit_count.at(row, col)) == 1) {
            // A room with a single exit gets a heavy weapon, then its ammunition.
            if (zone.ammo_code == 0) {
                const char weapon = PickWeapon(run.settings, run.random, WeaponTier::kDeadEnd);
                occupant = static_cast<Code>(weapon);
                zone.ammo_code = AmmoFor(weapon);
            } else {
                occupant = static_cast<Code>(zone.ammo_code);
            }
            ++zone.item_count;
        } else if (run.random.Draw(7) < 2) {
            // A weapon here leaves the zone's ammunition unset.
            if (zone.ammo_code == 0) {
                occupant =
                    static_cast<Code>(PickWeapon(run.settings, run.random, WeaponTier::kOrdinary));
                ++zone.item_count;
            }
        } else {
            occupant = static_cast<Code>(zone.ammo_code);
            ++zone.item_count;
        }
    }
}

}  // namespace qlix
