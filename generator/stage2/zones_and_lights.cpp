// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/zones_and_lights.h"

#include <array>
#include <cstdint>
#include <vector>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

constexpr int kLightStep = 4;
constexpr int kLightWalkIterations = 100000;

bool IsFloorOrWalkway(Code code) { return code == OPEN || code == WALKWAY; }

// The tests a cell must pass before it gets a light point; none of them draws.
bool CanTakeLightPoint(const Grid& zone_id, const Grid& layout, const Grid& lights, int row,
                       int col, int from_row, int from_col) {
    if (!InGrid(row, col)) return false;
    if (from_row != -1 && zone_id.at(row, col) != zone_id.at(from_row, from_col)) return false;
    if (!IsFloorOrWalkway(layout.at(row, col))) return false;
    return lights.at(row, col) == 0;
}

// One light point whose walk has not finished: the first of its three directions is
// `first_direction`, and `directions_tried` of them have been walked.
struct LightWalkFrame {
    int row;
    int col;
    int first_direction;
    int directions_tried;
};

}  // namespace

ZoneRecord& ZoneOfCell(Level& level, int row, int col) {
    const int zone = AsSigned(level.zone_id.at(row, col));
    if (zone < 0 || zone > kHighestNumber) return level.zones[0];
    return level.zones[static_cast<std::size_t>(zone)];
}

void RenumberZones(RunState& run) {
    Level& level = run.level;
    level.zones.fill(ZoneRecord{});
    level.zone_id.Clear();
    // The same numbering as the first stage's: rooms past the 99th keep zone 0 and are
    // treated as lying in no zone.
    NumberAreas(level.exit_count, level.zone_id);
    ZoneOfCell(level, level.start_row, level.start_col).start_zone = 1;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (AsSigned(level.zone_id.at(row, col)) > 0) ++ZoneOfCell(level, row, col).cell_count;
        }
    }
}

void DrawLightRun(Grid& lights, int row0, int col0, int row1, int col1) {
    if (col0 == col1) {
        const int low = row0 < row1 ? row0 : row1;
        const int high = row0 < row1 ? row1 : row0;
        for (int row = low + 1; row < high; ++row) lights.at(row, col0) = LIGHT_RUN_COLUMN;
    } else if (row0 == row1) {
        const int low = col0 < col1 ? col0 : col1;
        const int high = col0 < col1 ? col1 : col0;
        for (int col = low + 1; col < high; ++col) lights.at(row0, col) = LIGHT_RUN_ROW;
    }
}

// Depth-first like a recursive walk, with an explicit stack: each point's three directions
// are walked one after another, and each direction's whole walk, with all its draws, ends
// before the next direction is tried.
int WalkLights(const Grid& zone_id, const Grid& layout, Grid& lights, Random& random, int row,
               int col, int from_row, int from_col) {
    std::vector<LightWalkFrame> stack;
    auto lay_point = [&](int r, int c, int pr, int pc) {
        if (!CanTakeLightPoint(zone_id, layout, lights, r, c, pr, pc)) return false;
        lights.at(r, c) = LIGHT_POINT;
        if (pc != -1) DrawLightRun(lights, r, c, pr, pc);
        stack.push_back({r, c, random.Draw(4), 0});
        return true;
    };
    if (!lay_point(row, col, from_row, from_col)) return 0;
    while (!stack.empty()) {
        LightWalkFrame& frame = stack.back();
        if (frame.directions_tried == 3) {
            stack.pop_back();
            continue;
        }
        const int direction = (frame.first_direction + frame.directions_tried) % 4;
        ++frame.directions_tried;
        const int r = frame.row;
        const int c = frame.col;
        // `frame` may move once lay_point grows the stack; only copies are used below.
        switch (direction) {
            case 0:
                lay_point(r - kLightStep, c, r, c);
                break;
            case 1:
                lay_point(r, c - kLightStep, r, c);
                break;
            case 2:
                lay_point(r + kLightStep, c, r, c);
                break;
            default:
                lay_point(r, c + kLightStep, r, c);
                break;
        }
    }
    return 1;
}

namespace {

using CellBytes = std::array<std::uint8_t, kGridSize * kGridSize>;

// Which cells may still start a walk. A cell stops being able to start one when its zone is
// lit or it gets a light, and neither is ever undone here; every light a walk lays lies in
// the zone it lights, so a cell may start a walk while it could at first and its zone
// record is not lit. The cells are counted per record, so lighting a zone takes its cells
// off the count at once.
struct WalkStarts {
    CellBytes record_of_cell;
    CellBytes could_start;  // 0 or 1, before any walk
    std::array<int, kTableSize> cells_of_record{};
    std::array<std::uint8_t, kTableSize> record_lit{};
    int startable = 0;  // cells that may still start a walk

    bool MayStart(std::size_t index) const {
        return could_start[index] != 0 && record_lit[record_of_cell[index]] == 0;
    }
};

// The walk from a cell that may start one, kept out of the loop of draws. Once a zone is lit
// none of its cells can start a walk again. The random source goes in and comes back by
// value, so that the loop can keep it in a register.
Random WalkFromCell(Level& level, Random random, int row, int col, WalkStarts& starts) {
    ZoneRecord& zone = ZoneOfCell(level, row, col);
    if (zone.lit != 0) return random;
    zone.lit = WalkLights(level.zone_id, level.layout, level.lights, random, row, col, -1, -1);
    if (zone.lit == 0) return random;
    const std::uint8_t record =
        starts.record_of_cell[static_cast<std::size_t>(row * kGridSize + col)];
    starts.record_lit[record] = 1;
    starts.startable -= starts.cells_of_record[record];
    starts.cells_of_record[record] = 0;
    return random;
}

}  // namespace

void LayLights(RunState& run) {
    Level& level = run.level;
    // Most of the draws land on walls or in zones already lit, where a walk would lay no
    // point and make no draw: those cells are known without the zone lookup and the call.
    WalkStarts starts;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const std::size_t index = static_cast<std::size_t>(row * kGridSize + col);
            const ZoneRecord& zone = ZoneOfCell(level, row, col);
            const auto record = static_cast<std::uint8_t>(&zone - level.zones.data());
            starts.record_of_cell[index] = record;
            const bool could_start =
                zone.lit == 0 &&
                CanTakeLightPoint(level.zone_id, level.layout, level.lights, row, col, -1, -1);
            starts.could_start[index] = could_start ? 1 : 0;
            starts.cells_of_record[record] += could_start ? 1 : 0;
            starts.startable += could_start ? 1 : 0;
        }
    }
    Random random = run.random;
    for (int i = 0; i < kLightWalkIterations; ++i) {
        // Once no cell can start a walk, the draws that are left only move the random source
        // on, two values per try: it is moved there at once.
        if (starts.startable == 0) {
            random.Skip(2 * static_cast<std::uint64_t>(kLightWalkIterations - i));
            break;
        }
        const int col = random.Draw(62) + 1;
        const int row = random.Draw(62) + 1;
        if (!starts.MayStart(static_cast<std::size_t>(row * kGridSize + col))) continue;
        random = WalkFromCell(level, random, row, col, starts);
    }
    run.random = random;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (ZoneOfCell(level, row, col).cell_count > kLargestLitZone) {
                level.sky.at(row, col) = SKY;
                level.lights.at(row, col) = 0;
            }
        }
    }
}

void MarkPassageNodes(Level& level) {
    const Grid& layout = level.layout;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code code = layout.at(row, col);
            if (IsFloorOrWalkway(code) && CountNeighbours(layout, row, col, DOOR) > 0) {
                level.nodes.at(row, col) = NODE;
            }
            // A walkway corner; the border is always wall, so its neighbours lie in the grid.
            if (code == WALKWAY && row > 0 && row < kGridSize - 1 && col > 0 &&
                col < kGridSize - 1 && CountNeighbours(layout, row, col, WALKWAY) == 2 &&
                layout.at(row - 1, col) != layout.at(row + 1, col) &&
                layout.at(row, col - 1) != layout.at(row, col + 1)) {
                level.nodes.at(row, col) = NODE;
            }
        }
    }
}

void MarkPassageNodes(RunState& run) { MarkPassageNodes(run.level); }

}  // namespace qlix
