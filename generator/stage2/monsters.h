// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monsters placed per zone from the budgets.

#include <limits>

#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// The budget setting of a monster code, or nullptr for a code that is no monster kind.
std::int32_t* MonsterBudget(DoFileSettings& settings, char code);

// Up to fifty kind draws; the first kind with budget left has it counted down and is
// returned. 0 when every draw met an empty budget.
char PickMonsterKind(DoFileSettings& settings, Random& random);

// WALL cells a straight line from (row0, col0) to (row1, col1) enters; the first cell never
// counts, the last one does. Depends on the direction. The count stops at `enough`: callers
// that only compare it with a bound need not walk the rest of the line.
int CountWallsOnLine(const Grid& layout, int row0, int col0, int row1, int col1,
                     int enough = std::numeric_limits<int>::max());

// A large monster at (row, col) also needs the cells north, north-east and east of it free
// floor; when they are, they are marked OCCUPIED.
bool ClaimTwoByTwo(const Grid& layout, const Grid& features, Grid& occupants, int row, int col);

void PlaceMonsters(RunState& run);

}  // namespace qlix
