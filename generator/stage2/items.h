// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Weapons and ammunition.

#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// Where a weapon is wanted; each weapon lists the tiers it may appear in.
enum class WeaponTier {
    kAny,
    kStartZone,
    kOrdinary,
    kDeadEndFallback,
    kDeadEnd,
};

// Up to sixty weapon draws for `tier`; an eligible weapon may be taken out of play (its
// setting becomes -1) and is returned. The start zone and dead-end tiers fall back to wider
// tiers with fresh draws; 0 when nothing was found.
char PickWeapon(DoFileSettings& settings, Random& random, WeaponTier tier);

// The ammunition that stocks a zone whose first weapon is `code`; throwables are their own
// ammunition, the hornet gun and the snark have none, and other codes come back unchanged.
char AmmoFor(char code);

// How many placements the item phase tries for a weaponfrequency value.
int ItemPlacementTries(std::int32_t weaponfrequency);

void PlaceItems(RunState& run);

}  // namespace qlix
