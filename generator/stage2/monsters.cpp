#include "generator/stage2/monsters.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void PlaceMonsters(RunState& /*run*/) {
}

}  // namespace qlix
