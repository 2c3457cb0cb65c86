#pragma once
// Kill triggers over pits, the level-end triggers, duct grilles and walkway rails.

#include "generator/run_state.h"

namespace qlix {

void WriteKillTriggers(RunState& run, std::string& out);
void WriteEndTriggers(RunState& run, std::string& out);
void WriteCellBrushEntities(RunState& run, std::string& out, int row, int col);

}  // namespace qlix
