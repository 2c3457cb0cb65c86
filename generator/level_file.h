#pragma once
// The whole .map text of a laid-out level.

#include <string>

#include "generator/grid/run_state.h"

namespace qlix {

// The worldspawn with its world brushes, then the kill and end triggers, then one pass over
// rows 1..62 and columns 1..62 writing each cell's grilles and rails and then its entities.
void WriteLevelText(RunState& run, std::string& out);

}  // namespace qlix
