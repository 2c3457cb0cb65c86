// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments Quellix gives each compile tool for the machine's processors.
#include "frontend/core/processors.h"

#include <gtest/gtest.h>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

struct ThreadCase {
    const char* name;
    Platform platform;
    int processors;
    ToolArguments expected;  // CSG, BSP, VIS, RAD
};

const QStringList kHigh = {"-high"};

QStringList Threads(int count, bool high) {
    QStringList words = {"-threads", QString::number(count)};
    if (high) words << "-high";
    return words;
}

ToolArguments Linux(int threads) {
    return {{Threads(threads, true), kHigh, Threads(threads, true), Threads(threads, true)}};
}

ToolArguments Windows(int threads) {
    return {{Threads(threads, false), {}, Threads(threads, false), Threads(threads, false)}};
}

class ToolThreads : public ::testing::TestWithParam<ThreadCase> {};

// Linux tools run on one thread unless told and at nice 19 unless given -high; the Windows
// tools count the processors themselves but use one thread above 32. BSP never reads the
// count.
TEST_P(ToolThreads, GiveEachToolWhatItLacks) {
    const ThreadCase& c = GetParam();
    EXPECT_EQ(ToolThreadArguments(c.platform, c.processors), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, ToolThreads,
    ::testing::Values(ThreadCase{"Linux one processor", Platform::Posix, 1, Linux(1)},
                      ThreadCase{"Linux 15", Platform::Posix, 15, Linux(15)},
                      ThreadCase{"Linux 48", Platform::Posix, 48, Linux(48)},
                      ThreadCase{"Linux 64", Platform::Posix, 64, Linux(64)},
                      ThreadCase{"Linux 128 capped at 64", Platform::Posix, 128, Linux(64)},
                      ThreadCase{"Linux none reported", Platform::Posix, 0, Linux(1)},
                      ThreadCase{"Windows 1", Platform::Windows, 1, {}},
                      ThreadCase{"Windows 15", Platform::Windows, 15, {}},
                      ThreadCase{"Windows 32", Platform::Windows, 32, {}},
                      ThreadCase{"Windows 33", Platform::Windows, 33, Windows(33)},
                      ThreadCase{"Windows 48", Platform::Windows, 48, Windows(48)},
                      ThreadCase{"Windows 100 capped at 64", Platform::Windows, 100, Windows(64)}),
    test::NameByField{});

// Root's tools would take nice -20 from -high, above the desktop: they stay at the tools' own
// nice 19 instead.
TEST(ToolThreads, NoHighWhereTheToolsWouldRiseAboveTheDesktop) {
    EXPECT_EQ(ToolThreadArguments(Platform::Posix, 15, true),
              (ToolArguments{{Threads(15, false), {}, Threads(15, false), Threads(15, false)}}));
    EXPECT_EQ(ToolThreadArguments(Platform::Windows, 48, true), Windows(48));
}

TEST(ToolThreads, SystemCountIsAtLeastOne) { EXPECT_GE(SystemProcessorCount(), 1); }

}  // namespace
}  // namespace qlix
