// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/world_geometry.h"

#include "generator/grid/primitives.h"
#include "generator/mapwriter/rectangles.h"

namespace qlix {
namespace {

constexpr char kWallTexture[] = "C2A1_W1";
constexpr char kDuctInside[] = "DUCT_WALL03";
constexpr char kWalkwayTexture[] = "GENERIC015P";
constexpr char kPitSide[] = "C1A4_SILO2";
constexpr char kPitBottom[] = "BLACK";
constexpr char kIndoorFloor[] = "CRETE3_FLR05";
constexpr char kSandFloor[] = "OUT_SND2C";
constexpr char kCrateTexture[] = "XCRATE11B";
constexpr char kSmallCrateSides[] = "XCRATE11A";
constexpr char kCeiling[] = "C1A2_C1";
constexpr char kSkyTexture[] = "SKY";
constexpr char kTrim[] = "GENERIC027";
constexpr char kLightPanel[] = "LITEPANEL1";
constexpr char kTelepad[] = "C3A2_TELEPAD";

void SetAlignment(BrushFace& face, std::array<std::int32_t, 3> u_axis, std::int32_t u_offset,
                  std::array<std::int32_t, 3> v_axis, std::int32_t v_offset,
                  std::int32_t rotation) {
    face.u_axis = u_axis;
    face.u_offset = u_offset;
    face.v_axis = v_axis;
    face.v_offset = v_offset;
    face.rotation = rotation;
}

// Texture alignment on the inner faces of a duct, so the duct pattern runs along it.
void DuctSideX(BrushFace& face) { SetAlignment(face, {0, 0, -1}, -24, {0, -1, 0}, 0, 90); }
void DuctSideY(BrushFace& face) { SetAlignment(face, {0, 0, -1}, -24, {-1, 0, 0}, 0, 90); }
void DuctCap(BrushFace& face) { SetAlignment(face, {0, -1, 0}, 0, {-1, 0, 0}, 0, 90); }

Box WithZ(Box box, std::int32_t z1, std::int32_t z2) {
    box.z1 = z1;
    box.z2 = z2;
    return box;
}

// Merges every `code` cell of `layer` into boxes of one texture; the cells are left TAKEN.
void WriteMergedBoxes(std::string& out, Grid& layer, Code code, std::int32_t z1, std::int32_t z2,
                      std::string_view texture) {
    ForEachRectangle(layer, code, [&](const CellRect& rect) {
        WriteBoxBrush(out, RectangleBox(rect, z1, z2), texture);
    });
}

}  // namespace

void WriteNorthSouthDuct(std::string& out, FaceSet& faces, const Box& rect_box) {
    ResetFaces(faces);
    SetAllTextures(faces, kWallTexture);
    SetTexture(faces[Face::kBottom], kDuctInside);
    WriteBrush(out, WithZ(rect_box, 96, 192), faces);

    SetTexture(faces[Face::kBottom], kWallTexture);
    SetTexture(faces[Face::kTop], kDuctInside);
    WriteBrush(out, WithZ(rect_box, 0, 48), faces);

    // The side strips sit on the rectangle's west edge, however wide it is.
    Box strip = WithZ(rect_box, 48, 96);
    strip.x2 = rect_box.x1 + 8;
    DuctSideX(faces[Face::kEast]);
    SetTexture(faces[Face::kTop], kWallTexture);
    SetTexture(faces[Face::kEast], kDuctInside);
    WriteBrush(out, strip, faces);

    strip.x1 = rect_box.x1 + 56;
    strip.x2 = rect_box.x1 + 64;
    ResetFaces(faces);
    DuctSideX(faces[Face::kWest]);
    SetTexture(faces[Face::kEast], kWallTexture);
    SetTexture(faces[Face::kWest], kDuctInside);
    WriteBrush(out, strip, faces);
}

void WriteEastWestDuct(std::string& out, FaceSet& faces, const Box& rect_box) {
    ResetFaces(faces);
    DuctCap(faces[Face::kBottom]);
    SetAllTextures(faces, kWallTexture);
    SetTexture(faces[Face::kBottom], kDuctInside);
    WriteBrush(out, WithZ(rect_box, 96, 192), faces);

    ResetFaces(faces);
    DuctCap(faces[Face::kTop]);
    SetTexture(faces[Face::kBottom], kWallTexture);
    SetTexture(faces[Face::kTop], kDuctInside);
    WriteBrush(out, WithZ(rect_box, 0, 48), faces);

    // The side strips sit on the rectangle's south edge, however deep it is.
    Box strip = WithZ(rect_box, 48, 96);
    strip.y2 = rect_box.y1 + 8;
    ResetFaces(faces);
    DuctSideY(faces[Face::kNorth]);
    SetTexture(faces[Face::kTop], kWallTexture);
    SetTexture(faces[Face::kNorth], kDuctInside);
    WriteBrush(out, strip, faces);

    strip.y1 = rect_box.y1 + 56;
    strip.y2 = rect_box.y1 + 64;
    ResetFaces(faces);
    DuctSideY(faces[Face::kSouth]);
    SetTexture(faces[Face::kNorth], kWallTexture);
    SetTexture(faces[Face::kSouth], kDuctInside);
    WriteBrush(out, strip, faces);
}

void WriteDuctJunction(std::string& out, FaceSet& faces, int row, int col) {
    const std::int32_t x1 = CellWestX(col);
    const std::int32_t x2 = x1 + kCellSize;
    const std::int32_t y1 = CellSouthY(row);
    const std::int32_t y2 = y1 + kCellSize;

    ResetFaces(faces);
    SetAllTextures(faces, kWallTexture);
    SetTexture(faces[Face::kBottom], kDuctInside);
    WriteBrush(out, Box{x1, x2, y1, y2, 96, 192}, faces);

    SetTexture(faces[Face::kBottom], kWallTexture);
    SetTexture(faces[Face::kTop], kDuctInside);
    WriteBrush(out, Box{x1, x2, y1, y2, 0, 48}, faces);

    // Four corner posts; each turns its two inner faces to the duct texture and hands the
    // faces it no longer needs back to the wall.
    DuctSideX(faces[Face::kEast]);
    DuctSideY(faces[Face::kSouth]);
    SetTexture(faces[Face::kTop], kWallTexture);
    SetTexture(faces[Face::kEast], kDuctInside);
    SetTexture(faces[Face::kSouth], kDuctInside);
    WriteBrush(out, Box{x1, x1 + 8, y2 - 8, y2, 48, 96}, faces);  // north-west

    SetAlignment(faces[Face::kSouth], {1, 0, 0}, 0, {0, 0, -1}, 0, 0);
    DuctSideY(faces[Face::kNorth]);
    SetTexture(faces[Face::kSouth], kWallTexture);
    SetTexture(faces[Face::kNorth], kDuctInside);
    WriteBrush(out, Box{x1, x1 + 8, y1, y1 + 8, 48, 96}, faces);  // south-west

    SetAlignment(faces[Face::kEast], {0, 1, 0}, 0, {0, 0, -1}, 0, 0);
    DuctSideX(faces[Face::kWest]);
    SetTexture(faces[Face::kEast], kWallTexture);
    SetTexture(faces[Face::kWest], kDuctInside);
    WriteBrush(out, Box{x2 - 8, x2, y1, y1 + 8, 48, 96}, faces);  // south-east

    DuctSideY(faces[Face::kSouth]);
    SetAlignment(faces[Face::kNorth], {1, 0, 0}, -24, {0, 0, -1}, 0, 90);
    SetTexture(faces[Face::kNorth], kWallTexture);
    SetTexture(faces[Face::kSouth], kDuctInside);
    WriteBrush(out, Box{x2 - 8, x2, y2 - 8, y2, 48, 96}, faces);  // north-east
}

void MarkPitEdges(Grid& layout) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (layout.at(row, col) != PIT && CountNeighbours(layout, row, col, PIT) >= 1) {
                layout.at(row, col) = PIT_WALL;
            }
        }
    }
    // Solid outer corners of the ring; open floor stays open.
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code code = layout.at(row, col);
            if (code != OPEN && code != PIT && CountNeighbours(layout, row, col, PIT_WALL) >= 2) {
                layout.at(row, col) = PIT_WALL;
            }
        }
    }
}

void WriteWorldGeometry(const Level& level, std::string& out) {
    // The passes' own copies: merging marks cells TAKEN, and later passes expect the codes
    // earlier ones put back or changed.
    Grid layout = level.layout;
    Grid features = level.features;
    Grid sky = level.sky;
    Grid lights = level.lights;
    FaceSet faces{};  // shared by every pass that writes a face set brush

    // 1-3: walls, walkway slabs, doorway lintels.
    WriteMergedBoxes(out, layout, WALL, 0, 192, kWallTexture);
    ReplaceCode(layout, TAKEN, WALL);
    WriteMergedBoxes(out, layout, WALKWAY, -8, 0, kWalkwayTexture);
    ReplaceCode(layout, TAKEN, PIT);
    WriteMergedBoxes(out, layout, DOOR, 128, 192, kWallTexture);
    ReplaceCode(layout, TAKEN, WALL);

    // 4-6: crawl ducts and their junctions.
    ForEachRectangle(layout, CORRIDOR_V, [&](const CellRect& rect) {
        WriteNorthSouthDuct(out, faces, RectangleBox(rect, 0, 0));
    });
    ReplaceCode(layout, TAKEN, WALL);
    ForEachRectangle(layout, CORRIDOR_H, [&](const CellRect& rect) {
        WriteEastWestDuct(out, faces, RectangleBox(rect, 0, 0));
    });
    ReplaceCode(layout, TAKEN, WALL);
    for (int row = 1; row <= kGridSize - 2; ++row) {
        for (int col = 1; col <= kGridSize - 2; ++col) {
            if (layout.at(row, col) == JUNCTION) WriteDuctJunction(out, faces, row, col);
        }
    }

    // 7-9: pit walls around the pits, then the pit bottoms under pits, walkways and rings.
    MarkPitEdges(layout);
    ForEachRectangle(layout, PIT_WALL, [&](const CellRect& rect) {
        ResetFaces(faces);
        for (Face side : {Face::kWest, Face::kEast, Face::kNorth, Face::kSouth}) {
            faces[side].scale_x = 2.0;
            faces[side].scale_y = -2.0;
            faces[side].v_offset = 1;
        }
        SetAllTextures(faces, kPitSide);
        SetTexture(faces[Face::kTop], kWalkwayTexture);
        SetTexture(faces[Face::kBottom], kWalkwayTexture);
        WriteBrush(out, RectangleBox(rect, -512, 0), faces);
    });
    ReplaceCode(layout, TAKEN, PIT);
    WriteMergedBoxes(out, layout, PIT, -544, -512, kPitBottom);
    ReplaceCode(layout, TAKEN, PIT);

    // 10-13: floors, sand where the sky is open, everywhere walls no longer stand.
    ReplaceCode(layout, WALL, OPEN);
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (layout.at(row, col) == OPEN && sky.at(row, col) == SKY) {
                layout.at(row, col) = SAND;
            }
        }
    }
    WriteMergedBoxes(out, layout, SAND, -32, 0, kSandFloor);
    WriteMergedBoxes(out, layout, OPEN, -32, 0, kIndoorFloor);
    ReplaceCode(layout, TAKEN, OPEN);

    // 14-16: static crates.
    WriteMergedBoxes(out, features, CRATE_TALL, 0, 128, kCrateTexture);
    ReplaceCode(features, TAKEN, CRATE_TALL);
    WriteMergedBoxes(out, features, CRATE_LOW, 0, 64, kCrateTexture);
    ReplaceCode(features, TAKEN, CRATE_LOW);
    ForEachRectangle(features, CRATE_SMALL, [&](const CellRect& rect) {
        ResetFaces(faces);
        SetAllTextures(faces, kSmallCrateSides);
        SetTexture(faces[Face::kTop], kCrateTexture);
        WriteBrush(out, RectangleBox(rect, 0, 48), faces);
    });
    ReplaceCode(features, TAKEN, CRATE_SMALL);

    // 17-18: a ceiling slab or a sky brush over every cell.
    WriteMergedBoxes(out, sky, 0, 192, 216, kCeiling);
    WriteMergedBoxes(out, sky, SKY, 208, 216, kSkyTexture);

    // 19-21: light panels and the trim strips between them.
    ForEachRectangle(lights, LIGHT_POINT, [&](const CellRect& rect) {
        ResetFaces(faces);
        SetAllTextures(faces, kTrim);
        SetTexture(faces[Face::kBottom], kLightPanel);
        WriteBrush(out, RectangleBox(rect, 188, 192), faces);
    });
    ForEachRectangle(lights, LIGHT_RUN_ROW, [&](const CellRect& rect) {
        Box strip = RectangleBox(rect, 190, 192);
        strip.y2 = strip.y1 + 2;  // along the south edge of the first row only
        WriteBoxBrush(out, strip, kTrim);
    });
    ForEachRectangle(lights, LIGHT_RUN_COLUMN, [&](const CellRect& rect) {
        Box strip = RectangleBox(rect, 190, 192);
        strip.x2 = strip.x1 + 2;  // along the west edge of the first column only
        WriteBoxBrush(out, strip, kTrim);
    });

    // 22: the level-end pad.
    ForEachRectangle(features, LEVEL_END, [&](const CellRect& rect) {
        ResetFaces(faces);
        SetAllTextures(faces, kTrim);
        SetTexture(faces[Face::kTop], kTelepad);
        WriteBrush(out, RectangleBox(rect, 0, 8), faces);
    });
    ReplaceCode(features, TAKEN, LEVEL_END);
}

}  // namespace qlix
