// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads .map text back and checks its structure: blocks, brushes, faces and entity keys.
// Used by the writer's tests and by the sweeps over generated levels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/mapwriter/map_writer.h"

namespace qlix {

struct MapFace {
    std::array<std::array<std::int32_t, 3>, 3> points{};
    std::string texture;
    std::array<std::int32_t, 4> u{};  // axis and offset
    std::array<std::int32_t, 4> v{};
    std::int32_t rotation = 0;
    double scale_x = 0.0;
    double scale_y = 0.0;
};

struct MapBrush {
    int line = 0;  // of its opening brace, counted from 1
    std::vector<MapFace> faces;
    Box box;  // the box its six planes bound, when they bound one
    bool is_box = false;
};

struct MapEntity {
    int line = 0;
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<MapBrush> brushes;

    // The value of the first line with this key.
    std::optional<std::string> Value(std::string_view key) const;
};

struct ParsedMap {
    std::vector<MapEntity> entities;
    std::vector<std::string> problems;  // empty when the text is well-formed
};

// Problems found: braces that do not balance, lines that are not CR LF terminated or do not
// fit their place, brushes without exactly six faces, faces whose points coincide or lie
// on one line, brushes that are not boxes of positive size, entities without a classname.
// At most kMaxProblems are listed.
constexpr std::size_t kMaxProblems = 100;
ParsedMap ParseMap(std::string_view text);
std::vector<std::string> CheckMapStructure(std::string_view text);

}  // namespace qlix
