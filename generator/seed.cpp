// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/seed.h"

#include <ctime>

namespace qlix {

// Derives a run's seed from text by wrapping decimal accumulation, with the clock value standing
// in for a result of 0.
std::uint32_t SeedFromText(std::string_view text) {
    std::uint32_t seed = 0;
    for (char ch : text) {
        const int code = static_cast<signed char>(ch);
        // Unsigned arithmetic keeps the wrap well defined: "-5" gives -3, then -30 + 5 = -25, held
        // as 4294967271.
        seed = seed * 10u + static_cast<std::uint32_t>(code - 48);
    }
    return seed;
}

std::uint32_t ChooseSeed(std::optional<std::string_view> first_argument,
                         std::uint32_t clock_seconds) {
    const std::uint32_t seed = first_argument ? SeedFromText(*first_argument) : 0u;
    return seed != 0 ? seed : clock_seconds;
}

std::uint32_t ClockSeconds() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

}  // namespace qlix
