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

int FloodFill(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall) {
    auto fillable = [&](int r, int c) { return src.at(r, c) != wall && dst.at(r, c) != fill; };
    if (!InGrid(row, col) || !fillable(row, col)) return 0;
    CellStack stack;
    stack.Push(row, col);
    while (!stack.Empty()) {
        int r = 0;
        int c = 0;
        stack.Pop(r, c);
        if (!fillable(r, c)) continue;
        dst.at(r, c) = fill;
        stack.PushNeighbours(r, c);
    }
    return 1;
}

int FloodToTarget(const Grid& src, Grid& dst, int row, int col, Code fill, Code wall,
                  Code target) {
    if (!InGrid(row, col)) return 0;
    int contacts = 0;
    CellStack stack;
    stack.Push(row, col);
    while (!stack.Empty()) {
        int r = 0;
        int c = 0;
        stack.Pop(r, c);
        if (dst.at(r, c) == target) {
            ++contacts;
            continue;
        }
        if (src.at(r, c) == wall || dst.at(r, c) == fill) continue;
        dst.at(r, c) = fill;
        stack.PushNeighbours(r, c);
    }
    return contacts;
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

int CountExitCells(const Grid& layer, int row, int col) {
    if (!InGrid(row, col)) return 0;
    VisitedMark visited{};
    int exits = 0;
    CellStack stack;
    stack.Push(row, col);
    while (!stack.Empty()) {
        int r = 0;
        int c = 0;
        stack.Pop(r, c);
        const std::size_t index = static_cast<std::size_t>(r * kGridSize + c);
        if (visited[index]) continue;
        visited[index] = true;
        const Code code = layer.at(r, c);
        if (IsExitCode(code)) {
            ++exits;
            continue;
        }
        if (code != OPEN) continue;
        stack.PushNeighbours(r, c);
    }
    return exits;
}

void ReplaceCode(Grid& layer, Code from, Code to) {
    for (Code& cell : layer.cells) {
        if (cell == from) cell = to;
    }
}

int CountCode(const Grid& layer, Code code) {
    int count = 0;
    for (Code cell : layer.cells) count += cell == code ? 1 : 0;
    return count;
}

int CountNeighbours(const Grid& layer, int row, int col, Code code) {
    int count = 0;
    if (InGrid(row - 1, col) && layer.at(row - 1, col) == code) ++count;
    if (InGrid(row + 1, col) && layer.at(row + 1, col) == code) ++count;
    if (InGrid(row, col - 1) && layer.at(row, col - 1) == code) ++count;
    if (InGrid(row, col + 1) && layer.at(row, col + 1) == code) ++count;
    return count;
}

int DoorSides(const Grid& zone_id, int row, int col, int& a, int& b) {
    const int zones[4] = {
        AsSigned(zone_id.at(row - 1, col)), AsSigned(zone_id.at(row + 1, col)),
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

}  // namespace qlix
