// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Merging the cells of one code into rectangles, so that a region becomes one brush.

#include <optional>

#include "generator/grid/grid.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

// Inclusive cell bounds: row0 <= row1, col0 <= col1.
struct CellRect {
    int row0 = 0;
    int col0 = 0;
    int row1 = 0;
    int col1 = 0;
    bool operator==(const CellRect&) const = default;
};

// Takes the next rectangle of `code` cells out of `layer`: seeded at the first such cell in
// row-major order, grown east then north one step at a time until neither can grow, and
// marked TAKEN. Nothing when no cell holds `code`.
std::optional<CellRect> ExtractRectangle(Grid& layer, Code code);

// ExtractRectangle whose search for the seed starts at cell index `scan_from` (row * 64 + col)
// and moves it up to the seed taken. Cells before the last seed hold no `code`, and taking a
// rectangle only turns `code` cells into TAKEN, so the next search may start there.
bool ExtractRectangleFrom(Grid& layer, Code code, int& scan_from, CellRect& rect);

// The map box over a cell rectangle, 64 units per cell, between z1 and z2.
Box RectangleBox(const CellRect& rect, std::int32_t z1, std::int32_t z2);

// The merge loop: calls `write(rect)` for every rectangle of `code`, leaving the cells TAKEN.
template <typename WriteRectangle>
void ForEachRectangle(Grid& layer, Code code, WriteRectangle write) {
    // `write` must not put `code` into `layer`.
    CellRect rect;
    int scan_from = 0;
    while (!ExtractRectangleFrom(layer, code, scan_from, rect)) write(rect);
}

}  // namespace qlix
