// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/crates.h"

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

constexpr int kCrateRoomIterations = 20;
constexpr int kCrateTries = 500;

// Cells that hold a tall, low or small crate.
int CountCrateNeighbours(const Grid& features, int row, int col) {
    return CountNeighbours(features, row, col, CRATE_TALL) +
           CountNeighbours(features, row, col, CRATE_LOW) +
           CountNeighbours(features, row, col, CRATE_SMALL);
}

// Outside the grid counts as code 0; the run never has an OPEN cell on the border, so this
// only matters for hand-made layers.
Code CodeOrZero(const Grid& layer, int row, int col) {
    return InGrid(row, col) ? layer.at(row, col) : Code{0};
}

bool PairDiffers(const Grid& layout, const Grid& features, int row_a, int col_a, int row_b,
                 int col_b) {
    return CodeOrZero(features, row_a, col_a) != CodeOrZero(features, row_b, col_b) ||
           CodeOrZero(layout, row_a, col_a) != CodeOrZero(layout, row_b, col_b);
}

}  // namespace

ZoneRecord ZoneRecordAt(const Grid& zone_id, const ZoneTable& zones, int row, int col) {
    if (!InGrid(row, col)) return ZoneRecord{};
    const int zone = AsSigned(zone_id.at(row, col));
    if (zone < 0 || zone >= kTableSize) return ZoneRecord{};
    return zones[static_cast<std::size_t>(zone)];
}

bool InCrateRoom(const Grid& zone_id, const ZoneTable& zones, int row, int col) {
    return ZoneRecordAt(zone_id, zones, row, col).crate_room == CRATE_ROOM_MARK;
}

std::vector<int> CrateWindowCells(const Grid& zone_id, Code zone, int first_row, int first_col) {
    std::vector<int> cells;
    for (int r = first_row; r <= kGridSize - 2; ++r) {
        // Every row starts again at the first cell's column, so zone cells west of it in
        // later rows are never counted.
        for (int c = first_col; c <= kGridSize - 2; ++c) {
            if (zone_id.at(r, c) == zone) cells.push_back(r * kGridSize + c);
        }
    }
    return cells;
}

bool PlaceTrialCrate(Grid& layout, const Grid& exit_count, int row, int col, int crate_row,
                     int crate_col) {
    KnownExitCells nothing_known;
    return PlaceTrialCrate(layout, exit_count, row, col, crate_row, crate_col, nothing_known);
}

namespace {

bool IsOpen(const Grid& layout, int row, int col) {
    return InGrid(row, col) && layout.at(row, col) == OPEN;
}

// Whether the OPEN cells beside (row, col) stay joined to each other when that cell is
// closed: they must all lie on one unbroken stretch of OPEN cells of the eight cells around
// it, each of which touches the next. A way through the cell can then go round it instead.
bool NeighboursJoinedAround(const Grid& layout, int row, int col) {
    // The eight cells around, in order: north, north-east, east, ... north-west. The even
    // ones touch (row, col).
    const bool ring[8] = {IsOpen(layout, row + 1, col), IsOpen(layout, row + 1, col + 1),
                          IsOpen(layout, row, col + 1), IsOpen(layout, row - 1, col + 1),
                          IsOpen(layout, row - 1, col), IsOpen(layout, row - 1, col - 1),
                          IsOpen(layout, row, col - 1), IsOpen(layout, row + 1, col - 1)};
    int first_closed = -1;
    for (int i = 0; i < 8 && first_closed < 0; ++i) {
        if (!ring[i]) first_closed = i;
    }
    if (first_closed < 0) return true;  // all eight open
    // Walk the ring once from a closed cell and count the stretches that hold a neighbour.
    int stretches_with_neighbour = 0;
    bool in_stretch = false;
    bool stretch_has_neighbour = false;
    for (int step = 1; step <= 8; ++step) {
        const int i = (first_closed + step) % 8;
        if (ring[i]) {
            in_stretch = true;
            stretch_has_neighbour = stretch_has_neighbour || i % 2 == 0;
        } else if (in_stretch) {
            if (stretch_has_neighbour) ++stretches_with_neighbour;
            in_stretch = false;
            stretch_has_neighbour = false;
        }
    }
    return stretches_with_neighbour <= 1;
}

// Exit cells beside (row, col) that touch no other cell of `area`.
int ExitsOnlyBeside(const Grid& layout, const CellSet& area, int row, int col) {
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int lost = 0;
    for (const auto& step : steps) {
        const int exit_row = row + step[0];
        const int exit_col = col + step[1];
        if (!InGrid(exit_row, exit_col) || !IsExitCode(layout.at(exit_row, exit_col))) continue;
        bool touches_other = false;
        for (const auto& next : steps) {
            const int r = exit_row + next[0];
            const int c = exit_col + next[1];
            if ((r != row || c != col) && InGrid(r, c) && area.Has(r, c)) touches_other = true;
        }
        if (!touches_other) ++lost;
    }
    return lost;
}

}  // namespace

bool PlaceTrialCrate(Grid& layout, const Grid& exit_count, int row, int col, int crate_row,
                     int crate_col, KnownExitCells& known) {
    Code& cell = layout.at(crate_row, crate_col);
    const Code before = cell;
    const bool in_area = known.known && before == OPEN && known.Area().Has(crate_row, crate_col);
    const bool count_unchanged = known.known && !IsExitCode(before) && !in_area;
    // A crate inside the area that leaves the rest of it joined only loses the exits that
    // touched no other cell of the area. The start cell itself always needs the flood.
    const bool area_stays_joined = in_area && (crate_row != row || crate_col != col) &&
                                   NeighboursJoinedAround(layout, crate_row, crate_col);
    int exits = known.exits;
    if (area_stays_joined) {
        exits = known.exits - ExitsOnlyBeside(layout, known.Area(), crate_row, crate_col);
    }
    cell = TRIAL_CRATE;
    const int wanted = AsSigned(exit_count.at(crate_row, crate_col));
    const auto take_back = [&] {
        cell = OPEN;
        // Back to the layout of the known count, unless the cell was no OPEN cell before.
        if (before != OPEN) known.known = false;
        return false;
    };
    if (count_unchanged) return exits == wanted ? true : take_back();
    if (area_stays_joined) {
        if (exits != wanted) return take_back();
        known.exits = exits;
        known.Area().Remove(crate_row, crate_col);
        return true;
    }
    exits = CountExitCells(layout, row, col, known.Spare());
    if (exits != wanted) return take_back();
    known.known = true;
    known.exits = exits;
    known.current = 1 - known.current;
    return true;
}

void FillCrateRoomAt(Level& level, Random& random, int row, int col) {
    // Rooms of the start zone are tried from the start cell, which therefore never gets a
    // crate: one there leaves it touching no exit.
    if (ZoneRecordAt(level.zone_id, level.zones, row, col).start_zone == 1) {
        row = level.start_row;
        col = level.start_col;
    }
    if (!InGrid(row, col)) return;
    if (AsSigned(level.exit_count.at(row, col)) <= 0 || level.layout.at(row, col) != OPEN) return;
    const int zone = AsSigned(level.zone_id.at(row, col));
    // A floor cell left without a zone number (a level with more rooms than the table holds)
    // is no room to fill: its "zone" 0 would be every wall of the level.
    if (zone < 1 || zone >= kTableSize) return;
    const Code zone_code = level.zone_id.at(row, col);

    int first_row = -1;
    int first_col = -1;
    for (int r = 1; r <= kGridSize - 2 && first_row < 0; ++r) {
        for (int c = 1; c <= kGridSize - 2; ++c) {
            if (level.zone_id.at(r, c) == zone_code) {
                first_row = r;
                first_col = c;
                break;
            }
        }
    }
    if (first_row < 0) return;  // only a cell on the border could be alone in its zone
    level.zones[static_cast<std::size_t>(zone)].crate_room = CRATE_ROOM_MARK;

    // zone_id does not change during the tries, so the zone size and the window are fixed.
    const int zone_cells = CountCode(level.zone_id, zone_code);
    const std::vector<int> window =
        CrateWindowCells(level.zone_id, zone_code, first_row, first_col);
    KnownExitCells known;
    for (int attempt = 0; attempt < kCrateTries; ++attempt) {
        const int k = random.Draw(zone_cells);
        if (k >= static_cast<int>(window.size())) continue;  // beyond the window: no cell
        const int cell = window[static_cast<std::size_t>(k)];
        PlaceTrialCrate(level.layout, level.exit_count, row, col, cell / kGridSize,
                        cell % kGridSize, known);
    }
}

void ConvertTrialCrates(Grid& layout, Grid& features, Random& random) {
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (layout.at(r, c) != TRIAL_CRATE) continue;
            features.at(r, c) = random.Draw(2) == 1 ? CRATE_LOW : CRATE_TALL;
        }
    }
    ReplaceCode(layout, TRIAL_CRATE, OPEN);
}

void FillCrateRooms(RunState& run) {
    for (int iteration = 0; iteration < kCrateRoomIterations; ++iteration) {
        const int col = run.random.Draw(62) + 1;
        const int row = run.random.Draw(62) + 1;
        FillCrateRoomAt(run.level, run.random, row, col);
    }
    ConvertTrialCrates(run.level.layout, run.level.features, run.random);
}

void MarkCrateNooks(const Grid& layout, Grid& features) {
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (layout.at(r, c) != OPEN || features.at(r, c) != 0) continue;
            // Small crates written in this pass are not counted here.
            const int crates = CountNeighbours(features, r, c, CRATE_TALL) +
                               CountNeighbours(features, r, c, CRATE_LOW);
            if (crates > 0 && crates + CountNeighbours(layout, r, c, WALL) >= 3) {
                features.at(r, c) = CRATE_SMALL;
            }
        }
    }
}

void MarkCrateNooks(RunState& run) { MarkCrateNooks(run.level.layout, run.level.features); }

void MarkCrateRoomNodes(const Grid& layout, const Grid& features, const Grid& zone_id,
                        const ZoneTable& zones, Grid& nodes) {
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            if (layout.at(r, c) != OPEN || !InCrateRoom(zone_id, zones, r, c)) continue;
            const int blockers =
                CountCrateNeighbours(features, r, c) + CountNeighbours(layout, r, c, WALL);
            if (blockers == 1) {
                nodes.at(r, c) = NODE;
            } else if (blockers == 2) {
                // Two blockers on opposite sides make that pair equal: only corners qualify.
                if (PairDiffers(layout, features, r + 1, c, r - 1, c) &&
                    PairDiffers(layout, features, r, c - 1, r, c + 1)) {
                    nodes.at(r, c) = NODE;
                }
            }
        }
    }
}

void MarkCrateRoomNodes(RunState& run) {
    MarkCrateRoomNodes(run.level.layout, run.level.features, run.level.zone_id, run.level.zones,
                       run.level.nodes);
}

}  // namespace qlix
