// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's one vocabulary: the grid's size and place in the map, a cell's address, and
// every code a layer or a zone record holds, each named once.
//
// Naming: a code stored in a cell or a record is written in capitals, as the level's own
// names (OPEN, CRATE_LOW, MONSTER_ZOMBIE); every other constant is kCamelCase.

#include <cstdint>

#include "preview_codes/preview_codes.h"

namespace qlix {

constexpr int kGridSize = 64;

// A cell's address; rows grow north, columns east.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
};

constexpr bool InGrid(int row, int col) {
    return row >= 0 && row < kGridSize && col >= 0 && col < kGridSize;
}

// Zone numbers and other small counters are stored in cells as signed bytes.
constexpr int AsSigned(Code code) { return static_cast<std::int8_t>(code); }
constexpr Code AsCode(int value) { return static_cast<Code>(static_cast<std::uint8_t>(value)); }

// The grid in the map: 64 units per cell, cell (0, 0) at the south-west corner, so the grid
// spans kGridOrigin..-kGridOrigin on x and y.
constexpr int kCellSize = 64;
constexpr int kGridOrigin = -2048;
constexpr int CellWestX(int col) { return col * kCellSize + kGridOrigin; }
constexpr int CellSouthY(int row) { return row * kCellSize + kGridOrigin; }
constexpr int CellCentreX(int col) { return CellWestX(col) + kCellSize / 2; }
constexpr int CellCentreY(int row) { return CellSouthY(row) + kCellSize / 2; }

// layout: OPEN, WALL, CORRIDOR_H, CORRIDOR_V, JUNCTION, DOOR, PIT and WALKWAY are the
// preview's own bytes (preview_codes/preview_codes.h)
constexpr Code TRIAL_CRATE = 'K';  // only inside the crate-room filling
// layout marks that exist only in the map writer's own copies of the layers
constexpr Code PIT_WALL = 'T';
constexpr Code SAND = 's';
constexpr Code TAKEN = 96;
constexpr Code DEATH_ZONE = 'D';

constexpr bool IsExitCode(Code code) {
    return code == DOOR || code == CORRIDOR_H || code == CORRIDOR_V || code == JUNCTION;
}

// reach during the first stage
constexpr Code HOMING = '.';
constexpr Code JOINING = '!';
constexpr Code BESIDE_DOOR = 'd';

// features: START, LEVEL_END, CRATE_TALL, CRATE_LOW, CRATE_SMALL, LOOSE_CRATE and
// LOOSE_STACK are the preview's own bytes too

// lights
constexpr Code LIGHT_POINT = 'L';
constexpr Code LIGHT_RUN_COLUMN = '[';  // between two points of one column
constexpr Code LIGHT_RUN_ROW = '_';     // between two points of one row

// sky (SKY, a preview byte) and nodes
constexpr Code NODE = 'n';

// occupants: weapons
constexpr char WEAPON_357 = 'A';
constexpr char WEAPON_9MMAR = 'M';
constexpr char WEAPON_9MMHANDGUN = 'P';
constexpr char WEAPON_CROSSBOW = 'C';
constexpr char WEAPON_EGON = 'E';
constexpr char WEAPON_GAUSS = 'U';
constexpr char WEAPON_HANDGRENADE = 'G';
constexpr char WEAPON_HORNETGUN = 'H';
constexpr char WEAPON_RPG = 'R';
constexpr char WEAPON_SATCHEL = 'L';
constexpr char WEAPON_SHOTGUN = 'S';
constexpr char WEAPON_SNARK = 'K';
constexpr char WEAPON_TRIPMINE = 'T';
// occupants: ammunition (also a zone's `ammo_code`)
constexpr char AMMO_357 = '1';
constexpr char AMMO_9MM = '2';  // the rifle clip or the handgun clip, chosen when written
constexpr char AMMO_CROSSBOW = '3';
constexpr char AMMO_GAUSS = '4';
constexpr char AMMO_RPG = '5';
constexpr char AMMO_BUCKSHOT = '6';
// occupants: monster kinds (also a zone's `monster_kind`)
constexpr char MONSTER_ALIEN_GRUNT = 'f';
constexpr char MONSTER_ALIEN_SLAVE = 's';
constexpr char MONSTER_BARNACLE = 'b';
constexpr char MONSTER_BARNEY = 'r';
constexpr char MONSTER_BULLCHICKEN = 'q';
constexpr char MONSTER_HEADCRAB = 'c';
constexpr char MONSTER_HOUNDEYE = 'h';
constexpr char MONSTER_HUMAN_GRUNT = 'g';
constexpr char MONSTER_HUMAN_ASSASSIN = 'a';
constexpr char MONSTER_MINITURRET = 'm';
constexpr char MONSTER_ZOMBIE = 'z';
// occupants: the extra cells under a large monster
constexpr Code OCCUPIED = 'x';

// `crate_room` of a zone filled with static crates
constexpr char CRATE_ROOM_MARK = 'B';

}  // namespace qlix
