// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/grid/primitives.h"

#include <cstdint>

namespace qlix {
namespace {

// An explicit stack of cell indices for the floods. Every cell is expanded at most once and
// pushes at most four neighbours, so this bound is never reached.
class CellStack {
public:
    void Push(int row, int col) {
        cells_[size_++] = static_cast<std::uint16_t>(row * kGridSize + col);
    }
    bool Empty() const { return size_ == 0; }
    void Pop(int& row, int& col) {
        const int index = cells_[--size_];
        row = index / kGridSize;
        col = index % kGridSize;
    }
    // Pushed in reverse so that they are visited south, north, west, east, as a recursive
    // flood would visit them. Cells outside the grid contribute nothing and are not pushed.
    void PushNeighbours(int row, int col) {
        if (col + 1 < kGridSize) Push(row, col + 1);
        if (col - 1 >= 0) Push(row, col - 1);
        if (row + 1 < kGridSize) Push(row + 1, col);
        if (row - 1 >= 0) Push(row - 1, col);
    }

private:
    std::array<std::uint16_t, 4 * kGridSize * kGridSize + 4> cells_;
    std::size_t size_ = 0;
};

using VisitedMark = std::array<bool, kGridSize * kGridSize>;

}  // namespace

namespace {

// FloodFill and FloodToTarget change a cell as they put it on the stack, so each cell goes on
// it once and nothing is looked at twice. The cells filled are the same as for any other
// visiting order: a cell's code only ever changes to `fill`.
class FillStack {
public:
    void Push(std::size_t index) { cells_[size_++] = static_cast<std::uint16_t>(index); }
    bool Empty() const { return size_ == 0; }
    std::size_t Pop() { return cells_[--size_]; }

private:
    std::array<std::uint16_t, kGridSize * kGridSize> cells_;
    std::size_t size_ = 0;
};

// Calls `look(neighbour index)` for each neighbour of cell `index` inside the grid.
template <typename Look>
void ForEachNeighbour(std::size_t index, Look look) {
    const std::size_t row = index / kGridSize;
    const std::size_t col = index % kGridSize;
    if (row > 0) look(index - kGridSize);
    if (row + 1 < kGridSize) look(index + kGridSize);
    if (col > 0) look(index - 1);
    if (col + 1 < kGridSize) look(index + 1);
}

}  // namespace

int FloodFill(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall) {
    const auto fillable = [&](std::size_t i) {
        return src.cells[i] != wall && dst.cells[i] != fill;
    };
    if (!InGrid(row, col)) return 0;
    const std::size_t start = static_cast<std::size_t>(row * kGridSize + col);
    if (!fillable(start)) return 0;
    FillStack stack;
    dst.cells[start] = fill;
    stack.Push(start);
    while (!stack.Empty()) {
        ForEachNeighbour(stack.Pop(), [&](std::size_t next) {
            if (!fillable(next)) return;
            dst.cells[next] = fill;
            stack.Push(next);
        });
    }
    return 1;
}

int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall, Code target,
                  CellSet& filled) {
    filled = CellSet{};
    return FloodToTargetAdding(src, dst, row, col, fill, wall, target, filled);
}

int FloodToTargetAdding(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall,
                        Code target, CellSet& filled) {
    if (!InGrid(row, col)) return 0;
    const std::size_t start = static_cast<std::size_t>(row * kGridSize + col);
    if (dst.cells[start] == target) return 1;
    if (src.cells[start] == wall || dst.cells[start] == fill) return 0;
    int contacts = 0;
    FillStack stack;
    dst.cells[start] = fill;
    filled.Add(row, col);
    stack.Push(start);
    while (!stack.Empty()) {
        ForEachNeighbour(stack.Pop(), [&](std::size_t next) {
            if (dst.cells[next] == target) {
                ++contacts;  // once for every filled cell beside it
            } else if (src.cells[next] != wall && dst.cells[next] != fill) {
                dst.cells[next] = fill;
                filled.Add(static_cast<int>(next / kGridSize), static_cast<int>(next % kGridSize));
                stack.Push(next);
            }
        });
    }
    return contacts;
}

int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall, Code target) {
    CellSet filled;
    return FloodToTarget(src, dst, row, col, fill, wall, target, filled);
}

int CountExits(const Grid& layer, int row, int col) {
    if (!InGrid(row, col)) return 0;
    VisitedMark visited{};
    int contacts = 0;
    CellStack stack;
    stack.Push(row, col);
    while (!stack.Empty()) {
        int r = 0;
        int c = 0;
        stack.Pop(r, c);
        const std::size_t index = static_cast<std::size_t>(r * kGridSize + c);
        if (visited[index]) continue;
        const Code code = layer.at(r, c);
        // Exit cells stay unvisited, so each one counts once per area cell beside it.
        if (IsExitCode(code)) {
            ++contacts;
            continue;
        }
        visited[index] = true;
        if (code == WALL) continue;
        stack.PushNeighbours(r, c);
    }
    return contacts;
}

void FillExitCounts(const Grid& layer, Grid& exit_count) {
    CellSet flooded;  // cells of the areas counted so far
    // The cells of the area being counted, in the order found; also the flood's work list.
    std::array<std::uint16_t, kGridSize * kGridSize> area;
    for (int index = 0; index < kGridSize * kGridSize; ++index) {
        const int row = index / kGridSize;
        const int col = index % kGridSize;
        const std::size_t at = static_cast<std::size_t>(index);
        if (layer.cells[at] != OPEN || exit_count.cells[at] != 0 || flooded.Has(row, col)) {
            continue;
        }
        std::size_t found = 0;
        area[found++] = static_cast<std::uint16_t>(index);
        flooded.Add(row, col);
        int contacts = 0;
        for (std::size_t next = 0; next < found; ++next) {
            const int r = area[next] / kGridSize;
            const int c = area[next] % kGridSize;
            const auto look = [&](int nr, int nc) {
                const Code code = layer.at(nr, nc);
                if (IsExitCode(code)) {
                    ++contacts;  // once per area cell beside it, as CountExits counts
                } else if (code != WALL && !flooded.Has(nr, nc)) {
                    flooded.Add(nr, nc);
                    area[found++] = static_cast<std::uint16_t>(nr * kGridSize + nc);
                }
            };
            if (r > 0) look(r - 1, c);
            if (r + 1 < kGridSize) look(r + 1, c);
            if (c > 0) look(r, c - 1);
            if (c + 1 < kGridSize) look(r, c + 1);
        }
        const Code count = AsCode(contacts);
        for (std::size_t i = 0; i < found; ++i) {
            const std::size_t cell = area[i];
            if (layer.cells[cell] == OPEN && exit_count.cells[cell] == 0) {
                exit_count.cells[cell] = count;
            }
        }
    }
}

int CountExitCells(const Grid& layer, int row, int col, CellSet& area) {
    area = CellSet{};
    if (!InGrid(row, col)) return 0;
    const Code start = layer.at(row, col);
    if (IsExitCode(start)) return 1;
    if (start != OPEN) return 0;
    // Only OPEN cells go on to their neighbours, each once, as `area` records; exit cells are
    // counted once each. Other cells neither go on nor count, so meeting them again is
    // harmless. The exit marks are cleared a row at a time, only in rows the flood reaches:
    // most areas here are a few cells, and the call is made thousands of times per level.
    std::uint64_t exit_rows_in_use = 0;
    std::array<std::uint64_t, kGridSize> exit_seen;
    std::array<std::uint16_t, kGridSize * kGridSize> stack;
    std::size_t size = 0;
    int exits = 0;
    const auto look = [&](int r, int c) {
        const Code code = layer.at(r, c);
        if (code == OPEN) {
            if (area.Has(r, c)) return;
            area.Add(r, c);
            stack[size++] = static_cast<std::uint16_t>(r * kGridSize + c);
        } else if (IsExitCode(code)) {
            const std::uint64_t row_bit = std::uint64_t{1} << r;
            std::uint64_t& seen = exit_seen[static_cast<std::size_t>(r)];
            if ((exit_rows_in_use & row_bit) == 0) {
                exit_rows_in_use |= row_bit;
                seen = 0;
            }
            const std::uint64_t cell_bit = std::uint64_t{1} << c;
            if ((seen & cell_bit) != 0) return;
            seen |= cell_bit;
            ++exits;
        }
    };
    look(row, col);
    while (size > 0) {
        const int index = stack[--size];
        const int r = index / kGridSize;
        const int c = index % kGridSize;
        if (r > 0) look(r - 1, c);
        if (r + 1 < kGridSize) look(r + 1, c);
        if (c > 0) look(r, c - 1);
        if (c + 1 < kGridSize) look(r, c + 1);
    }
    return exits;
}

int CountExitCells(const Grid& layer, int row, int col) {
    CellSet area;
    return CountExitCells(layer, row, col, area);
}

void ReplaceCode(Grid& layer, Code from, Code to) {
    // Every cell is stored, changed or not, so that the compiler can do many cells at once.
    for (Code& cell : layer.cells) cell = cell == from ? to : cell;
}

int CountCode(const Grid& layer, Code code) {
    int count = 0;
    for (Code cell : layer.cells) count += cell == code ? 1 : 0;
    return count;
}

int DoorSides(const Grid& zone_id, int row, int col, int& a, int& b) {
    const int zones[4] = {AsSigned(zone_id.at(row - 1, col)), AsSigned(zone_id.at(row + 1, col)),
                          AsSigned(zone_id.at(row, col - 1)), AsSigned(zone_id.at(row, col + 1))};
    int found = 0;
    for (int zone : zones) {
        if (zone == 0) continue;
        if (found == 0) {
            a = zone;
        } else {
            b = zone;
        }
        ++found;
    }
    return found;
}

int NumberAreas(const Grid& exit_count, Grid& zone_id) {
    int zone = 1;
    for (int row = kGridSize - 1; row >= 0 && zone <= kHighestNumber; --row) {
        for (int col = 0; col < kGridSize && zone <= kHighestNumber; ++col) {
            if (zone_id.at(row, col) != 0 || exit_count.at(row, col) == 0) continue;
            zone += FloodFill(exit_count, zone_id, row, col, AsCode(zone), 0);
        }
    }
    return zone - 1;
}

}  // namespace qlix
