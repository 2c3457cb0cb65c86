// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Kill triggers over pits, the level-end triggers, duct grilles and walkway rails.

#include <string>

#include "generator/grid/grid.h"

namespace qlix {

// One trigger_hurt per merged rectangle of pit and walkway cells, at the pit bottom.
void WriteKillTriggers(const Level& level, std::string& out);

// A trigger_once and a trigger_endsection over every merged rectangle of the level-end pad.
void WriteEndTriggers(const Level& level, std::string& out);

// The grilles closing the ducts beside a walkable cell and the rails along its pit edges,
// for a cell in rows and columns 1..62.
void WriteCellBrushEntities(const Level& level, std::string& out, int row, int col);

// u offset of a grille's large faces: the vent pattern lines up across neighbouring ducts.
// `index` is the column for grilles facing north or south, the row for those facing west or east.
std::int32_t GrilleOffset(int index);

}  // namespace qlix
