#include "generator/stage2/level_end.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void PlaceLevelEnd(RunState& /*run*/) {
}

}  // namespace qlix
