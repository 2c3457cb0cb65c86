// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 64 x 64 cell layers of one level and the zone and door tables.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/grid/cell_codes.h"

namespace qlix {

// One byte per cell, row by row: cell (r, c) is element r * 64 + c.
// Rows grow north, columns east.
struct Grid {
    std::array<Code, kGridSize * kGridSize> cells{};

    Code& at(int row, int col) { return cells[static_cast<std::size_t>(row * kGridSize + col)]; }
    Code at(int row, int col) const {
        return cells[static_cast<std::size_t>(row * kGridSize + col)];
    }
    void Clear() { cells.fill(0); }
    bool operator==(const Grid&) const = default;
};

constexpr int kTableSize = 100;  // zone and door numbers 1..99; record 0 is never a real one
constexpr int kHighestNumber = kTableSize - 1;

struct ZoneRecord {
    int item_count = 0;
    int lit = 0;
    int start_zone = 0;
    int monster_load = 0;
    int cell_count = 0;
    char ammo_code = 0;
    char crate_room = 0;
    char monster_kind = 0;
};

struct DoorRecord {
    int zone_a = 0;
    int zone_b = 0;
};

// All layers, tables and run values that the phases of one run share.
struct Level {
    Grid layout;
    Grid exit_count;
    Grid features;
    Grid reach;
    Grid zone_id;
    Grid lights;
    Grid occupants;
    Grid sky;
    Grid nodes;
    std::array<ZoneRecord, kTableSize> zones{};
    std::array<DoorRecord, kTableSize> doors{};
    int start_row = 0;
    int start_col = 0;
    int zone_count = 0;
    int door_count = 0;
};

// Picture form for tests and debugging: one line per row, the northernmost row first.
// A picture of n lines fills rows n-1 down to 0 from column 0; the rest of the grid is
// `fill`. Blank lines at either end and indentation common to all lines are ignored.
// In layout pictures '#' is WALL, '.' is OPEN and '=' is WALKWAY (so it does not clash
// with WALL); every other character is its own code.
Grid GridFromPicture(std::string_view picture, Code fill = OPEN);
std::string GridToPicture(const Grid& grid, int rows = kGridSize, int cols = kGridSize);
// Raw form for the other layers: every character is its own code, ' ' is 0.
Grid GridFromRawPicture(std::string_view picture);
std::string GridToRawPicture(const Grid& grid, int rows = kGridSize, int cols = kGridSize);

}  // namespace qlix
