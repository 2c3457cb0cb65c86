/*
 * Builds the whole .map text of a level from the run state by appending to one string: the
 * worldspawn block stays open until its brushes are in, then triggers and cell entities follow as
 * separate blocks.
 */
#include "generator/level_file.h"

#include "generator/entities/cell_entities.h"
#include "generator/mapwriter/brush_entities.h"
#include "generator/mapwriter/map_writer.h"
#include "generator/mapwriter/world_geometry.h"

namespace qlix {

void WriteLevelText(RunState& run, std::string& out) {
    WriteWorldspawnHeader(out, run.seed, run.wad);
    WriteWorldGeometry(run, out);
    EndEntity(out);
    WriteKillTriggers(run, out);
    WriteEndTriggers(run, out);
    for (int row = 1; row <= kGridSize - 2; ++row) {
        for (int col = 1; col <= kGridSize - 2; ++col) {
            WriteCellBrushEntities(run, out, row, col);
            WriteCellEntities(run, out, row, col);
        }
    }
}

}  // namespace qlix
