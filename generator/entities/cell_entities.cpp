#include "generator/entities/cell_entities.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void WriteCellEntities(RunState& /*run*/, std::string& /*out*/, int /*row*/, int /*col*/) {
}

}  // namespace qlix
