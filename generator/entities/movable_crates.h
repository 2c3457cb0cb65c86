// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Movable crates: nine in ten pushable, perhaps holding an item; one in ten breakable.

#include <string>

#include "generator/entities/entity_pass.h"
#include "generator/grid/random.h"
#include "settings/dofile_settings.h"

namespace qlix {

// One crate entity on the cell, its floor at `floor` (0, or 64 for the upper crate of a
// stack). A breakable crate takes the pass's next breakable name and raises it.
void WriteLooseCrate(EntityPass& pass, std::string& out, int row, int col, int floor);

// The game's item number of what a pushable crate drops, 0 for nothing. Reads the weapon
// settings as item placement left them.
int ChooseCrateContent(const DoFileSettings& settings, Random& random);

// Chooses the content, then writes the key lines of a pushable crate.
void PushableKeys(std::string& out, const DoFileSettings& settings, Random& random);

// The explosion and gib shooter named `name`, whole, then the head of the func_breakable
// that fires them, inside the block the caller has opened. No draws.
void BreakableKeys(std::string& out, int name, int x, int y, int z);

}  // namespace qlix
