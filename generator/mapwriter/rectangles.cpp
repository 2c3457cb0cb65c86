// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/rectangles.h"

#include <algorithm>
#include <cstring>

namespace qlix {
namespace {

// Cuts the cells of one code out of a grid as rectangles, one per call, and turns a rectangle into
// map units. The grid itself records the progress: a taken rectangle is overwritten with TAKEN, so
// later searches and growth tests for the code no longer match it. A caller that repeats the call
// keeps `scan_from` between calls. The code asked for must not be TAKEN, or the same cells would
// be found again without end.
bool ColumnHolds(const Grid& layer, Code code, int col, int row0, int row1) {
    for (int row = row0; row <= row1; ++row) {
        if (layer.at(row, col) != code) return false;
    }
    return true;
}

bool RowHolds(const Grid& layer, Code code, int row, int col0, int col1) {
    for (int col = col0; col <= col1; ++col) {
        if (layer.at(row, col) != code) return false;
    }
    return true;
}

}  // namespace

std::optional<CellRect> ExtractRectangle(Grid& layer, Code code) {
    int scan_from = 0;
    CellRect rect;
    // True means that no cell was left, and `rect` has not been filled in.
    if (ExtractRectangleFrom(layer, code, scan_from, rect)) return std::nullopt;
    return rect;
}

bool ExtractRectangleFrom(Grid& layer, Code code, int& scan_from, CellRect& rect) {
    // The next cell holding the code, found by the C library's search: each layer is scanned
    // once per code, and most of it holds other codes.
    constexpr int kCells = kGridSize * kGridSize;
    const int from = std::clamp(scan_from, 0, kCells);
    // The search goes byte by byte, so it relies on one-byte cells stored row after row. With
    // `from` at the end its length is zero and it finds nothing.
    const void* found =
        std::memchr(layer.cells.data() + from, code, static_cast<std::size_t>(kCells - from));
    const int seed = found == nullptr
                         ? kCells
                         : static_cast<int>(static_cast<const Code*>(found) - layer.cells.data());
    scan_from = seed;
    if (seed == kCells) return true;

    // Index 130 is row 2, column 2, as 2 * 64 + 2 = 130.
    const int first_row = seed / kGridSize;
    const int first_col = seed % kGridSize;
    int last_row = first_row;
    int last_col = first_col;
    // A direction that failed once stays closed, even if growth the other way would now fit.
    bool east_stopped = false;
    bool north_stopped = false;
    // East is tried before north in each round, which decides how uneven regions split. With cells
    // (0,0), (0,1) and (1,0), given as row and column, the first round widens to column 1, row 1
    // then fails at (1,1), and (1,0) is left for the next call.
    while (!east_stopped || !north_stopped) {
        if (!east_stopped) {
            if (last_col + 1 >= kGridSize ||
                !ColumnHolds(layer, code, last_col + 1, first_row, last_row)) {
                east_stopped = true;
            } else {
                ++last_col;
            }
        }
        if (!north_stopped) {
            if (last_row + 1 >= kGridSize ||
                !RowHolds(layer, code, last_row + 1, first_col, last_col)) {
                north_stopped = true;
            } else {
                ++last_row;
            }
        }
    }

    for (int row = first_row; row <= last_row; ++row) {
        for (int col = first_col; col <= last_col; ++col) layer.at(row, col) = TAKEN;
    }
    rect = CellRect{first_row, first_col, last_row, last_col};
    return false;
}

Box RectangleBox(const CellRect& rect, std::int32_t z1, std::int32_t z2) {
    // The cell bounds are inclusive, so the far sides are the near edges of the next column and
    // row: columns 2 to 4 give a box 3 * 64 = 192 units wide.
    return Box{CellWestX(rect.col0),
               CellWestX(rect.col1 + 1),
               CellSouthY(rect.row0),
               CellSouthY(rect.row1 + 1),
               z1,
               z2};
}

}  // namespace qlix
