#pragma once
// Static crates in crate rooms, crate nooks and their nodes.

#include "generator/run_state.h"

namespace qlix {

void FillCrateRooms(RunState& run);
void MarkCrateNooks(RunState& run);
void MarkCrateRoomNodes(RunState& run);

}  // namespace qlix
