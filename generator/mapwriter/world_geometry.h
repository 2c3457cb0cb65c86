#pragma once
// The world brushes of the worldspawn, written between its header and its closing line.

#include "generator/run_state.h"

namespace qlix {

void WriteWorldGeometry(RunState& run, std::string& out);

}  // namespace qlix
