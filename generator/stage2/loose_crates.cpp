#include "generator/stage2/loose_crates.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void GrowLooseCrates(RunState& /*run*/) {
}

}  // namespace qlix
