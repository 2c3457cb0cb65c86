// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand-built levels for the placement phases.

#include <cstdint>
#include <memory>
#include <string_view>

#include "generator/stage2/zones_and_lights.h"
#include "tests/support/random_steps.h"
#include "tests/support/test_level.h"

namespace qlix {

// A run whose layout is `picture` (WALL around it; 's' is an OPEN start cell marked START),
// with exit counts as the first stage computes them and the zones numbered as the second
// stage renumbers them. Floor that touches no exit counts `closed_room_exits` exits, so that a
// room drawn without doors still becomes a zone.
inline std::unique_ptr<RunState> RunFromPicture(std::string_view picture, std::uint32_t seed,
                                                int closed_room_exits = 2) {
    std::unique_ptr<RunState> run = test::RunWithLayout(picture, seed);
    test::MarkStartFromPicture(run->level);
    test::CountExitsAsFirstStage(run->level, closed_room_exits);
    RenumberZones(*run);
    return run;
}

}  // namespace qlix
