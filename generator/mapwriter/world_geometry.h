// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world brushes of the worldspawn, written between its header and its closing line.

#include <string>

#include "generator/grid/grid.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

// The 22 passes, in order: walls, walkways, lintels, ducts, junctions, pit walls and
// bottoms, floors, crates, ceilings and sky, lights and the level-end pad. The passes mark
// and rewrite cells as they go (walls become floor, pit rings pit), on copies of their own.
void WriteWorldGeometry(const Level& level, std::string& out);

// Turns the ring around every region of `inside` cells into `ring`, in place, in two row-major
// sweeps: every other cell beside an `inside` cell, then every cell neither OPEN nor `inside`
// beside two ring cells (the ring's solid outer corners).
void MarkRing(Grid& layer, Code inside, Code ring);

}  // namespace qlix
