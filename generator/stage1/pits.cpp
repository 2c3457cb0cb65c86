#include "generator/stage1/pits.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void PlacePitRooms(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void SpreadPits(RunState& /*run*/) {
}

}  // namespace qlix
