#pragma once
// Zone renumbering, ceiling lights, sky and passage nodes.

#include "generator/run_state.h"

namespace qlix {

void RenumberZones(RunState& run);
void LayLights(RunState& run);
void MarkPassageNodes(RunState& run);

}  // namespace qlix
