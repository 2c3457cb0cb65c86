// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zone renumbering, ceiling lights, sky and passage nodes.

#include "generator/grid/random.h"
#include "generator/grid/run_state.h"

namespace qlix {

// The largest zone that keeps its ceiling lights; bigger zones get open sky.
constexpr int kLargestLitZone = 110;

// The record of the zone that holds (row, col). Cells outside every zone, and any number the
// table cannot hold, use record 0.
ZoneRecord& ZoneOfCell(Level& level, int row, int col);

// Numbers the rooms afresh from `exit_count`, rebuilds the zone table and flags the start zone.
void RenumberZones(RunState& run);

// Lays a light point at (row, col) and walks on in steps of four cells, joining each new point
// to the one it came from with a run. (from_row, from_col) is (-1, -1) for a zone's first
// point. Returns 1 when (row, col) got a light point, else 0 (and no draw was made).
int WalkLights(const Grid& zone_id, const Grid& layout, Grid& lights, Random& random, int row,
               int col, int from_row, int from_col);

// Marks the cells strictly between two light points of one column ('[') or one row ('_').
void DrawLightRun(Grid& lights, int row0, int col0, int row1, int col1);

// Light walks over every zone, then open sky over the largest zones.
void LayLights(RunState& run);

// Navigation nodes beside doors and at walkway corners.
void MarkPassageNodes(Level& level);
void MarkPassageNodes(RunState& run);

}  // namespace qlix
