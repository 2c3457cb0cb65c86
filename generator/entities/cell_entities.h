#pragma once
// Point entities and movable crates of one cell.

#include <string>
#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/run_state.h"

namespace qlix {

// The cell's start or level-end group, its loose crates, its navigation node and the
// entity of its occupant, in that order. Called for rows and columns 1..62 after the
// cell's grilles and rails; reads the structure from the snapshot in `reach`.
void WriteCellEntities(RunState& run, std::string& out, int row, int col);

// Entity class of an `occupants` code; empty for 0, OCCUPIED and unknown codes.
// '2' names the 9 mm rifle clip; the entity pass chooses between it and the handgun clip.
std::string_view OccupantClassName(Code occupant);

// Height an item or monster stands at: on a low crate, on a duct's raised floor, or on
// the ground.
int StandingHeight(const Level& level, int row, int col);

}  // namespace qlix
