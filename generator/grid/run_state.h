#pragma once
// Everything one generator run owns, passed to its phases.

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
    std::string output_name;       // the .map file name, also the first line of map_prev.txt
    int breakable_counter = 1000;  // names the next breakable crate's explosion and gibs
};

}  // namespace qlix
