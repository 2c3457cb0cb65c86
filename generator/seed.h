// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlix {

// Each character, taken as a signed byte, adds its code minus 48 to ten times the seed so
// far, modulo 2^32. No character is rejected.
std::uint32_t SeedFromText(std::string_view text);

// The seed of a run: from the first argument, or from the clock (seconds since 1970, cut to
// 32 bits) when there is none or it computes to 0.
std::uint32_t ChooseSeed(std::optional<std::string_view> first_argument,
                         std::uint32_t clock_seconds);

std::uint32_t ClockSeconds();

}  // namespace qlix
