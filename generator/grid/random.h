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

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

}  // namespace qlix
