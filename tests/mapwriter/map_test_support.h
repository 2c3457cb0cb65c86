// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-made levels and ways to look at the brushes written for them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/grid/grid.h"
#include "generator/grid/run_state.h"
#include "generator/mapwriter/map_writer.h"
#include "generator/mapwriter/world_geometry.h"
#include "tests/mapwriter/map_structure.h"
#include "tests/support/test_level.h"

namespace qlix::testing_support {

using test::RunWithLayout;

inline Box CellBox(int row, int col, std::int32_t z1, std::int32_t z2) {
    return Box{col * 64 - 2048, col * 64 - 1984, row * 64 - 2048, row * 64 - 1984, z1, z2};
}

inline bool SameBox(const Box& a, const Box& b) {
    return a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2 && a.z1 == b.z1 &&
           a.z2 == b.z2;
}

// True when the boxes share volume (touching faces do not count).
inline bool Overlap(const Box& a, const Box& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2 && a.z1 < b.z2 && b.z1 < a.z2;
}

inline bool Contains(const Box& outer, const Box& inner) {
    return outer.x1 <= inner.x1 && inner.x2 <= outer.x2 && outer.y1 <= inner.y1 &&
           inner.y2 <= outer.y2 && outer.z1 <= inner.z1 && inner.z2 <= outer.z2;
}

inline std::string BoxText(const Box& b) {
    return std::to_string(b.x1) + ".." + std::to_string(b.x2) + " " + std::to_string(b.y1) + ".." +
           std::to_string(b.y2) + " " + std::to_string(b.z1) + ".." + std::to_string(b.z2);
}

// Texture names of the six faces, top bottom west east north south.
inline std::string Textures(const MapBrush& brush) {
    std::string text;
    for (const MapFace& face : brush.faces) {
        if (!text.empty()) text += ' ';
        text += face.texture;
    }
    return text;
}

inline bool UsesTexture(const MapBrush& brush, std::string_view texture) {
    for (const MapFace& face : brush.faces) {
        if (face.texture == texture) return true;
    }
    return false;
}

// The header, the world brushes and the closing line.
inline std::string WorldText(const RunState& run) {
    std::string out;
    WriteWorldspawnHeader(out, run.seed, run.wad);
    WriteWorldGeometry(run.level, out);
    EndEntity(out);
    return out;
}

inline const MapEntity& Worldspawn(const ParsedMap& map) { return map.entities.at(0); }

// The world brushes that share volume with `region`, in file order.
inline std::vector<MapBrush> BrushesIn(const ParsedMap& map, const Box& region) {
    std::vector<MapBrush> found;
    for (const MapBrush& brush : Worldspawn(map).brushes) {
        if (Overlap(brush.box, region)) found.push_back(brush);
    }
    return found;
}

// The six face lines of a brush from the text, each from its texture name to the line end.
inline std::vector<std::string> FaceTails(std::string_view text, const MapBrush& brush) {
    std::vector<std::string> tails;
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (line > brush.line && line <= brush.line + 6) {
            const std::string_view face = text.substr(start, end - start);
            tails.emplace_back(face.substr(face.rfind(" ) ") + 3));
        }
        start = end + 2;
    }
    return tails;
}

}  // namespace qlix::testing_support
