#include "generator/stage2/items.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void PlaceItems(RunState& /*run*/) {
}

}  // namespace qlix
