#include "generator/mapwriter/brush_entities.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void WriteKillTriggers(RunState& /*run*/, std::string& /*out*/) {
}

// Not written yet: the phase leaves the level as it is.
void WriteEndTriggers(RunState& /*run*/, std::string& /*out*/) {
}

// Not written yet: the phase leaves the level as it is.
void WriteCellBrushEntities(RunState& /*run*/, std::string& /*out*/, int /*row*/, int /*col*/) {
}

}  // namespace qlix
