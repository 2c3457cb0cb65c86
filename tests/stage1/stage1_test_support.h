// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the first-stage tests.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "generator/grid/grid.h"
#include "generator/grid/random.h"
#include "generator/grid/run_state.h"
#include "tests/support/test_level.h"

namespace qlix {

using test::RunWithLayout;

// The state a random source seeded with `seed` has after `draws` draws.
inline std::uint32_t StateAfterDraws(std::uint32_t seed, int draws) {
    Random random(seed);
    for (int i = 0; i < draws; ++i) random.Next();
    return random.state();
}

// The first seed whose first draw(n) gives `value`.
inline std::uint32_t SeedWhoseFirstDrawIs(int n, int value) {
    for (std::uint32_t seed = 1;; ++seed) {
        Random random(seed);
        if (random.Draw(n) == value) return seed;
    }
}

// The rows and columns a picture covers (its non-blank lines, without their common indent).
inline void PictureSize(std::string_view picture, int& rows, int& cols) {
    rows = 0;
    int widest = 0;
    std::size_t indent = std::string_view::npos;
    std::size_t start = 0;
    while (start <= picture.size()) {
        std::size_t end = picture.find('\n', start);
        if (end == std::string_view::npos) end = picture.size();
        const std::string_view line = picture.substr(start, end - start);
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            ++rows;
            indent = std::min(indent, first);
            widest = std::max(widest, static_cast<int>(line.size()));
        }
        start = end + 1;
    }
    cols = rows == 0 ? 0 : widest - static_cast<int>(indent);
}

// The part of `grid` that `picture` covers, as a picture, for comparing with the picture.
inline std::string Cropped(const Grid& grid, std::string_view picture) {
    int rows = 0;
    int cols = 0;
    PictureSize(picture, rows, cols);
    return GridToPicture(grid, rows, cols);
}

// A picture in the form Cropped gives.
inline std::string Drawn(std::string_view picture) {
    return Cropped(GridFromPicture(picture, WALL), picture);
}

}  // namespace qlix
