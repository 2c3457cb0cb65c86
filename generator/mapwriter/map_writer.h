// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The .map text: entity blocks, key/value lines and six-sided box brushes.
// Every writer appends to one text buffer that the caller writes out; lines end CR LF.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlix {

constexpr std::string_view kLineEnd = "\r\n";

struct Box {
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y1 = 0;
    std::int32_t y2 = 0;
    std::int32_t z1 = 0;
    std::int32_t z2 = 0;
};

struct BrushFace {
    std::array<std::int32_t, 3> u_axis{};
    std::int32_t u_offset = 0;
    std::array<std::int32_t, 3> v_axis{};
    std::int32_t v_offset = 0;
    std::int32_t rotation = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    char texture[24] = {};
};

// The faces of a box brush, in the order a brush lists them.
enum class Face { kTop, kBottom, kWest, kEast, kNorth, kSouth };
constexpr std::size_t kFaceCount = 6;
constexpr std::size_t FaceIndex(Face face) { return static_cast<std::size_t>(face); }

// The texture settings of the six faces, in the order of Face.
struct FaceSet {
    std::array<BrushFace, kFaceCount> faces{};

    BrushFace& operator[](Face face) { return faces[FaceIndex(face)]; }
    const BrushFace& operator[](Face face) const { return faces[FaceIndex(face)]; }
};

void BeginEntity(std::string& out);
void EndEntity(std::string& out);
void WriteKeyValue(std::string& out, std::string_view key, std::string_view value);
void WriteKeyValue(std::string& out, std::string_view key, std::int64_t value);

// Numeric defaults on all six faces; texture names stay as they are.
void ResetFaces(FaceSet& faces);
void SetAllTextures(FaceSet& faces, std::string_view texture);
void SetTexture(BrushFace& face, std::string_view texture);

void WriteBrush(std::string& out, const Box& box, const FaceSet& faces);
void WriteBoxBrush(std::string& out, const Box& box, std::string_view texture);

// The worldspawn's opening line and its seven key/value lines.
void WriteWorldspawnHeader(std::string& out, std::uint32_t seed, std::string_view wad);

// Text of a number as the .map file writes it.
void AppendInteger(std::string& out, std::int64_t value);
void AppendScale(std::string& out, double scale);

}  // namespace qlix
