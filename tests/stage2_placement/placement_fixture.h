#pragma once
// Hand-built levels for the placement phases.

#include <cstdint>
#include <memory>
#include <string_view>

#include "generator/grid/primitives.h"
#include "generator/grid/run_state.h"
#include "generator/stage2/zones_and_lights.h"
#include "tests/support/random_steps.h"

namespace qlix {

// A run whose layout is `picture` (WALL around it; 's' is an OPEN start cell marked START),
// with exit counts as the first stage computes them and zones numbered. Floor that touches no
// exit gets `closed_room_exits` instead of 0, so that a room drawn without doors still
// becomes a zone.
inline std::unique_ptr<RunState> RunFromPicture(std::string_view picture, std::uint32_t seed,
                                                int closed_room_exits = 2) {
    auto run = std::make_unique<RunState>();
    run->random.Seed(seed);
    Level& level = run->level;
    level.layout = GridFromPicture(picture, WALL);
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            if (level.layout.at(row, col) == START) {
                level.layout.at(row, col) = OPEN;
                level.features.at(row, col) = START;
                level.start_row = row;
                level.start_col = col;
            }
        }
    }
    for (int row = 0; row < kGridSize; ++row) {
        for (int col = 0; col < kGridSize; ++col) {
            const Code code = level.layout.at(row, col);
            if (code != OPEN && code != WALKWAY) continue;
            const int exits = CountExits(level.layout, row, col);
            level.exit_count.at(row, col) = AsCode(exits != 0 ? exits : closed_room_exits);
        }
    }
    RenumberZones(*run);
    return run;
}

}  // namespace qlix
