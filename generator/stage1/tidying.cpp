#include "generator/stage1/tidying.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void TidyCorridors(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void FillUnreached(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void MarkDoorSides(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void TrimDeadEnds(RunState& /*run*/) {
}

}  // namespace qlix
