// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting draws: how far one random state lies behind another.

#include "generator/grid/random.h"

namespace qlix {

// How many values `after` is past `before` in the random sequence (searched up to `limit`);
// -1 when it is further.
inline int DrawsBetween(Random before, const Random& after, int limit = 1000000) {
    for (int steps = 0; steps <= limit; ++steps) {
        if (before.state() == after.state()) return steps;
        before.Next();
    }
    return -1;
}

}  // namespace qlix
