// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compiled levels for the tests: a header of the game's format (version 30) whose lumps all
// lie inside the file, with or without the visibility and light data VIS and RAD add.

#include <QByteArray>

#include "frontend/pipeline/compiled_level.h"

namespace qlix::testing_support {

// Header and lumps: each lump 16 bytes, one after the other behind the header.
inline constexpr qsizetype kLevelLumpBytes = 16;
inline constexpr qsizetype kLevelBytes = kBspHeaderBytes + kLevelLumpBytes * kBspLumpCount;

inline QByteArray LevelBytes(bool visibility = true, bool light = true) {
    QByteArray bytes(kLevelBytes, '\0');
    bytes[0] = static_cast<char>(kBspVersion);
    for (int i = 0; i < kBspLumpCount; ++i) {
        const qsizetype offset = kBspHeaderBytes + kLevelLumpBytes * i;
        bytes[4 + i * 8] = static_cast<char>(offset & 0xFF);
        bytes[5 + i * 8] = static_cast<char>(offset >> 8);
        const bool empty =
            (i == kBspVisibilityLump && !visibility) || (i == kBspLightingLump && !light);
        bytes[8 + i * 8] = empty ? '\0' : static_cast<char>(kLevelLumpBytes);
    }
    return bytes;
}

// The bytes as one printf format for /bin/sh: every byte as an octal escape, in single quotes.
inline QByteArray ShellPrintfFormat(const QByteArray& bytes) {
    QByteArray format = "'";
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        format += '\\';
        format += static_cast<char>('0' + ((value >> 6) & 7));
        format += static_cast<char>('0' + ((value >> 3) & 7));
        format += static_cast<char>('0' + (value & 7));
    }
    return format + "'";
}

}  // namespace qlix::testing_support
