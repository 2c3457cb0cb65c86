// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exit counts, zone numbers and the door table.

#include "generator/grid/run_state.h"

namespace qlix {

// exit_count of every OPEN cell: the exit contacts of its room.
void CountAllExits(RunState& run);
// zone_id 1.. for every room with an exit, from the north; flags the start zone.
void NumberZones(RunState& run);
// The door table: the zones beside each door, doors numbered from the north.
void NumberDoors(RunState& run);

}  // namespace qlix
