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

// The single steps, for the passes that need more than one box per rectangle or cell.
// `faces` is the face set the passes share: texture names carry over between brushes.
void WriteNorthSouthDuct(std::string& out, FaceSet& faces, const Box& rect_box);
void WriteEastWestDuct(std::string& out, FaceSet& faces, const Box& rect_box);
void WriteDuctJunction(std::string& out, FaceSet& faces, int row, int col);

// Turns the ring around every pit into PIT_WALL, in place, in two row-major sweeps.
void MarkPitEdges(Grid& layout);

}  // namespace qlix
