// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output name and the character previews of the finished grid.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generator/grid/grid.h"

namespace qlix {

constexpr char kPreviewFileName[] = "map_prev.txt";

// The second argument when it has at least two characters (used whole, whatever its length),
// else "gen" + seed + ".map".
std::string ChooseOutputName(std::optional<std::string_view> second_argument, std::uint32_t seed);

// 64 lines of 64 bytes, row 63 first, each ending CR LF: pits and walkways first, then
// features, sky and layout.
std::string ConsolePreviewText(const Level& level);

// The lines of map_prev.txt without their line ends: the name, "seed: N" and 64 picture
// lines, in which features come before pits and walkways.
std::string PreviewFilePicture(const Level& level);
std::string PreviewFileText(const Level& level, std::string_view output_name, std::uint32_t seed);

}  // namespace qlix
