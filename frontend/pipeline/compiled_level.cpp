// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compiled_level.h"

namespace qlix {
namespace {

// The format's integers are little-endian on every platform.
qint64 ReadInt32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i) {
        // The cast to quint8 keeps a byte of 0x80 or more from being sign-extended over the bits
        // already gathered. The bytes 1E 00 00 00 give 30.
        value = (value << 8) | static_cast<quint8>(bytes[at + i]);
    }
    return static_cast<qint32>(value);
}

struct Lump {
    qint64 offset = 0;
    qint64 length = 0;
};

Lump LumpAt(const QByteArray& header, int index) {
    // Four bytes of version, then eight per lump: lump 4 has its offset at byte 36 and its length
    // at byte 40.
    const qsizetype at = 4 + static_cast<qsizetype>(index) * 8;
    return {ReadInt32(header, at), ReadInt32(header, at + 4)};
}

}  // namespace

LevelVerdict CheckCompiledLevel(const QByteArray& header, qint64 file_size,
                                const LevelExpectations& expected) {
    // Must come first, as the reads below index the header without checking its size.
    if (header.size() < kBspHeaderBytes || file_size < kBspHeaderBytes) {
        return LevelVerdict::TooShort;
    }
    if (ReadInt32(header, 0) != kBspVersion) return LevelVerdict::WrongVersion;
    for (int i = 0; i < kBspLumpCount; ++i) {
        const Lump lump = LumpAt(header, i);
        // The offset is checked against the size before the subtraction, which therefore cannot go
        // negative. In a file of 1000 bytes, a lump at 900 may be 100 long, but not 101.
        if (lump.offset < 0 || lump.length < 0 || lump.offset > file_size ||
            lump.length > file_size - lump.offset) {
            return LevelVerdict::LumpOutside;
        }
    }
    if (expected.visibility && LumpAt(header, kBspVisibilityLump).length == 0) {
        return LevelVerdict::NoVisibility;
    }
    if (expected.lighting && LumpAt(header, kBspLightingLump).length == 0) {
        return LevelVerdict::NoLighting;
    }
    return LevelVerdict::Complete;
}

QString LevelVerdictText(LevelVerdict verdict) {
    switch (verdict) {
        case LevelVerdict::Complete:
            return QStringLiteral("it is complete");
        case LevelVerdict::TooShort:
            return QStringLiteral("it is too short to be a level");
        case LevelVerdict::WrongVersion:
            return QStringLiteral("it is not a Half-Life level (version 30)");
        case LevelVerdict::LumpOutside:
            return QStringLiteral("it was cut short");
        case LevelVerdict::NoVisibility:
            return QStringLiteral("it holds no visibility data (VIS did not finish)");
        case LevelVerdict::NoLighting:
            return QStringLiteral("it holds no light data (RAD did not finish)");
    }
    // Reached only by a value outside the enum. Having no default label lets the compiler warn
    // about a verdict without a text.
    return QString();
}

}  // namespace qlix
