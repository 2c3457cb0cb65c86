#include "generator/stage1/connection.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
bool FindStartCell(RunState& /*run*/) {
    return true;
}

// Not written yet: the phase leaves the level as it is.
void ConnectAreas(RunState& /*run*/) {
}

}  // namespace qlix
