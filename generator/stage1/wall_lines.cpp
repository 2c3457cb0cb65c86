#include "generator/stage1/wall_lines.h"

namespace qlix {

// Not written yet: the phase leaves the level as it is.
void DrawWallLines(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void FillBorderAreas(RunState& /*run*/) {
}

// Not written yet: the phase leaves the level as it is.
void FillRandomAreas(RunState& /*run*/) {
}

}  // namespace qlix
