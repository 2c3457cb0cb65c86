#include "generator/stage2/crates.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void FillCrateRooms(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void MarkCrateNooks(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void MarkCrateRoomNodes(RunState& /*run*/) {
}

}  // namespace qlix
