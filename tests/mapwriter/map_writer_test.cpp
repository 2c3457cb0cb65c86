// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/map_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Inline fragments are written with plain line ends; the writer ends every line CR LF.
std::string CrLf(std::string_view text) {
    std::string result;
    for (char ch : text) {
        if (ch == '\n') result += '\r';
        result += ch;
    }
    return result;
}

// The longest int64 text, -9223372036854775808, has 20 characters, so 24 bytes always suffice.
// to_chars writes no terminating zero, so the string is built from the start of the buffer and the
// end pointer it returns.
std::string ToCharsText(std::int64_t value) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

TEST(AppendInteger, SameTextAsToCharsAroundEveryDigitCount) {
    // The range runs through one to five digits with both signs and through zero. Each string
    // starts with "x", so a version that overwrote the text instead of appending to it would fail
    // too. ASSERT stops at the first wrong value rather than reporting up to 40001 of them.
    for (std::int64_t value = -20000; value <= 20000; ++value) {
        std::string out = "x";
        AppendInteger(out, value);
        std::string expected = "x";
        expected += ToCharsText(value);  // not "x" + ...: GCC 12 warns falsely on that at -O3
        ASSERT_EQ(out, expected);
    }
    // 99999 and 100000 stand on either side of the step from five to six digits. The smallest
    // int64 has no positive counterpart, so a conversion that simply negated its argument would
    // overflow on it.
    const std::int64_t far_values[] = {99999,
                                       100000,
                                       -1234567,
                                       std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max(),
                                       std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t value : far_values) {
        std::string out;
        AppendInteger(out, value);
        EXPECT_EQ(out, ToCharsText(value));
    }
}

// The brush text is put together in a fixed buffer: every number at its longest still fits.
TEST(WriteBrush, NumbersAtTheirLongestFitTheLine) {
    FaceSet faces{};
    ResetFaces(faces);
    for (BrushFace& face : faces.faces) {
        // The lowest int32 is the longest one in text, 11 characters with its sign.
        const std::int32_t low = std::numeric_limits<std::int32_t>::min();
        face.u_axis = {low, low, low};
        face.v_axis = {low, low, low};
        face.u_offset = low;
        face.v_offset = low;
        face.rotation = low;
        // Six significant digits, a minus sign and a three-digit exponent make the longest scale
        // text: -1.234567e-300 is rounded to -1.23457e-300, 13 characters.
        face.scale_x = -1.234567e-300;
        face.scale_y = -1.234567e+300;
        SetTexture(face, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // cut to 23 characters
    }
    const std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::string out;
    // The box has no volume. It only has to bring every corner coordinate to its full 11
    // characters.
    WriteBrush(out, Box{low, low, low, low, low, low}, faces);
    const std::string line =
        "( -2147483648 -2147483648 -2147483648 ) ( -2147483648 -2147483648 -2147483648 ) "
        "( -2147483648 -2147483648 -2147483648 ) ABCDEFGHIJKLMNOPQRSTUVW "
        "[ -2147483648 -2147483648 -2147483648 -2147483648 ] "
        "[ -2147483648 -2147483648 -2147483648 -2147483648 ] -2147483648 -1.23457e-300 "
        "-1.23457e+300\r\n";
    std::string expected = "{\r\n";
    // With all coordinates equal and all faces filled alike, the six face lines are the same text,
    // so one line repeated is the whole brush body.
    for (int face = 0; face < 6; ++face) expected += line;
    expected += "}\r\n";
    EXPECT_EQ(out, expected);
}

TEST(WriteBoxBrush, WallCellComesOutByteForByte) {
    std::string out;
    // Box takes its values as x1, x2, y1, y2, z1, z2. The face lines follow in the order top,
    // bottom, west, east, north, south: the first has z 192 in all three points, the third x
    // -2048, the fifth y -1984. Readers of the face lines elsewhere in these tests index them in
    // this order.
    WriteBoxBrush(out, Box{-2048, -1984, -2048, -1984, 0, 192}, "C2A1_W1");
    EXPECT_EQ(out, CrLf(R"({
( -2048 -1984 192 ) ( -1984 -1984 192 ) ( -1984 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -2048 -2048 0 ) ( -1984 -2048 0 ) ( -1984 -1984 0 ) C2A1_W1 [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1
( -2048 -1984 192 ) ( -2048 -2048 192 ) ( -2048 -2048 0 ) C2A1_W1 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -1984 0 ) ( -1984 -2048 0 ) ( -1984 -2048 192 ) C2A1_W1 [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -1984 192 ) ( -2048 -1984 192 ) ( -2048 -1984 0 ) C2A1_W1 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
( -1984 -2048 0 ) ( -2048 -2048 0 ) ( -2048 -2048 192 ) C2A1_W1 [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1
}
)"));
}

TEST(WriteBrush, EveryFieldOfAFaceReachesItsLine) {
    FaceSet faces{};
    ResetFaces(faces);
    SetAllTextures(faces, "A");
    // Only the east face is changed, and its values differ from its defaults, so a field that was
    // dropped or taken from another face would show. Each offset is printed as the fourth number
    // of its axis bracket.
    faces[Face::kEast].u_axis = {0, 0, -1};
    faces[Face::kEast].u_offset = -24;
    faces[Face::kEast].v_axis = {0, -1, 0};
    faces[Face::kEast].v_offset = 7;
    faces[Face::kEast].rotation = 90;
    SetTexture(faces[Face::kEast], "{DUCT_VNT");
    std::string out;
    // Six different coordinates make a swapped one visible. The east face lies at x2, so its three
    // points all begin with 2, while y takes 4 and 3 and z takes 5 and 6.
    WriteBrush(out, Box{1, 2, 3, 4, 5, 6}, faces);
    EXPECT_NE(
        out.find("( 2 4 5 ) ( 2 3 5 ) ( 2 3 6 ) {DUCT_VNT [ 0 0 -1 -24 ] [ 0 -1 0 7 ] 90 1 1\r\n"),
        std::string::npos)
        << out;
}

struct ScaleCase {
    double scale_x;
    double scale_y;
    const char* line_end;
};

// GoogleTest finds this through the namespace of ScaleCase and prints the expected text in place
// of the raw bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.line_end; }

class ScaleFormat : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFormat, ScalesAreWrittenInShortestGeneralForm) {
    FaceSet faces{};
    ResetFaces(faces);
    SetAllTextures(faces, "X");
    for (BrushFace& face : faces.faces) {
        face.scale_x = GetParam().scale_x;
        face.scale_y = GetParam().scale_y;
    }
    std::string out;
    WriteBrush(out, Box{0, 64, 0, 64, 0, 8}, faces);
    // The leading "] 0 " ties the match to the end of the second axis and the zero rotation, and
    // the line end closes it, so both scales must match in full and not just in their last digits.
    const std::string expected_end = std::string("] 0 ") + GetParam().line_end + "\r\n";
    std::size_t lines = 0;
    // Counts the matches, going on one character after the start of the last one. Each of the six
    // face lines must end this way, so a scale written on some faces only gives a smaller count.
    for (std::size_t at = out.find(expected_end); at != std::string::npos;
         at = out.find(expected_end, at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 6u) << out;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleFormat,
                         ::testing::Values(ScaleCase{1.0, 1.0, "1 1"},
                                           ScaleCase{0.75, 0.75, "0.75 0.75"},
                                           ScaleCase{2.0, -2.0, "2 -2"},
                                           ScaleCase{0.5, 1234567.0, "0.5 1.23457e+06"}),
                         test::NameByValue());

TEST(AppendScale, SameTextAsPrintfsShortGeneralForm) {
    // The general form turns to an exponent below 1e-4 and from 1e6 on, and the list holds both
    // sides of each step: 1e-4 gives 0.0001 but 1e-5 gives 1e-05, 100000 stays plain but 1000000
    // gives 1e+06. 123456.5 lies halfway between two six-digit values, and -0.0 must keep its
    // sign.
    for (double scale : {1.0, 0.75, 2.0, -2.0, 0.1, 1.0 / 3.0, 100000.0, 1000000.0, 1e-5, 1e-4,
                         123456.5, -0.0, 65536.0, 2.5e-7}) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.6g", scale);
        std::string text;
        AppendScale(text, scale);
        EXPECT_EQ(text, expected) << scale;
    }
}

TEST(WorldspawnHeader, SevenKeysInOrderWithTheWadVerbatim) {
    std::string out;
    // The raw string passes backslashes and inner quotes as they are, and they must come out
    // without escapes. The expected text ends after the wad line with no closing brace: the header
    // leaves the entity open.
    WriteWorldspawnHeader(out, 123, R"(\half-life\valve\halflife.wad;C:\x "y".wad)");
    EXPECT_EQ(out, CrLf(R"({
"classname" "worldspawn"
"MaxRange" "4096"
"mapversion" "220"
"message" "Generated by Quellix 1.0"
"skyname" "desert"
"chaptertitle" "Seed: 123"
"wad" "\half-life\valve\halflife.wad;C:\x "y".wad"
)"));
}

TEST(WorldspawnHeader, SeedsAboveTheSignedRangeArePrintedUnsigned) {
    std::string out;
    // This is the largest 32-bit value. Passed through a signed 32-bit integer it would be printed
    // as -1.
    WriteWorldspawnHeader(out, 4294967295u, "");
    EXPECT_NE(out.find("\"chaptertitle\" \"Seed: 4294967295\"\r\n"), std::string::npos);
    EXPECT_NE(out.find("\"wad\" \"\"\r\n"), std::string::npos);  // empty second line
}

TEST(WriteKeyValue, NumbersAreSignedDecimal) {
    std::string out;
    WriteKeyValue(out, "angle", std::int64_t{-90});
    WriteKeyValue(out, "health", std::int64_t{0});
    EXPECT_EQ(out, "\"angle\" \"-90\"\r\n\"health\" \"0\"\r\n");
}

TEST(ResetFaces, KeepsTextureNamesAndRestoresTheDefaults) {
    FaceSet faces{};
    SetAllTextures(faces, "C2A1_W1");
    SetTexture(faces[Face::kTop], "LITEPANEL1");
    faces[Face::kWest].scale_x = 2.0;
    faces[Face::kWest].v_offset = 1;
    faces[Face::kNorth].rotation = 90;
    // The textures are set before the reset here, the other way round from the tests above. Either
    // order must work, because a reset leaves the names alone and touches only axes, offsets,
    // rotation and scales.
    ResetFaces(faces);
    EXPECT_STREQ(faces[Face::kTop].texture, "LITEPANEL1");
    EXPECT_STREQ(faces[Face::kBottom].texture, "C2A1_W1");
    EXPECT_EQ(faces[Face::kWest].scale_x, 1.0);
    EXPECT_EQ(faces[Face::kWest].v_offset, 0);
    EXPECT_EQ(faces[Face::kNorth].rotation, 0);
    EXPECT_EQ(faces[Face::kWest].u_axis, (std::array<std::int32_t, 3>{0, 1, 0}));
    EXPECT_EQ(faces[Face::kSouth].v_axis, (std::array<std::int32_t, 3>{0, 0, -1}));
    EXPECT_EQ(faces[Face::kTop].v_axis, (std::array<std::int32_t, 3>{0, -1, 0}));
}

TEST(SetTexture, NamesLongerThanTheFieldAreCutToFit) {
    BrushFace face;
    SetTexture(face, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 23 letters remain and X, Y and Z are lost. The cut name must still end in a zero byte, since
    // the comparison reads it as a C string.
    EXPECT_STREQ(face.texture, "ABCDEFGHIJKLMNOPQRSTUVW");
}

}  // namespace
}  // namespace qlix
