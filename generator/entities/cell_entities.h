#pragma once
// Point entities and movable crates of one cell.

#include "generator/run_state.h"

namespace qlix {

void WriteCellEntities(RunState& run, std::string& out, int row, int col);

}  // namespace qlix
