#include "generator/stage2/opened_walls.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void OpenSharedWalls(RunState& /*run*/) {
}

}  // namespace qlix
