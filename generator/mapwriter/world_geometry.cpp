#include "generator/mapwriter/world_geometry.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void WriteWorldGeometry(RunState& /*run*/, std::string& /*out*/) {
}

}  // namespace qlix
