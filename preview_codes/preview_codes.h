// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cell codes map_prev.txt's picture holds, one byte per cell: the generator's own layout
// and feature codes, and the two marks the picture writes in place of a layout code. The
// generator writes them (generator/grid/cell_codes.h takes them from here), the level picture
// reads them.

#include <cstdint>

namespace qlix {

using Code = std::uint8_t;

// layout
constexpr Code OPEN = 0;
constexpr Code WALL = 219;  // the full block of code page 437
constexpr Code CORRIDOR_H = '-';
constexpr Code CORRIDOR_V = '|';
constexpr Code JUNCTION = '+';
constexpr Code DOOR = '^';
constexpr Code PIT = 'o';
constexpr Code WALKWAY = '#';

// features
constexpr Code START = 's';
constexpr Code LEVEL_END = 'e';
constexpr Code CRATE_TALL = 'K';
constexpr Code CRATE_LOW = 'k';
constexpr Code CRATE_SMALL = 'v';
constexpr Code LOOSE_CRATE = '1';
constexpr Code LOOSE_STACK = '2';

// sky
constexpr Code SKY = '/';

// The picture shows a pit as '.', not as its layout code; a walkway keeps its own code.
constexpr Code PREVIEW_PIT = '.';
constexpr Code PREVIEW_WALKWAY = WALKWAY;

}  // namespace qlix
