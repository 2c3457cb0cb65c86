// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the entity pass reads, and what it carries from one cell to the next.

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "settings/dofile_settings.h"

namespace qlix {

struct EntityPass {
    const Level& level;
    const DoFileSettings& settings;  // the weapon settings as item placement left them
    Random& random;                  // the run's random source, after the layout's draws
    int next_breakable = 1000;       // names the next breakable crate's explosion and gibs
};

}  // namespace qlix
