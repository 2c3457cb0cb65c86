// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clusters of movable crates.

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// Open floor outside crate rooms, and doors everywhere; a crate-room cell that already holds
// a loose crate counts as outside.
bool IsLooseCrateCandidate(const Level& level, int row, int col);

// One iteration: draws the cell (and the chance of a new cluster when it needs one) and grows
// it. Returns whether the iteration counts towards the phase's total.
bool GrowLooseCrateOnce(Level& level, Random& random);

void GrowLooseCrates(RunState& run);

}  // namespace qlix
