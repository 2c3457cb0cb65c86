#include "generator/stage2/zones_and_lights.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void RenumberZones(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void LayLights(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void MarkPassageNodes(RunState& /*run*/) {
}

}  // namespace qlix
