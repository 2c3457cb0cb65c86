// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level's .map text: what the file holds and in which order, from the world brushes to the
// last cell's entities. The .map format itself (blocks, key lines, brushes) is the map writer's.

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "settings/dofile_settings.h"

namespace qlix {

// The worldspawn with its world brushes, then the kill and end triggers, then one pass over
// rows 1..62 and columns 1..62 writing each cell's grilles and rails and then its entities.
// The level is only read; the entity pass goes on drawing from the run's random source.
void WriteLevelMap(const Level& level, const DoFileSettings& settings, std::string_view wad,
                   std::uint32_t seed, Random& random, std::string& out);

}  // namespace qlix
