// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/level_map.h"

#include "generator/entities/cell_entities.h"
#include "generator/mapwriter/brush_entities.h"
#include "generator/mapwriter/map_writer.h"
#include "generator/mapwriter/world_geometry.h"

namespace qlix {

void WriteLevelMap(const Level& level, const DoFileSettings& settings, std::string_view wad,
                   std::uint32_t seed, Random& random, std::string& out) {
    WriteWorldspawnHeader(out, seed, wad);
    WriteWorldGeometry(level, out);
    // Closes the block WriteWorldspawnHeader left open. The world brushes must lie inside it,
    // while the triggers below open and close their own.
    EndEntity(out);
    WriteKillTriggers(level, out);
    WriteEndTriggers(level, out);
    // One pass serves the whole grid, so the random draws follow the loop order; visiting cells in
    // another order could change a seed's entities.
    EntityPass entities{level, settings, random};
    for (int row = 1; row <= kGridSize - 2; ++row) {
        for (int col = 1; col <= kGridSize - 2; ++col) {
            WriteCellBrushEntities(level, out, row, col);
            WriteCellEntities(entities, out, row, col);
        }
    }
}

}  // namespace qlix
