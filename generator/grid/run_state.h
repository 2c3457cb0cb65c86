// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the phases of one run share, passed to each of them. The map writer only reads the
// level; it goes on drawing from the random source.

#include <cstdint>
#include <string>

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "settings/dofile_settings.h"

namespace qlix {

struct RunState {
    DoFileSettings settings;  // working state: budgets are counted down during the run
    std::string wad;          // second line of dofile.txt, copied into the worldspawn
    std::uint32_t seed = 0;
    Random random;
    Level level;
};

}  // namespace qlix
