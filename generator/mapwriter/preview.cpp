// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/preview.h"

#include "generator/mapwriter/map_writer.h"

namespace qlix {

// Picks the name of the map file and renders the finished grid as text, one character per cell.
// Both pictures go through Picture, which walks the grid and asks a chooser for each cell's code;
// ConsoleCell and FileCell differ only in which layer wins. The file text puts the output name and
// seed ahead of its picture, so the name has to be chosen first.
std::string ChooseOutputName(std::optional<std::string_view> second_argument, std::uint32_t seed) {
    // Names of any length are taken whole: the file name is the user's, and nothing later
    // depends on a fixed-size buffer.
    if (second_argument && second_argument->size() >= 2) return std::string(*second_argument);
    std::string name = "gen";
    AppendInteger(name, seed);
    name += ".map";
    return name;
}

namespace {

// A crate or other feature standing on a walkway is hidden here, because the layout test returns
// before the features are looked at.
Code ConsoleCell(const Level& level, int row, int col) {
    const Code layout = level.layout.at(row, col);
    if (layout == PIT) return PREVIEW_PIT;
    if (layout == WALKWAY) return PREVIEW_WALKWAY;
    if (level.features.at(row, col) != 0) return level.features.at(row, col);
    if (level.sky.at(row, col) != 0) return level.sky.at(row, col);
    return layout;
}

// Features win over pits and walkways, so the same cell on a walkway shows its feature. Zero in
// features or sky means nothing is there and falls through to the next layer.
Code FileCell(const Level& level, int row, int col) {
    const Code layout = level.layout.at(row, col);
    if (level.features.at(row, col) != 0) return level.features.at(row, col);
    if (layout == PIT) return PREVIEW_PIT;
    if (layout == WALKWAY) return PREVIEW_WALKWAY;
    if (level.sky.at(row, col) != 0) return level.sky.at(row, col);
    return layout;
}

template <typename CellChoice>
std::string Picture(const Level& level, CellChoice choose) {
    std::string text;
    // Two extra bytes per row hold the CR LF: 64 * 66 = 4224 bytes.
    text.reserve(kGridSize * (kGridSize + 2));
    // Row numbers grow northwards, so counting down puts north at the top.
    for (int row = kGridSize - 1; row >= 0; --row) {
        for (int col = 0; col < kGridSize; ++col) {
            text += static_cast<char>(choose(level, row, col));
        }
        text += kLineEnd;
    }
    return text;
}

}  // namespace

std::string ConsolePreviewText(const Level& level) { return Picture(level, ConsoleCell); }

std::string PreviewFilePicture(const Level& level) { return Picture(level, FileCell); }

std::string PreviewFileText(const Level& level, std::string_view output_name, std::uint32_t seed) {
    std::string text(output_name);
    text += kLineEnd;
    text += "seed: ";
    AppendInteger(text, seed);
    text += kLineEnd;
    text += PreviewFilePicture(level);
    return text;
}

}  // namespace qlix
