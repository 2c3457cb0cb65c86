// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/loose_crates.h"

#include "generator/grid/primitives.h"
#include "generator/stage2/crates.h"

namespace qlix {
namespace {

constexpr int kCountedIterations = 1900;

bool BesideLooseCrate(const Grid& features, int row, int col) {
    return CountNeighbours(features, row, col, LOOSE_CRATE) > 0 ||
           CountNeighbours(features, row, col, LOOSE_STACK) > 0;
}

}  // namespace

bool IsLooseCrateCandidate(const Level& level, int row, int col) {
    const Code layout = level.layout.at(row, col);
    if (InCrateRoom(level.zone_id, level.zones, row, col) &&
        level.features.at(row, col) != LOOSE_CRATE) {
        return layout == DOOR;
    }
    return layout == OPEN || layout == DOOR;
}

bool GrowLooseCrateOnce(Level& level, Random& random) {
    const int col = random.Draw(62) + 1;
    const int row = random.Draw(62) + 1;
    if (!IsLooseCrateCandidate(level, row, col)) return true;
    Code& feature = level.features.at(row, col);
    if (feature != LOOSE_CRATE && !BesideLooseCrate(level.features, row, col)) {
        // A new cluster starts only four times in a hundred; a miss is not counted.
        if (random.Draw(100) <= 95) return false;
    }
    if (feature == 0) {
        feature = LOOSE_CRATE;
    } else if (feature == LOOSE_CRATE) {
        feature = LOOSE_STACK;
    }
    return true;
}

void GrowLooseCrates(RunState& run) {
    // No bound is needed on the misses. A miss changes nothing and takes exactly three steps of
    // the random source; three steps of it still run through all 2^32 states before repeating,
    // so a run of misses reaches a state whose third value is above 95 modulo 100, and that
    // iteration counts whatever cell it draws. The loop therefore always ends.
    int counted = 0;
    while (counted < kCountedIterations) {
        if (GrowLooseCrateOnce(run.level, run.random)) ++counted;
    }
}

}  // namespace qlix
