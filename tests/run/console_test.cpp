// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

TEST(Cp437Glyph, DrawsBytesAsTheConsoleDoes) {
    EXPECT_EQ(Cp437Glyph(219), "█");
    // Byte 0 is an open cell in the preview, so it has to become a blank that keeps its column,
    // not an empty string.
    EXPECT_EQ(Cp437Glyph(0), " ");
    EXPECT_EQ(Cp437Glyph('s'), "s");
    EXPECT_EQ(Cp437Glyph('#'), "#");
    EXPECT_EQ(Cp437Glyph(176), "░");
    EXPECT_EQ(Cp437Glyph(1), "☺");
    EXPECT_EQ(Cp437Glyph(255), "\xC2\xA0");  // no-break space
}

}  // namespace
}  // namespace qlix
