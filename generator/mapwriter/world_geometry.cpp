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

// The crawl duct's opening, between its solid block below and its solid block above.
constexpr std::int32_t kDuctOpeningBottom = 48;
constexpr std::int32_t kDuctOpeningTop = 96;
constexpr std::int32_t kDuctWallThickness = 8;
constexpr std::int32_t kTrimWidth = 2;

// The layers the passes read, as copies of their own: merging marks cells TAKEN, and several
// passes rewrite codes for the passes after them.
struct Layers {
    Grid layout;
    Grid features;
    Grid sky;
    Grid lights;
};

// How a pass goes over its layer.
enum Method {
    kMerge,       // brushes for each rectangle of `code` cells; TAKEN cells become `afterwards`
    kInnerCells,  // brushes for each `code` cell off the border, which becomes `afterwards`
    kRing,        // no brushes: the ring around the `code` regions becomes `afterwards`
    kReplace,     // no brushes: every `code` cell becomes `afterwards`
    kUnderSky,    // no brushes: every `code` cell open to the sky becomes `afterwards`
};

struct WorldPass;
// Writes the brushes of one rectangle or cell; `box` spans the pass's heights.
using BrushWriter = void (*)(std::string& out, const Box& box, const WorldPass& pass);

struct WorldPass {
    const char* name;
    Grid Layers::*layer;
    Code code;
    Method method;
    BrushWriter write;  // nullptr for the passes that only rewrite codes
    std::int32_t z1;
    std::int32_t z2;
    std::string_view texture;
    std::string_view detail;  // the faces the writer sets apart: duct insides, tops, undersides
    Code afterwards;          // TAKEN: the cells stay marked
};

Box WithZ(Box box, std::int32_t z1, std::int32_t z2) {
    box.z1 = z1;
    box.z2 = z2;
    return box;
}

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

// Every writer below starts a face set of its own. A duct's or a junction's brushes share one,
// each brush changing only the faces that differ from the brush before it.

void Boxes(std::string& out, const Box& box, const WorldPass& pass) {
    WriteBoxBrush(out, box, pass.texture);
}

// One face set brush: all faces `texture` but the one given `detail`.
void WriteWithDetail(std::string& out, const Box& box, const WorldPass& pass, Face detail_face) {
    FaceSet faces{};
    ResetFaces(faces);
    SetAllTextures(faces, pass.texture);
    SetTexture(faces[detail_face], pass.detail);
    WriteBrush(out, box, faces);
}

void DetailOnTop(std::string& out, const Box& box, const WorldPass& pass) {
    WriteWithDetail(out, box, pass, Face::kTop);
}

void DetailBelow(std::string& out, const Box& box, const WorldPass& pass) {
    WriteWithDetail(out, box, pass, Face::kBottom);
}

void PitWallBlock(std::string& out, const Box& box, const WorldPass& pass) {
    FaceSet faces{};
    ResetFaces(faces);
    for (Face side : {Face::kWest, Face::kEast, Face::kNorth, Face::kSouth}) {
        faces[side].scale_x = 2.0;
        faces[side].scale_y = -2.0;
        faces[side].v_offset = 1;
    }
    SetAllTextures(faces, pass.texture);
    SetTexture(faces[Face::kTop], pass.detail);
    SetTexture(faces[Face::kBottom], pass.detail);
    WriteBrush(out, box, faces);
}

// Along the south edge of the rectangle's first row only.
void SouthEdgeStrip(std::string& out, const Box& box, const WorldPass& pass) {
    Box strip = box;
    strip.y2 = strip.y1 + kTrimWidth;
    WriteBoxBrush(out, strip, pass.texture);
}

// Along the west edge of the rectangle's first column only.
void WestEdgeStrip(std::string& out, const Box& box, const WorldPass& pass) {
    Box strip = box;
    strip.x2 = strip.x1 + kTrimWidth;
    WriteBoxBrush(out, strip, pass.texture);
}

// The solid blocks above and below a duct's opening, their faces on the opening `detail`;
// the face set keeps the lower block's faces for the brushes after it.
void WriteDuctBlocks(std::string& out, const Box& box, const WorldPass& pass, FaceSet& faces) {
    ResetFaces(faces);
    SetAllTextures(faces, pass.texture);
    SetTexture(faces[Face::kBottom], pass.detail);
    WriteBrush(out, WithZ(box, kDuctOpeningTop, box.z2), faces);

    SetTexture(faces[Face::kBottom], pass.texture);
    SetTexture(faces[Face::kTop], pass.detail);
    WriteBrush(out, WithZ(box, box.z1, kDuctOpeningBottom), faces);
}

void NorthSouthDuct(std::string& out, const Box& box, const WorldPass& pass) {
    FaceSet faces{};
    WriteDuctBlocks(out, box, pass, faces);

    // The side strips sit on the rectangle's west edge, however wide it is.
    Box strip = WithZ(box, kDuctOpeningBottom, kDuctOpeningTop);
    strip.x2 = box.x1 + kDuctWallThickness;
    DuctSideX(faces[Face::kEast]);
    SetTexture(faces[Face::kTop], pass.texture);
    SetTexture(faces[Face::kEast], pass.detail);
    WriteBrush(out, strip, faces);

    strip.x1 = box.x1 + kCellSize - kDuctWallThickness;
    strip.x2 = box.x1 + kCellSize;
    ResetFaces(faces);
    DuctSideX(faces[Face::kWest]);
    SetTexture(faces[Face::kEast], pass.texture);
    SetTexture(faces[Face::kWest], pass.detail);
    WriteBrush(out, strip, faces);
}

void EastWestDuct(std::string& out, const Box& box, const WorldPass& pass) {
    FaceSet faces{};
    ResetFaces(faces);
    DuctCap(faces[Face::kBottom]);
    SetAllTextures(faces, pass.texture);
    SetTexture(faces[Face::kBottom], pass.detail);
    WriteBrush(out, WithZ(box, kDuctOpeningTop, box.z2), faces);

    ResetFaces(faces);
    DuctCap(faces[Face::kTop]);
    SetTexture(faces[Face::kBottom], pass.texture);
    SetTexture(faces[Face::kTop], pass.detail);
    WriteBrush(out, WithZ(box, box.z1, kDuctOpeningBottom), faces);

    // The side strips sit on the rectangle's south edge, however deep it is.
    Box strip = WithZ(box, kDuctOpeningBottom, kDuctOpeningTop);
    strip.y2 = box.y1 + kDuctWallThickness;
    ResetFaces(faces);
    DuctSideY(faces[Face::kNorth]);
    SetTexture(faces[Face::kTop], pass.texture);
    SetTexture(faces[Face::kNorth], pass.detail);
    WriteBrush(out, strip, faces);

    strip.y1 = box.y1 + kCellSize - kDuctWallThickness;
    strip.y2 = box.y1 + kCellSize;
    ResetFaces(faces);
    DuctSideY(faces[Face::kSouth]);
    SetTexture(faces[Face::kNorth], pass.texture);
    SetTexture(faces[Face::kSouth], pass.detail);
    WriteBrush(out, strip, faces);
}

// A corner post of a junction, between the duct's floor and roof.
Box Post(std::int32_t x1, std::int32_t y1) {
    return Box{x1,
               x1 + kDuctWallThickness,
               y1,
               y1 + kDuctWallThickness,
               kDuctOpeningBottom,
               kDuctOpeningTop};
}

void DuctJunction(std::string& out, const Box& cell, const WorldPass& pass) {
    const std::int32_t west = cell.x1;
    const std::int32_t east = cell.x2 - kDuctWallThickness;
    const std::int32_t south = cell.y1;
    const std::int32_t north = cell.y2 - kDuctWallThickness;
    FaceSet faces{};
    WriteDuctBlocks(out, cell, pass, faces);

    // Four corner posts; each turns its two inner faces to the duct texture and hands the
    // faces it no longer needs back to the wall.
    DuctSideX(faces[Face::kEast]);
    DuctSideY(faces[Face::kSouth]);
    SetTexture(faces[Face::kTop], pass.texture);
    SetTexture(faces[Face::kEast], pass.detail);
    SetTexture(faces[Face::kSouth], pass.detail);
    WriteBrush(out, Post(west, north), faces);

    SetAlignment(faces[Face::kSouth], {1, 0, 0}, 0, {0, 0, -1}, 0, 0);
    DuctSideY(faces[Face::kNorth]);
    SetTexture(faces[Face::kSouth], pass.texture);
    SetTexture(faces[Face::kNorth], pass.detail);
    WriteBrush(out, Post(west, south), faces);

    SetAlignment(faces[Face::kEast], {0, 1, 0}, 0, {0, 0, -1}, 0, 0);
    DuctSideX(faces[Face::kWest]);
    SetTexture(faces[Face::kEast], pass.texture);
    SetTexture(faces[Face::kWest], pass.detail);
    WriteBrush(out, Post(east, south), faces);

    DuctSideY(faces[Face::kSouth]);
    SetAlignment(faces[Face::kNorth], {1, 0, 0}, -24, {0, 0, -1}, 0, 90);
    SetTexture(faces[Face::kNorth], pass.texture);
    SetTexture(faces[Face::kSouth], pass.detail);
    WriteBrush(out, Post(east, north), faces);
}

// clang-format off
// The world brushes, pass by pass, in the order they are written. A pass sees the codes the
// passes before it left in its layer: doors and ducts end as walls, walkways and the ring
// around each pit as pit, and the walls as floor; the sand stays TAKEN so that the indoor
// floor goes around it, and the indoor floor's restore turns it back to OPEN.
constexpr WorldPass kWorldPasses[] = {
//   name                  layer               code              method       write            z1    z2  texture           detail           afterwards
    {"walls",              &Layers::layout,    WALL,             kMerge,      Boxes,            0,  192, kWallTexture,     "",              WALL},
    {"walkway slabs",      &Layers::layout,    WALKWAY,          kMerge,      Boxes,           -8,    0, kWalkwayTexture,  "",              PIT},
    {"doorway lintels",    &Layers::layout,    DOOR,             kMerge,      Boxes,          128,  192, kWallTexture,     "",              WALL},
    {"north-south ducts",  &Layers::layout,    CORRIDOR_V,       kMerge,      NorthSouthDuct,   0,  192, kWallTexture,     kDuctInside,     WALL},
    {"east-west ducts",    &Layers::layout,    CORRIDOR_H,       kMerge,      EastWestDuct,     0,  192, kWallTexture,     kDuctInside,     WALL},
    {"duct junctions",     &Layers::layout,    JUNCTION,         kInnerCells, DuctJunction,     0,  192, kWallTexture,     kDuctInside,     JUNCTION},
    {"pit edges",          &Layers::layout,    PIT,              kRing,       nullptr,          0,    0, "",               "",              PIT_WALL},
    {"pit walls",          &Layers::layout,    PIT_WALL,         kMerge,      PitWallBlock,  -512,    0, kPitSide,         kWalkwayTexture, PIT},
    {"pit bottoms",        &Layers::layout,    PIT,              kMerge,      Boxes,         -544, -512, kPitBottom,       "",              PIT},
    {"walls to floor",     &Layers::layout,    WALL,             kReplace,    nullptr,          0,    0, "",               "",              OPEN},
    {"sand under the sky", &Layers::layout,    OPEN,             kUnderSky,   nullptr,          0,    0, "",               "",              SAND},
    {"sand floor",         &Layers::layout,    SAND,             kMerge,      Boxes,          -32,    0, kSandFloor,       "",              TAKEN},
    {"indoor floor",       &Layers::layout,    OPEN,             kMerge,      Boxes,          -32,    0, kIndoorFloor,     "",              OPEN},
    {"tall crates",        &Layers::features,  CRATE_TALL,       kMerge,      Boxes,            0,  128, kCrateTexture,    "",              CRATE_TALL},
    {"low crates",         &Layers::features,  CRATE_LOW,        kMerge,      Boxes,            0,   64, kCrateTexture,    "",              CRATE_LOW},
    {"small crates",       &Layers::features,  CRATE_SMALL,      kMerge,      DetailOnTop,      0,   48, kSmallCrateSides, kCrateTexture,   CRATE_SMALL},
    {"ceiling",            &Layers::sky,       0,                kMerge,      Boxes,          192,  216, kCeiling,         "",              TAKEN},
    {"sky",                &Layers::sky,       SKY,              kMerge,      Boxes,          208,  216, kSkyTexture,      "",              TAKEN},
    {"light panels",       &Layers::lights,    LIGHT_POINT,      kMerge,      DetailBelow,    188,  192, kTrim,            kLightPanel,     TAKEN},
    {"trim along rows",    &Layers::lights,    LIGHT_RUN_ROW,    kMerge,      SouthEdgeStrip, 190,  192, kTrim,            "",              TAKEN},
    {"trim along columns", &Layers::lights,    LIGHT_RUN_COLUMN, kMerge,      WestEdgeStrip,  190,  192, kTrim,            "",              TAKEN},
    {"level-end pad",      &Layers::features,  LEVEL_END,        kMerge,      DetailOnTop,      0,    8, kTrim,            kTelepad,        LEVEL_END},
};
// clang-format on

void SetUnderSky(Grid& layer, const Grid& sky, Code code, Code afterwards) {
    for (std::size_t cell = 0; cell < layer.cells.size(); ++cell) {
        if (layer.cells[cell] == code && sky.cells[cell] == SKY) layer.cells[cell] = afterwards;
    }
}

void WriteInnerCells(std::string& out, Grid& layer, const WorldPass& pass) {
    for (int row = 1; row <= kGridSize - 2; ++row) {
        for (int col = 1; col <= kGridSize - 2; ++col) {
            if (layer.at(row, col) != pass.code) continue;
            const Box cell{CellWestX(col),  CellWestX(col + 1),
                           CellSouthY(row), CellSouthY(row + 1),
                           pass.z1,         pass.z2};
            pass.write(out, cell, pass);
            layer.at(row, col) = pass.afterwards;
        }
    }
}

void RunPass(const WorldPass& pass, Layers& layers, std::string& out) {
    Grid& layer = layers.*pass.layer;
    switch (pass.method) {
        case kMerge:
            ForEachRectangle(layer, pass.code, [&](const CellRect& rect) {
                pass.write(out, RectangleBox(rect, pass.z1, pass.z2), pass);
            });
            ReplaceCode(layer, TAKEN, pass.afterwards);
            break;
        case kInnerCells:
            WriteInnerCells(out, layer, pass);
            break;
        case kRing:
            MarkRing(layer, pass.code, pass.afterwards);
            break;
        case kReplace:
            ReplaceCode(layer, pass.code, pass.afterwards);
            break;
        case kUnderSky:
            SetUnderSky(layer, layers.sky, pass.code, pass.afterwards);
            break;
    }
}

}  // namespace

void MarkRing(Grid& layer, Code inside, Code ring) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (layer.at(row, col) != inside && CountNeighbours(layer, row, col, inside) >= 1) {
                layer.at(row, col) = ring;
            }
        }
    }
    // Solid outer corners of the ring; open floor stays open.
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code code = layer.at(row, col);
            if (code != OPEN && code != inside && CountNeighbours(layer, row, col, ring) >= 2) {
                layer.at(row, col) = ring;
            }
        }
    }
}

void WriteWorldGeometry(const Level& level, std::string& out) {
    Layers layers{level.layout, level.features, level.sky, level.lights};
    for (const WorldPass& pass : kWorldPasses) RunPass(pass, layers, out);
}

}  // namespace qlix
