#include "generator/stage2/level_end.h"

namespace qlix {
namespace {

// Pass numbers are kept in `reach` as 1..250, wrapping. A cell can only join from a neighbour
// of the pass just before, and every older cell has no unreached passable neighbour left, so
// the wrap never changes which cells join in which pass. 0 stays "not reached".
constexpr int kPassMarks = 250;
Code PassMark(int pass) { return AsCode((pass - 1) % kPassMarks + 1); }

}  // namespace

bool IsPassableForWalk(const Grid& layout, const Grid& features, int row, int col) {
    const Code ground = layout.at(row, col);
    const Code feature = features.at(row, col);
    return ground != WALL && ground != PIT && feature != CRATE_TALL && feature != CRATE_LOW;
}

std::optional<CellPosition> FarthestCell(int start_col, int start_row, const Grid& layout,
                                         Grid& reach, const Grid& features) {
    std::optional<CellPosition> farthest;
    if (!InGrid(start_row, start_col)) return farthest;
    reach.at(start_row, start_col) = PassMark(1);
    // Every pass that goes on reaches at least one new cell, so the walk ends.
    for (int pass = 2;; ++pass) {
        const Code previous = PassMark(pass - 1);
        const Code current = PassMark(pass);
        bool joined = false;
        for (int row = 1; row < kGridSize - 1; ++row) {
            for (int col = 1; col < kGridSize - 1; ++col) {
                if (reach.at(row, col) != 0 || !IsPassableForWalk(layout, features, row, col)) {
                    continue;
                }
                if (reach.at(row - 1, col) == previous || reach.at(row + 1, col) == previous ||
                    reach.at(row, col - 1) == previous || reach.at(row, col + 1) == previous) {
                    reach.at(row, col) = current;
                    farthest = CellPosition{row, col};
                    joined = true;
                }
            }
        }
        if (!joined) return farthest;
    }
}

void PlaceLevelEnd(RunState& run) {
    Level& level = run.level;
    level.reach.Clear();
    const std::optional<CellPosition> end =
        FarthestCell(level.start_col, level.start_row, level.layout, level.reach, level.features);
    // A start that reaches no other cell gets no level end: putting the end on the start cell
    // would overwrite the START mark, and with it the player start.
    if (!end) return;
    level.features.at(end->row, end->col) = LEVEL_END;
}

}  // namespace qlix
