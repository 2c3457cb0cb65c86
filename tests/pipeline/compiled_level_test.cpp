// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a complete compiled level from one a tool left unfinished, by its header alone.
#include "frontend/pipeline/compiled_level.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

// Builds level headers in memory, changes at most one lump entry per table row, and compares the
// verdict of the level check with the expected one. Rows start from lumps that fill the file
// exactly, so one change of version, lump or file size accounts for a bad verdict. No lump data is
// written: the check gets the header bytes and a stated file size. A separate test covers input
// shorter than the header.
struct LumpSpan {
    qint32 offset;
    qint32 length;
};

// Stores the value low byte first, going through unsigned so that negative values shift cleanly:
// -1 becomes four 0xFF bytes. The array must already reach at + 4.
void PutInt32(QByteArray& bytes, qsizetype at, qint32 value) {
    const auto bits = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// A header whose lumps lie one after the other behind it, each 16 bytes long.
std::array<LumpSpan, kBspLumpCount> WholeLumps() {
    std::array<LumpSpan, kBspLumpCount> lumps{};
    for (int i = 0; i < kBspLumpCount; ++i) {
        // Each lump ends where the next begins: lump 2 covers bytes 32 to 47 after the header.
        lumps[static_cast<std::size_t>(i)] = {static_cast<qint32>(kBspHeaderBytes + 16 * i), 16};
    }
    return lumps;
}

QByteArray Header(qint32 version, const std::array<LumpSpan, kBspLumpCount>& lumps) {
    QByteArray bytes(kBspHeaderBytes, '\0');
    PutInt32(bytes, 0, version);
    for (int i = 0; i < kBspLumpCount; ++i) {
        // The version takes bytes 0 to 3, then each lump has an 8-byte entry, offset before
        // length. Lump 3 has its offset at byte 28 and its length at byte 32.
        PutInt32(bytes, 4 + i * 8, lumps[static_cast<std::size_t>(i)].offset);
        PutInt32(bytes, 8 + i * 8, lumps[static_cast<std::size_t>(i)].length);
    }
    return bytes;
}

// Exactly the end of the last lump, so a size one byte smaller already cuts into it.
constexpr qint64 kWholeSize = kBspHeaderBytes + 16 * kBspLumpCount;

struct LevelCase {
    const char* name;
    qint32 version;
    int changed_lump;  // -1: none
    LumpSpan changed_to;
    qint64 file_size;
    // The first flag expects visibility data, the second light data. Left as {}, both are
    // expected: an empty lighting lump then gives NoLighting, but with {true, false} the same
    // header is Complete.
    LevelExpectations expected;
    LevelVerdict verdict;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class CompiledLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(CompiledLevel, IsJudgedByItsVersionLumpsAndTheDataOfTheToolsThatRan) {
    const LevelCase& c = GetParam();
    std::array<LumpSpan, kBspLumpCount> lumps = WholeLumps();
    if (c.changed_lump >= 0) lumps[static_cast<std::size_t>(c.changed_lump)] = c.changed_to;
    EXPECT_EQ(CheckCompiledLevel(Header(c.version, lumps), c.file_size, c.expected), c.verdict);
}

// OffsetPastTheEnd has length 0, so it shows that an offset beyond the file is refused even when
// the lump holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Levels, CompiledLevel,
    testing::Values(
        LevelCase{"Complete", 30, -1, {}, kWholeSize, {}, LevelVerdict::Complete},
        LevelCase{"QuakeVersion", 29, -1, {}, kWholeSize, {}, LevelVerdict::WrongVersion},
        LevelCase{
            "CutInsideTheLastLump", 30, -1, {}, kWholeSize - 1, {}, LevelVerdict::LumpOutside},
        LevelCase{"NegativeLength", 30, 3, {200, -1}, kWholeSize, {}, LevelVerdict::LumpOutside},
        LevelCase{"OffsetPastTheEnd",
                  30,
                  3,
                  {static_cast<qint32>(kWholeSize + 1), 0},
                  kWholeSize,
                  {},
                  LevelVerdict::LumpOutside},
        // A length that would wrap an addition around.
        LevelCase{
            "HugeLength", 30, 3, {200, 0x7FFFFFFF}, kWholeSize, {}, LevelVerdict::LumpOutside},
        LevelCase{"UnlitAfterRad",
                  30,
                  kBspLightingLump,
                  {200, 0},
                  kWholeSize,
                  {},
                  LevelVerdict::NoLighting},
        LevelCase{"UnlitWithoutRad",
                  30,
                  kBspLightingLump,
                  {200, 0},
                  kWholeSize,
                  {true, false},
                  LevelVerdict::Complete},
        LevelCase{"NoVisibilityAfterVis",
                  30,
                  kBspVisibilityLump,
                  {200, 0},
                  kWholeSize,
                  {},
                  LevelVerdict::NoVisibility},
        LevelCase{"NoVisibilityWithoutVis",
                  30,
                  kBspVisibilityLump,
                  {200, 0},
                  kWholeSize,
                  {false, true},
                  LevelVerdict::Complete}),
    test::NameByField());

TEST(CompiledLevel, AFileShorterThanTheHeaderIsNoLevel) {
    const QByteArray whole = Header(30, WholeLumps());
    EXPECT_EQ(CheckCompiledLevel(QByteArray(), 0), LevelVerdict::TooShort);
    // Header bytes and file size shrink together, one byte below the minimum, to pin the exact
    // limit; the empty array above is the other extreme.
    EXPECT_EQ(CheckCompiledLevel(whole.left(kBspHeaderBytes - 1), kBspHeaderBytes - 1),
              LevelVerdict::TooShort);
    EXPECT_EQ(LevelVerdictText(LevelVerdict::NoLighting),
              QStringLiteral("it holds no light data (RAD did not finish)"));
}

}  // namespace
}  // namespace qlix
