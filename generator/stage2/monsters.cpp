// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/monsters.h"

#include <array>

#include "generator/grid/primitives.h"
#include "generator/stage2/zones_and_lights.h"

namespace qlix {
namespace {

struct MonsterRow {
    char code;
    std::int32_t DoFileSettings::*budget;
};

// In the order of the kind draw.
constexpr std::array<MonsterRow, 11> kMonsterRows = {{
    {MONSTER_ALIEN_GRUNT, &DoFileSettings::monster_alien_grunt},
    {MONSTER_ALIEN_SLAVE, &DoFileSettings::monster_alien_slave},
    {MONSTER_BARNACLE, &DoFileSettings::monster_barnacle},
    {MONSTER_BARNEY, &DoFileSettings::monster_barney},
    {MONSTER_BULLCHICKEN, &DoFileSettings::monster_bullchicken},
    {MONSTER_HEADCRAB, &DoFileSettings::monster_headcrab},
    {MONSTER_HOUNDEYE, &DoFileSettings::monster_houndeye},
    {MONSTER_HUMAN_GRUNT, &DoFileSettings::monster_human_grunt},
    {MONSTER_HUMAN_ASSASSIN, &DoFileSettings::monster_human_assassin},
    {MONSTER_MINITURRET, &DoFileSettings::monster_miniturret},
    {MONSTER_ZOMBIE, &DoFileSettings::monster_zombie},
}};

constexpr int kKindTries = 50;
constexpr int kPlacementTries = 4000;
constexpr int kMostZoneLoad = 4;     // a zone with this load takes no more monsters
constexpr int kWallsFromStart = 4;   // more walls than this between a monster and the start
constexpr int kAssassinWalls = 8;    // an assassin needs at least this many
constexpr int kClosedZoneLoad = 10;  // a zone whose turret or barney was refused

// A negative budget never runs out, even when it is counted down from the lowest value.
void CountDown(std::int32_t& budget) {
    budget = static_cast<std::int32_t>(static_cast<std::uint32_t>(budget) - 1u);
}

bool IsFloorOrWalkway(Code code) { return code == OPEN || code == WALKWAY; }
bool IsCorridor(Code code) { return code == CORRIDOR_H || code == CORRIDOR_V || code == JUNCTION; }

// Crates, the level end and loose crates keep monsters off; low crates are judged apart.
bool BlocksMonsters(Code feature) {
    return feature == CRATE_TALL || feature == LEVEL_END || feature == LOOSE_CRATE ||
           feature == LOOSE_STACK || feature == CRATE_SMALL;
}

bool BarnacleCannotHang(const Level& level, int row, int col) {
    return level.sky.at(row, col) == SKY || level.lights.at(row, col) == LIGHT_POINT;
}

}  // namespace

std::int32_t* MonsterBudget(DoFileSettings& settings, char code) {
    for (const MonsterRow& row : kMonsterRows) {
        if (row.code == code) return &(settings.*row.budget);
    }
    return nullptr;
}

char PickMonsterKind(DoFileSettings& settings, Random& random) {
    for (int i = 0; i < kKindTries; ++i) {
        const MonsterRow& row = kMonsterRows[static_cast<std::size_t>(random.Draw(11))];
        std::int32_t& budget = settings.*row.budget;
        if (budget != 0) {
            CountDown(budget);
            return row.code;
        }
    }
    return 0;
}

int CountWallsOnLine(const Grid& layout, int row0, int col0, int row1, int col1, int enough) {
    // The position moves by a 64th of the line per step, so it is kept exactly as a count of
    // 64ths; dividing truncates toward zero, as taking the cell of a position does.
    const int row_step = row1 - row0;
    const int col_step = col1 - col0;
    int row = row0 * 64;
    int col = col0 * 64;
    int walls = 0;
    // The end is met after 64 steps at most; the bound only matters for ends outside the grid.
    for (int step = 0; step <= 64; ++step) {
        const int cell_row = row / 64;
        const int cell_col = col / 64;
        if (cell_row == row1 && cell_col == col1) break;
        row += row_step;
        col += col_step;
        const int next_row = row / 64;
        const int next_col = col / 64;
        if ((next_row != cell_row || next_col != cell_col) && InGrid(next_row, next_col) &&
            layout.at(next_row, next_col) == WALL) {
            if (++walls >= enough) return walls;
        }
    }
    return walls;
}

bool ClaimTwoByTwo(const Grid& layout, const Grid& features, Grid& occupants, int row, int col) {
    const int cells[3][2] = {{row + 1, col}, {row + 1, col + 1}, {row, col + 1}};
    for (const auto& cell : cells) {
        if (!InGrid(cell[0], cell[1])) return false;
        if (layout.at(cell[0], cell[1]) != OPEN || features.at(cell[0], cell[1]) != 0 ||
            occupants.at(cell[0], cell[1]) != 0) {
            return false;
        }
    }
    for (const auto& cell : cells) occupants.at(cell[0], cell[1]) = OCCUPIED;
    return true;
}

namespace {

// A zone without a kind takes the kind of its first monster, or none when the cell refuses it.
void PlaceFirstOfZone(RunState& run, ZoneRecord& zone, int row, int col, int& placed) {
    Level& level = run.level;
    const char kind = PickMonsterKind(run.settings, run.random);
    Code& occupant = level.occupants.at(row, col);
    occupant = static_cast<Code>(kind);
    bool refused = false;
    if (kind == MONSTER_ALIEN_GRUNT || kind == MONSTER_BULLCHICKEN) {
        refused = !ClaimTwoByTwo(level.layout, level.features, level.occupants, row, col);
    } else if (kind == MONSTER_BARNACLE) {
        refused = BarnacleCannotHang(level, row, col);
    } else if (kind == MONSTER_HUMAN_ASSASSIN) {
        refused = CountWallsOnLine(level.layout, row, col, level.start_row, level.start_col,
                                   kAssassinWalls) < kAssassinWalls;
    }
    // The budget taken by the pick is not given back on a refusal.
    if (refused) occupant = 0;
    zone.monster_kind = static_cast<char>(occupant);
    // A failed pick (kind 0) writes nothing yet still counts as a placement.
    if (!refused) {
        ++placed;
        ++zone.monster_load;
    }
}

// Another monster of the zone's kind. A refusal clears the zone's kind, so the next monster
// in the zone draws a new one.
void PlaceMoreOfZone(RunState& run, ZoneRecord& zone, int row, int col, int& placed) {
    Level& level = run.level;
    if (run.random.Draw(4) != 1) return;
    const char kind = zone.monster_kind;
    Code& occupant = level.occupants.at(row, col);
    occupant = static_cast<Code>(kind);
    std::int32_t* budget = MonsterBudget(run.settings, kind);
    bool refused = budget == nullptr || *budget == 0;
    int load = 1;
    if (!refused) {
        switch (kind) {
            case MONSTER_HUMAN_ASSASSIN:
                refused = CountWallsOnLine(level.layout, row, col, level.start_row, level.start_col,
                                           kAssassinWalls) < kAssassinWalls;
                load = 2;
                break;
            case MONSTER_BARNACLE:
                refused = BarnacleCannotHang(level, row, col);
                load = 0;
                break;
            case MONSTER_ALIEN_GRUNT:
            case MONSTER_BULLCHICKEN:
                refused = !ClaimTwoByTwo(level.layout, level.features, level.occupants, row, col);
                break;
            default:
                break;
        }
    }
    if (refused) {
        if (kind == MONSTER_MINITURRET || kind == MONSTER_BARNEY) {
            zone.monster_load += kClosedZoneLoad;
        }
        occupant = 0;
        zone.monster_kind = 0;
        return;
    }
    CountDown(*budget);
    ++placed;
    zone.monster_load += load;
}

}  // namespace

void PlaceMonsters(RunState& run) {
    Level& level = run.level;
    DoFileSettings& settings = run.settings;
    int placed = 0;
    // Whether a cell lies far enough from the start, worked out once per cell: the layout does
    // not change while monsters are placed. -1: not known yet.
    std::array<std::int8_t, kGridSize * kGridSize> far_from_start;
    far_from_start.fill(-1);
    for (int tries = 0; placed < settings.monsterlimit && tries < kPlacementTries; ++tries) {
        const int col = run.random.Draw(64);
        const int row = run.random.Draw(64);
        ZoneRecord& zone = ZoneOfCell(level, row, col);
        Code& occupant = level.occupants.at(row, col);
        const Code ground = level.layout.at(row, col);
        const Code feature = level.features.at(row, col);

        // Zombies stand in zones without ceiling lights.
        if (occupant == 0 && IsFloorOrWalkway(ground) && zone.lit == 0 && zone.monster_kind == 0 &&
            !BlocksMonsters(feature) && feature != CRATE_LOW && settings.monster_zombie != 0) {
            occupant = MONSTER_ZOMBIE;
            zone.monster_kind = MONSTER_ZOMBIE;
            ++placed;
            CountDown(settings.monster_zombie);
            continue;
        }

        // Headcrabs also crawl in corridors; a corridor cell that gets none is refused below.
        if (occupant == 0 && IsCorridor(ground) && settings.monster_headcrab != 0) {
            if (run.random.Draw(2) == 1) {
                occupant = MONSTER_HEADCRAB;
                ++placed;
                CountDown(settings.monster_headcrab);
                continue;
            }
        }

        if (occupant != 0 || !IsFloorOrWalkway(ground) || zone.monster_load >= kMostZoneLoad) {
            continue;
        }
        std::int8_t& far = far_from_start[static_cast<std::size_t>(row * kGridSize + col)];
        if (far < 0) {
            far = CountWallsOnLine(level.layout, level.start_row, level.start_col, row, col,
                                   kWallsFromStart + 1) > kWallsFromStart
                      ? 1
                      : 0;
        }
        if (far == 0) continue;
        if (BlocksMonsters(feature)) continue;
        // A monster on a low crate stands on its top.
        if (feature == CRATE_LOW && run.random.Draw(2) != 1) continue;

        if (zone.monster_kind == 0) {
            PlaceFirstOfZone(run, zone, row, col, placed);
        } else {
            PlaceMoreOfZone(run, zone, row, col, placed);
        }
    }
}

}  // namespace qlix
