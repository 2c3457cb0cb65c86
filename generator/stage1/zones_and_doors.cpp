#include "generator/stage1/zones_and_doors.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void CountAllExits(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void NumberZones(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void NumberDoors(RunState& /*run*/) {
}

}  // namespace qlix
