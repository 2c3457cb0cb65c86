// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one random source of a run: a 32-bit linear congruential state.

#include <cstdint>

namespace qlix {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }

    // 0..32767
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 32767u);
    }

    // 0..n-1; n must be positive.
    int Draw(int n) { return Next() % n; }

    // The state `steps` values later, as that many calls of Next leave it, in a few dozen
    // multiplications: stepping k times is state * a^k + c * (a^(k-1) + ... + 1), and both
    // parts are built by squaring.
    void Skip(std::uint64_t steps) {
        std::uint32_t multiplier = 214013u;
        std::uint32_t increment = 2531011u;
        std::uint32_t total_multiplier = 1u;
        std::uint32_t total_increment = 0u;
        for (; steps != 0; steps >>= 1) {
            if ((steps & 1u) != 0) {
                total_multiplier *= multiplier;
                total_increment = total_increment * multiplier + increment;
            }
            increment *= multiplier + 1u;
            multiplier *= multiplier;
        }
        state_ = state_ * total_multiplier + total_increment;
    }

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

}  // namespace qlix
