#pragma once
// Merging the cells of one code into rectangles, so that a region becomes one brush.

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
// marked TAKEN. Returns true when no cell holds `code` (the outputs are then untouched).
bool ExtractRectangle(Grid& layer, Code code, int& row0, int& col0, int& row1, int& col1);

// The map box over a cell rectangle, 64 units per cell, between z1 and z2.
Box RectangleBox(const CellRect& rect, std::int32_t z1, std::int32_t z2);

// The merge loop: calls `write(rect)` for every rectangle of `code`, leaving the cells TAKEN.
template <typename WriteRectangle>
void ForEachRectangle(Grid& layer, Code code, WriteRectangle write) {
    CellRect rect;
    while (!ExtractRectangle(layer, code, rect.row0, rect.col0, rect.row1, rect.col1)) {
        write(rect);
    }
}

}  // namespace qlix
