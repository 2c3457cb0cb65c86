#pragma once
// Kill triggers over pits, the level-end triggers, duct grilles and walkway rails.
// All of them read the structure from the snapshot in reach, since the world brushes have
// rewritten layout.

#include <string>

#include "generator/grid/run_state.h"

namespace qlix {

// One trigger_hurt per merged rectangle of pit and walkway cells, at the pit bottom.
// Marks those cells DEATH_ZONE in layout and leaves them TAKEN.
void WriteKillTriggers(RunState& run, std::string& out);

// A trigger_once and a trigger_endsection over every merged rectangle of the level-end pad.
void WriteEndTriggers(RunState& run, std::string& out);

// The grilles closing the ducts beside a walkable cell and the rails along its pit edges,
// for a cell in rows and columns 1..62.
void WriteCellBrushEntities(RunState& run, std::string& out, int row, int col);

// u offset of a grille's large faces: the vent pattern lines up across neighbouring ducts.
// `index` is the column for grilles facing north or south, the row for those facing west or east.
std::int32_t GrilleOffset(int index);

}  // namespace qlix
