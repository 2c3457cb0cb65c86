// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed entity groups of the start cell and the level-end cell.

#include <string>

#include "generator/grid/random.h"

namespace qlix {

// Player start, crowbar, suit and the level's sun. Two draws: the sun's pitch, then its angle.
void WriteStartGroup(std::string& out, Random& random, int row, int col);

// The end sequence on the exit pad: the pad's trigger fires end_man, which fades out and
// then fires quit_to_menu. No draws.
void WriteEndGroup(std::string& out, int row, int col);

}  // namespace qlix
