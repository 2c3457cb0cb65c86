// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/grid/random.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

// Holds the random generator to its exact number sequence, since the same seed must give the same
// values. One step multiplies the 32-bit state, adds a constant and returns bits 16 to 30. Skip
// must land on the same state as that many single steps.
TEST(Random, SeedOneGivesFortyOneFirst) {
    Random random(1);
    EXPECT_EQ(random.Next(), 41);
    Random again(1);
    EXPECT_EQ(again.Draw(64), 41);
}

TEST(Random, StateWrapsModulo2To32AndKeepsFifteenBits) {
    Random random(0xFFFFFFFFu);
    // Unsigned arithmetic wraps: the seed acts as -1, so the state is 2531011 - 214013 = 2316998
    // and the value 35.
    const std::uint32_t expected_state = 0xFFFFFFFFu * 214013u + 2531011u;
    const int value = random.Next();
    EXPECT_EQ(random.state(), expected_state);
    EXPECT_EQ(value, static_cast<int>((expected_state >> 16) & 32767u));
    for (int i = 0; i < 1000; ++i) {
        const int next = random.Next();
        ASSERT_GE(next, 0);
        ASSERT_LE(next, 32767);
    }
}

TEST(Random, KnownSequenceForSeedOne) {
    // The first values of the classic 214013 / 2531011 generator seeded with 1.
    Random random(1);
    // Seed 1 gives state 2745024, and 2745024 >> 16 is 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(Random, SkipLeavesTheStateThatManyValuesLater) {
    for (const std::uint32_t seed : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
        for (const std::uint64_t steps : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull, 99999ull}) {
            Random stepped(seed);
            for (std::uint64_t i = 0; i < steps; ++i) stepped.Next();
            Random skipped(seed);
            skipped.Skip(steps);
            EXPECT_EQ(skipped.state(), stepped.state()) << "seed " << seed << ", " << steps;
        }
    }
    // The state has period 2^32: a full turn comes back to where it started.
    Random turned(77);
    // The count is 64 bits wide because 2^32 does not fit in 32.
    turned.Skip(std::uint64_t{1} << 32);
    EXPECT_EQ(turned.state(), 77u);
}

}  // namespace
}  // namespace qlix
