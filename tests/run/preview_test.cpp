// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/preview.h"

#include <gtest/gtest.h>

namespace qlix {
namespace {

// A name of one character or none gives way to "gen", the seed and ".map"; two characters are the
// shortest name taken. The largest seed has to print as unsigned, not as -1.
TEST(ChooseOutputName, SecondArgumentOfTwoOrMoreCharacters) {
    EXPECT_EQ(ChooseOutputName(std::nullopt, 1234u), "gen1234.map");
    EXPECT_EQ(ChooseOutputName("x", 10u), "gen10.map");
    EXPECT_EQ(ChooseOutputName("", 100u), "gen100.map");
    EXPECT_EQ(ChooseOutputName("ab", 1u), "ab");
    EXPECT_EQ(ChooseOutputName(std::nullopt, 4294967295u), "gen4294967295.map");
    const std::string long_name(40, 'n');
    EXPECT_EQ(ChooseOutputName(long_name, 1u), long_name);  // taken whole
}

// The first index of at() is the row, the second the column, and row 63 is drawn first. Cells not
// set here stay wall.
Level PreviewLevel() {
    Level level;
    level.layout.cells.fill(WALL);
    level.layout.at(63, 0) = PIT;    // top-left of the picture
    level.features.at(63, 0) = 'k';  // a feature on a pit cell
    level.layout.at(63, 1) = WALKWAY;
    level.layout.at(63, 2) = OPEN;  // nothing above it: byte 0
    level.layout.at(0, 0) = OPEN;
    level.sky.at(0, 0) = SKY;
    level.layout.at(0, 63) = DOOR;
    return level;
}

TEST(Preview, ConsoleAndFileDifferOnFeaturesOverPits) {
    const Level level = PreviewLevel();
    const std::string console = ConsolePreviewText(level);
    const std::string file = PreviewFilePicture(level);
    // Each line is 64 cells plus CR LF, 66 bytes, so row r, column c lies at (63 - r) * 66 + c.
    ASSERT_EQ(console.size(), 64u * 66u);
    ASSERT_EQ(file.size(), 64u * 66u);
    EXPECT_EQ(console[0], '.');  // the console shows the pit
    EXPECT_EQ(file[0], 'k');     // the file shows the feature
    EXPECT_EQ(console[1], '#');
    EXPECT_EQ(file[1], '#');
    EXPECT_EQ(console[2], '\0');
    EXPECT_EQ(static_cast<unsigned char>(console[3]), WALL);
    EXPECT_EQ(console.substr(64, 2), "\r\n");
    // Row 0 is the last line.
    const std::size_t last = 63u * 66u;
    // This cell is open and has sky: the sky's sign replaces the byte 0 of a bare open cell.
    EXPECT_EQ(console[last], '/');
    EXPECT_EQ(file[last], '/');
    EXPECT_EQ(file[last + 63], '^');
}

TEST(Preview, FileStartsWithNameAndSeed) {
    const std::string text = PreviewFileText(PreviewLevel(), "gen1.map", 4294967295u);
    EXPECT_EQ(text.rfind("gen1.map\r\nseed: 4294967295\r\n", 0), 0u);
    EXPECT_EQ(text.size(), 10u + 18u + 64u * 66u);
}

}  // namespace
}  // namespace qlix
