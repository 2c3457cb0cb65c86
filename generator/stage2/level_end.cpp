// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/level_end.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qlix {
namespace {

// Pass numbers are kept in `reach` as 1..250, wrapping; the walk itself only tells 0, "not
// reached", from the rest.
constexpr int kPassMarks = 250;
Code PassMark(int pass) { return AsCode((pass - 1) % kPassMarks + 1); }

}  // namespace

bool IsPassableForWalk(const Grid& layout, const Grid& features, int row, int col) {
    const Code ground = layout.at(row, col);
    const Code feature = features.at(row, col);
    return ground != WALL && ground != PIT && feature != CRATE_TALL && feature != CRATE_LOW;
}

std::optional<Cell> FarthestCell(Cell start, const Grid& layout, Grid& reach,
                                 const Grid& features) {
    std::optional<Cell> farthest;
    if (!InGrid(start.row, start.col)) return farthest;
    reach.at(start.row, start.col) = PassMark(1);
    // Breadth first: the cells that join in one pass are exactly the new neighbours of the
    // cells of the pass before, so each pass is built from the one before instead of by a
    // scan of the whole grid. `joined` holds the passes one after another.
    std::array<std::uint16_t, kGridSize * kGridSize> joined;
    joined[0] = static_cast<std::uint16_t>(start.row * kGridSize + start.col);
    std::size_t pass_begin = 0;
    std::size_t pass_end = 1;
    for (int pass = 2;; ++pass) {
        const Code current = PassMark(pass);
        std::size_t next_end = pass_end;
        for (std::size_t i = pass_begin; i < pass_end; ++i) {
            const int row = joined[i] / kGridSize;
            const int col = joined[i] % kGridSize;
            const auto try_join = [&](int r, int c) {
                if (r < 1 || r > kGridSize - 2 || c < 1 || c > kGridSize - 2) return;
                if (reach.at(r, c) != 0 || !IsPassableForWalk(layout, features, r, c)) return;
                reach.at(r, c) = current;
                joined[next_end++] = static_cast<std::uint16_t>(r * kGridSize + c);
            };
            try_join(row - 1, col);
            try_join(row + 1, col);
            try_join(row, col - 1);
            try_join(row, col + 1);
        }
        if (next_end == pass_end) break;
        pass_begin = pass_end;
        pass_end = next_end;
    }
    // The scan by passes meets the cells of a pass in row-major order, so its last join is
    // the pass's cell with the highest index.
    if (pass_end == 1) return farthest;
    std::uint16_t last = joined[pass_begin];
    for (std::size_t i = pass_begin; i < pass_end; ++i) last = std::max(last, joined[i]);
    farthest = Cell{last / kGridSize, last % kGridSize};
    return farthest;
}

void PlaceLevelEnd(RunState& run) {
    Level& level = run.level;
    level.reach.Clear();
    const std::optional<Cell> end = FarthestCell(Cell{level.start_row, level.start_col},
                                                 level.layout, level.reach, level.features);
    // A start that reaches no other cell gets no level end: putting the end on the start cell
    // would overwrite the START mark, and with it the player start.
    if (!end) return;
    level.features.at(end->row, end->col) = LEVEL_END;
}

}  // namespace qlix
