// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Corridor tidying, unreached rooms and dead ends.

#include "generator/grid/run_state.h"

namespace qlix {

// Corridor cells beside a crossing corridor or a door become JUNCTION; beside floor, OPEN.
void TidyCorridors(RunState& run);
// Walls up every room outside the homing zone.
void FillUnreached(RunState& run);
// Marks in reach the floor cells that have a door beside them.
void MarkDoorSides(RunState& run);
// Walls up one-cell-wide dead-end floor, in a forward and a backward sweep.
void TrimDeadEnds(RunState& run);
// One of those sweeps: rows and columns 1..62 upward, or with `backward` 62..1 downward.
void TrimDeadEndsSweep(Level& level, bool backward);

}  // namespace qlix
