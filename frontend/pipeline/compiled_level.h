// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a compiled level (.bsp) is one the game can load and one the whole compile made:
// the game's format, every lump inside the file, and the visibility and light data present
// when the tools that write them ran. Pure functions over the file's first bytes and size.

#include <QByteArray>
#include <QString>

namespace qlix {

// The version of the game's level format.
inline constexpr qint32 kBspVersion = 30;
inline constexpr int kBspLumpCount = 15;
inline constexpr int kBspVisibilityLump = 4;
inline constexpr int kBspLightingLump = 8;
// The version and the offset and length of each lump.
inline constexpr qint64 kBspHeaderBytes = 4 + kBspLumpCount * 8;

enum class LevelVerdict {
    Complete,
    TooShort,      // not even the header: a tool stopped while writing, or no level at all
    WrongVersion,  // not a level of this game
    LumpOutside,   // a lump reaches past the file's end: the file was cut short
    NoVisibility,  // VIS ran, but left no visibility data
    NoLighting,    // RAD ran, but left no light data
};

struct LevelExpectations {
    bool visibility = true;  // VIS was asked to run
    bool lighting = true;    // RAD was asked to run
};

// header: the file's first kBspHeaderBytes (or fewer when it is shorter); file_size: its size.
LevelVerdict CheckCompiledLevel(const QByteArray& header, qint64 file_size,
                                const LevelExpectations& expected = {});

// Why a level is not complete, in words: "it holds no light data", for a message.
QString LevelVerdictText(LevelVerdict verdict);

}  // namespace qlix
