// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the entity tests: an independent copy of the random source, to work out the
// draws a case expects, and expected .map text written as readable raw strings.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "generator/entities/entity_pass.h"
#include "generator/grid/run_state.h"

namespace qlix::test {

// state = state * 214013 + 2531011, value (state >> 16) & 32767, draw(n) = value % n.
struct ExpectedDraws {
    std::uint32_t state;
    int Draw(int n) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 32767u) % n;
    }
};

// The first seed from `first` on whose draws `accept` says yes; `accept` gets a fresh copy
// of the draws for each seed. Lets a case pick a seed that takes a given branch without
// hard-coding the seed.
template <typename Accept>
std::uint32_t FindSeed(Accept accept, std::uint32_t first = 1) {
    for (std::uint32_t seed = first; seed < first + 100000; ++seed) {
        ExpectedDraws draws{seed};
        if (accept(draws)) return seed;
    }
    return 0;
}

// Lines of a raw string with CR LF ends; the raw string's first line break is dropped so
// the text can start on the line after R"(.
inline std::string Crlf(std::string_view text) {
    if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

// Replaces each '@' in turn with the next number.
inline std::string Fill(std::string_view text, std::initializer_list<long long> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (char ch : text) {
        if (ch == '@' && next != numbers.end()) {
            out += std::to_string(*next++);
        } else {
            out += ch;
        }
    }
    return out;
}

// A run and the entity pass over it, as the map writer sets them up after the layout.
struct EntityRun : RunState {
    EntityPass pass{level, settings, random};
};

inline void SeedRun(RunState& run, std::uint32_t seed) {
    run.seed = seed;
    run.random.Seed(seed);
}

}  // namespace qlix::test
