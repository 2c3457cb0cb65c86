// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/stage2/opened_walls.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "generator/grid/primitives.h"

namespace qlix {
namespace {

constexpr int kWallOpeningIterations = 500;

// Bit c of element r is set when cell (r, c) of the layer holds `code`.
using RowBits = std::array<std::uint64_t, kGridSize>;

// The high bit of each byte of `word` that is zero, and no other bit.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

// Bit i set when byte i of `high_bits` (as ZeroBytes gives them) has its high bit set.
constexpr std::uint64_t ByteBits(std::uint64_t high_bits) {
    return ((high_bits >> 7) * 0x0102040810204080ULL) >> 56;
}

// Eight cells at a time: this runs for each wall opened, over the whole grid.
void CellsHolding(const Grid& layer, Code code_a, Code code_b, RowBits& a, RowBits& b) {
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
    const std::uint64_t pattern_a = kEveryByte * code_a;
    const std::uint64_t pattern_b = kEveryByte * code_b;
    for (std::size_t r = 0; r < kGridSize; ++r) {
        std::uint64_t bits_a = 0;
        std::uint64_t bits_b = 0;
        for (std::size_t c = 0; c < kGridSize; c += 8) {
            if constexpr (std::endian::native == std::endian::little) {
                std::uint64_t word = 0;
                std::memcpy(&word, &layer.cells[r * kGridSize + c], sizeof word);
                bits_a |= ByteBits(ZeroBytes(word ^ pattern_a)) << c;
                bits_b |= ByteBits(ZeroBytes(word ^ pattern_b)) << c;
            } else {
                for (std::size_t i = c; i < c + 8; ++i) {
                    const Code code = layer.cells[r * kGridSize + i];
                    bits_a |= std::uint64_t{code == code_a} << i;
                    bits_b |= std::uint64_t{code == code_b} << i;
                }
            }
        }
        a[r] = bits_a;
        b[r] = bits_b;
    }
}

// The cells of row `r` with a neighbour in `cells`.
std::uint64_t CellsBeside(const RowBits& cells, std::size_t r) {
    return cells[r - 1] | cells[r + 1] | cells[r] << 1 | cells[r] >> 1;
}

}  // namespace

void OpenWallBetween(Grid& layout, Grid& features, const Grid& zone_id, int a, int b) {
    if (a == b) return;
    const Code zone_a = AsCode(a);
    const Code zone_b = AsCode(b);
    // Only cells beside both zones can qualify: they are found a row at a time from the zones'
    // cell bits, then checked as before, in the same order. zone_id does not change here.
    RowBits cells_a;
    RowBits cells_b;
    CellsHolding(zone_id, zone_a, zone_b, cells_a, cells_b);
    constexpr std::uint64_t kInnerColumns = ~std::uint64_t{0} << 1 >> 2 << 1;
    for (int r = 1; r <= kGridSize - 2; ++r) {
        const auto row = static_cast<std::size_t>(r);
        for (std::uint64_t bits =
                 CellsBeside(cells_a, row) & CellsBeside(cells_b, row) & kInnerColumns;
             bits != 0; bits &= bits - 1) {
            const int c = std::countr_zero(bits);
            if (CountNeighbours(zone_id, r, c, zone_a) != 1 ||
                CountNeighbours(zone_id, r, c, zone_b) != 1) {
                continue;
            }
            if (layout.at(r, c) != DOOR) layout.at(r, c) = OPEN;
            // Low crates written earlier in this scan count for the cells after them.
            if (CountNeighbours(features, r, c, CRATE_LOW) +
                    CountNeighbours(features, r, c, CRATE_TALL) >
                1) {
                features.at(r, c) = CRATE_LOW;
            }
        }
    }
}

bool IsSharedWall(const Level& level, int row, int col, int& a, int& b) {
    if (row < 1 || row > kGridSize - 2 || col < 1 || col > kGridSize - 2) return false;
    if (level.layout.at(row, col) != WALL) return false;
    a = 0;
    b = 0;
    if (DoorSides(level.zone_id, row, col, a, b) != 2) return false;
    if (CountNeighbours(level.layout, row, col, PIT) > 0 ||
        CountNeighbours(level.layout, row, col, WALKWAY) > 0) {
        return false;
    }
    // Only a door recorded in the same order counts as joining the two zones already.
    const int door_count = std::clamp(level.door_count, 0, kTableSize - 1);
    for (int d = 1; d <= door_count; ++d) {
        const DoorRecord& door = level.doors[static_cast<std::size_t>(d)];
        if (door.zone_a == a && door.zone_b == b) return false;
    }
    return true;
}

void CountOpenedCellExits(const Grid& layout, Grid& exit_count) {
    FillExitCounts(layout, exit_count);
}

void OpenSharedWalls(RunState& run) {
    Level& level = run.level;
    for (int iteration = 0; iteration < kWallOpeningIterations; ++iteration) {
        const int col = run.random.Draw(62) + 1;
        const int row = run.random.Draw(62) + 1;
        int a = 0;
        int b = 0;
        if (IsSharedWall(level, row, col, a, b)) {
            OpenWallBetween(level.layout, level.features, level.zone_id, a, b);
        }
    }
    // zone_id keeps the old numbers: opened cells stay outside every zone until renumbering.
    CountOpenedCellExits(level.layout, level.exit_count);
}

}  // namespace qlix
