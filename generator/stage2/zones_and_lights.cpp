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

// The walk from a cell that may start one, kept out of the loop of draws. Once a zone is lit
// none of its cells can start a walk again. The random source goes in and comes back by
// value, so that the loop can keep it in a register.
// `startable` counts the cells of `may_start` that are 1.
Random WalkFromCell(Level& level, Random random, int row, int col, const CellBytes& record_of_cell,
                    CellBytes& may_start, int& startable) {
    ZoneRecord& zone = ZoneOfCell(level, row, col);
    if (zone.lit != 0) return random;
    zone.lit = WalkLights(level.zone_id, level.layout, level.lights, random, row, col, -1, -1);
    if (zone.lit == 0) return random;
    const std::uint8_t record = record_of_cell[static_cast<std::size_t>(row * kGridSize + col)];
    startable = 0;
    for (std::size_t index = 0; index < may_start.size(); ++index) {
        may_start[index] &= static_cast<std::uint8_t>(record_of_cell[index] != record);
        startable += may_start[index];
    }
    return random;
}

}  // namespace

void LayLights(RunState& run) {
    Level& level = run.level;
    // Most of the draws land on walls or in zones already lit, where a walk would lay no
    // point and make no draw. `may_start` is 0 only on cells where no walk can start any
    // more: a cell stops being able to start one when its zone is lit or it gets a light, and
    // neither is ever undone here. It spares those cells the zone lookup and the call.
    CellBytes record_of_cell;
    CellBytes may_start;  // 0 or 1
    int startable = 0;
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const std::size_t index = static_cast<std::size_t>(row * kGridSize + col);
            const ZoneRecord& zone = ZoneOfCell(level, row, col);
            record_of_cell[index] = static_cast<std::uint8_t>(&zone - level.zones.data());
            may_start[index] = zone.lit == 0 && CanTakeLightPoint(level.zone_id, level.layout,
                                                                  level.lights, row, col, -1, -1)
                                   ? 1
                                   : 0;
            startable += may_start[index];
        }
    }
    Random random = run.random;
    for (int i = 0; i < kLightWalkIterations; ++i) {
        // Once no cell can start a walk, the draws that are left only move the random source
        // on, two values per try: it is moved there at once.
        if (startable == 0) {
            random.Skip(2 * static_cast<std::uint64_t>(kLightWalkIterations - i));
            break;
        }
        const int col = random.Draw(62) + 1;
        const int row = random.Draw(62) + 1;
        if (may_start[static_cast<std::size_t>(row * kGridSize + col)] == 0) continue;
        random = WalkFromCell(level, random, row, col, record_of_cell, may_start, startable);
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
