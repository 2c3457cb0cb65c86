// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Point entities and movable crates of one cell.

#include <string>
#include <string_view>

#include "generator/entities/entity_pass.h"
#include "generator/grid/grid.h"

namespace qlix {

// The cell's start or level-end group, its loose crates, its navigation node and the
// entity of its occupant, in that order. Called for rows and columns 1..62 after the
// cell's grilles and rails.
void WriteCellEntities(EntityPass& pass, std::string& out, int row, int col);

// Entity class of an `occupants` code; empty for 0, OCCUPIED and unknown codes.
// AMMO_9MM names the rifle clip; the entity pass chooses between it and the handgun clip.
std::string_view OccupantClassName(Code occupant);

// Height an item or monster stands at: on a low crate, on a duct's raised floor, or on
// the ground.
int StandingHeight(const Level& level, int row, int col);

}  // namespace qlix
