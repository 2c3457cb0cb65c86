// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/brush_entities.h"

#include "generator/grid/primitives.h"
#include "generator/mapwriter/map_writer.h"
#include "generator/mapwriter/rectangles.h"

namespace qlix {
namespace {

constexpr char kTriggerTexture[] = "AAATRIGGER";

// The codes that get a grille where a duct meets them. A duct beside any other code, such as a
// wall or another duct, gets none on that side.
bool Walkable(Code code) { return code == OPEN || code == WALKWAY || code == DOOR; }

// A junction passes both duct tests, so it can get a grille on all four sides, while CORRIDOR_V
// gets them only on its north and south sides and CORRIDOR_H only on its west and east.
bool IsNorthSouthDuct(Code code) { return code == CORRIDOR_V || code == JUNCTION; }
bool IsEastWestDuct(Code code) { return code == CORRIDOR_H || code == JUNCTION; }

// Mode 4 at full amount makes the engine leave out the transparent colour of textures whose name
// starts with a brace, so grilles and rails can be seen through.
void WriteRenderKeys(std::string& out) {
    WriteKeyValue(out, "rendercolor", "0 0 0");
    WriteKeyValue(out, "rendermode", "4");
    WriteKeyValue(out, "renderamt", "255");
}

// A breakable vent plate; its large faces are the pair given.
void WriteGrille(std::string& out, const Box& box, Face large_a, Face large_b, int index) {
    FaceSet faces{};
    // Must come before the loop below: it sets every offset to 0 and every scale to 1, which would
    // undo the grille's own values.
    ResetFaces(faces);
    for (Face face : {large_a, large_b}) {
        faces[face].u_offset = GrilleOffset(index);
        // At 0.75 units per texel the 48-unit width of the plate shows 64 texels.
        faces[face].scale_x = 0.75;
    }
    SetAllTextures(faces, "{DUCT_VNT");
    BeginEntity(out);
    WriteKeyValue(out, "classname", "func_breakable");
    WriteRenderKeys(out);
    WriteKeyValue(out, "health", "10");
    WriteKeyValue(out, "material", "2");
    WriteBrush(out, box, faces);
    EndEntity(out);
}

// A thin rail plate; its two small end faces are the pair given.
void WriteRail(std::string& out, const Box& box, Face end_a, Face end_b) {
    FaceSet faces{};
    ResetFaces(faces);
    SetAllTextures(faces, "{RAIL1");
    // These three replace what SetAllTextures has just written, so they have to follow it; the two
    // long sides and the bottom keep the rail texture.
    SetTexture(faces[Face::kTop], "GENERIC99C");
    SetTexture(faces[end_a], "{BLUE");
    SetTexture(faces[end_b], "{BLUE");
    BeginEntity(out);
    WriteKeyValue(out, "classname", "func_wall");
    WriteRenderKeys(out);
    WriteBrush(out, box, faces);
    EndEntity(out);
}

}  // namespace

// From 32 up the offsets repeat as 53, 31, 9. Below 32 the negative remainder raises them instead:
// 31 gives 75, 30 gives 97, and 29 is back at 53.
std::int32_t GrilleOffset(int index) {
    const int m = (index - 32) % 3;  // truncates toward zero, so it is negative below 32
    return 53 - 22 * m;
}

void WriteKillTriggers(const Level& level, std::string& out) {
    Grid deadly;
    for (std::size_t cell = 0; cell < deadly.cells.size(); ++cell) {
        const Code code = level.layout.cells[cell];
        // Both codes become one, so a rectangle can run on under a walkway instead of being split
        // by it. The scratch grid also leaves the layout untouched by the merging.
        if (code == PIT || code == WALKWAY) deadly.cells[cell] = DEATH_ZONE;
    }
    ForEachRectangle(deadly, DEATH_ZONE, [&](const CellRect& rect) {
        BeginEntity(out);
        WriteKeyValue(out, "classname", "trigger_hurt");
        WriteKeyValue(out, "dmg", "999");
        WriteKeyValue(out, "damagetype", "32");
        WriteBoxBrush(out, RectangleBox(rect, -512, -480), kTriggerTexture);
        EndEntity(out);
    });
}

void WriteEndTriggers(const Level& level, std::string& out) {
    Grid features = level.features;  // merging marks the pad's cells TAKEN
    ForEachRectangle(features, LEVEL_END, [&](const CellRect& rect) {
        // 24 units in from every side of the pad.
        Box box = RectangleBox(rect, 32, 64);
        // A pad rectangle one 64-unit cell wide keeps a trigger 16 units wide, and one two cells
        // wide keeps 80.
        box.x1 += 24;
        box.x2 -= 24;
        box.y1 += 24;
        box.y2 -= 24;
        BeginEntity(out);
        WriteKeyValue(out, "classname", "trigger_once");
        WriteKeyValue(out, "target", "end_man");
        WriteBoxBrush(out, box, kTriggerTexture);
        EndEntity(out);

        // The second trigger reuses the inset footprint and only moves up, from heights 32..64 to
        // 128..144, so it hangs clear above the first.
        box.z1 = 128;
        box.z2 = 144;
        BeginEntity(out);
        WriteKeyValue(out, "classname", "trigger_endsection");
        WriteKeyValue(out, "section", "_oem_end_logo");
        WriteKeyValue(out, "spawnflags", "1");
        WriteKeyValue(out, "targetname", "quit_to_menu");
        WriteBoxBrush(out, box, kTriggerTexture);
        EndEntity(out);
    });
}

void WriteCellBrushEntities(const Level& level, std::string& out, int row, int col) {
    // Only inner cells have four neighbours to look at.
    if (row < 1 || row > kGridSize - 2 || col < 1 || col > kGridSize - 2) return;
    const Grid& layout = level.layout;
    const Code cell = layout.at(row, col);
    const std::int32_t x = CellWestX(col);
    const std::int32_t y = CellSouthY(row);

    if (Walkable(cell)) {
        // Each plate is one unit thick and lies just outside this cell, in the duct's own cell. It
        // is written from the walkable side, so a straight duct one cell long between two walkable
        // cells gets a plate at both ends.
        if (IsNorthSouthDuct(layout.at(row - 1, col))) {
            WriteGrille(out, Box{x + 8, x + 56, y - 1, y, 48, 96}, Face::kNorth, Face::kSouth, col);
        }
        if (IsNorthSouthDuct(layout.at(row + 1, col))) {
            WriteGrille(out, Box{x + 8, x + 56, y + 64, y + 65, 48, 96}, Face::kNorth, Face::kSouth,
                        col);
        }
        if (IsEastWestDuct(layout.at(row, col - 1))) {
            WriteGrille(out, Box{x - 1, x, y + 8, y + 56, 48, 96}, Face::kWest, Face::kEast, row);
        }
        if (IsEastWestDuct(layout.at(row, col + 1))) {
            WriteGrille(out, Box{x + 64, x + 65, y + 8, y + 56, 48, 96}, Face::kWest, Face::kEast,
                        row);
        }
    }

    // Rails stand inside the walkway's own cell, one unit thick and 32 high, and only on edges
    // that meet a pit. Between two walkway cells there is none, so the path stays open.
    if (cell == WALKWAY) {
        if (layout.at(row - 1, col) == PIT) {
            WriteRail(out, Box{x, x + 64, y, y + 1, 0, 32}, Face::kWest, Face::kEast);
        }
        if (layout.at(row + 1, col) == PIT) {
            WriteRail(out, Box{x, x + 64, y + 63, y + 64, 0, 32}, Face::kWest, Face::kEast);
        }
        // This plate runs along y, so its small ends are the north and south faces, not west and
        // east as for the two above.
        if (layout.at(row, col - 1) == PIT) {
            WriteRail(out, Box{x, x + 1, y, y + 64, 0, 32}, Face::kNorth, Face::kSouth);
        }
        if (layout.at(row, col + 1) == PIT) {
            WriteRail(out, Box{x + 63, x + 64, y, y + 64, 0, 32}, Face::kNorth, Face::kSouth);
        }
    }
}

}  // namespace qlix
