// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/mapwriter/map_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace qlix {

namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal text of `value` at `text` and returns its end: the same characters as
// std::to_chars, at most 20 of them. The numbers of a map are mostly below 10000, so those
// are written straight from a table of digit pairs.
char* PutInteger(char* text, std::int64_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *text++ = '-';
        magnitude = 0 - magnitude;
    }
    if (magnitude < 10) {
        *text = static_cast<char>('0' + magnitude);
        return text + 1;
    }
    if (magnitude < 100) {
        std::memcpy(text, kDigitPairs + 2 * magnitude, 2);
        return text + 2;
    }
    if (magnitude < 1000) {
        *text = static_cast<char>('0' + magnitude / 100);
        std::memcpy(text + 1, kDigitPairs + 2 * (magnitude % 100), 2);
        return text + 3;
    }
    if (magnitude < 10000) {
        std::memcpy(text, kDigitPairs + 2 * (magnitude / 100), 2);
        std::memcpy(text + 2, kDigitPairs + 2 * (magnitude % 100), 2);
        return text + 4;
    }
    return std::to_chars(text, text + 20, magnitude).ptr;
}

}  // namespace

void AppendInteger(std::string& out, std::int64_t value) {
    char digits[24];
    out.append(digits, PutInteger(digits, value));
}

void AppendScale(std::string& out, double scale) {
    if (scale == 1.0) {
        out += '1';
        return;
    }
    // The same text as printf's %.6g.
    char digits[32];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, scale, std::chars_format::general, 6);
    out.append(digits, result.ptr);
}

void BeginEntity(std::string& out) {
    out += '{';
    out += kLineEnd;
}

void EndEntity(std::string& out) {
    out += '}';
    out += kLineEnd;
}

void WriteKeyValue(std::string& out, std::string_view key, std::string_view value) {
    out += '"';
    out += key;
    out += "\" \"";
    out += value;
    out += '"';
    out += kLineEnd;
}

void WriteKeyValue(std::string& out, std::string_view key, std::int64_t value) {
    out += '"';
    out += key;
    out += "\" \"";
    AppendInteger(out, value);
    out += '"';
    out += kLineEnd;
}

namespace {

struct Axes {
    std::array<std::int32_t, 3> u;
    std::array<std::int32_t, 3> v;
};

// The texture axes each face starts with, in the order of Face.
constexpr Axes kDefaultAxes[kFaceCount] = {
    {{1, 0, 0}, {0, -1, 0}},  // top
    {{1, 0, 0}, {0, -1, 0}},  // bottom
    {{0, 1, 0}, {0, 0, -1}},  // west
    {{0, 1, 0}, {0, 0, -1}},  // east
    {{1, 0, 0}, {0, 0, -1}},  // north
    {{1, 0, 0}, {0, 0, -1}},  // south
};

// Whether the face's numbers are those ResetFaces gives face `index`.
bool HasDefaultNumbers(const BrushFace& face, std::size_t index) {
    return face.u_axis == kDefaultAxes[index].u && face.v_axis == kDefaultAxes[index].v &&
           face.u_offset == 0 && face.v_offset == 0 && face.rotation == 0 && face.scale_x == 1.0 &&
           face.scale_y == 1.0;
}

}  // namespace

void ResetFaces(FaceSet& faces) {
    for (std::size_t i = 0; i < kFaceCount; ++i) {
        BrushFace& face = faces.faces[i];
        face.u_axis = kDefaultAxes[i].u;
        face.v_axis = kDefaultAxes[i].v;
        face.u_offset = 0;
        face.v_offset = 0;
        face.rotation = 0;
        face.scale_x = 1.0;
        face.scale_y = 1.0;
    }
}

void SetTexture(BrushFace& face, std::string_view texture) {
    const std::size_t length = std::min(texture.size(), sizeof face.texture - 1);
    std::memcpy(face.texture, texture.data(), length);
    face.texture[length] = '\0';
}

void SetAllTextures(FaceSet& faces, std::string_view texture) {
    for (BrushFace& face : faces.faces) SetTexture(face, texture);
}

namespace {

// A number's text, written once and copied into every point of a brush that uses it.
struct NumberText {
    char text[20];
    std::size_t size;
};

NumberText NumberTextOf(std::int64_t value) {
    NumberText number{};
    number.size = static_cast<std::size_t>(PutInteger(number.text, value) - number.text);
    return number;
}

struct Point {
    const NumberText* x;
    const NumberText* y;
    const NumberText* z;
};

// A brush is put together here and reaches the output in one append. The longest face line,
// with every number at its longest, has 289 characters, so six of them fit with room to spare
// for the fixed-size copies.
class BrushText {
public:
    void Put(char character) { *end_++ = character; }
    void Put(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    // The same text as AppendInteger; 20 characters hold any 64-bit value.
    void PutInteger(std::int64_t value) { end_ = qlix::PutInteger(end_, value); }
    void PutScale(double scale) {
        if (scale == 1.0) {
            Put('1');
            return;
        }
        end_ = std::to_chars(end_, end_ + 32, scale, std::chars_format::general, 6).ptr;
    }
    // The whole array is copied, a fixed size the compiler copies in a few moves, and only
    // its text is kept; the buffer has room for the few characters past the end.
    void Put(const NumberText& number) {
        std::memcpy(end_, number.text, sizeof number.text);
        end_ += number.size;
    }
    void PutTexture(const BrushFace& face) {
        std::memcpy(end_, face.texture, sizeof face.texture);
        end_ += std::find(face.texture, std::end(face.texture), '\0') - face.texture;
    }
    void PutPoint(const Point& point) {
        Put("( ");
        Put(*point.x);
        Put(' ');
        Put(*point.y);
        Put(' ');
        Put(*point.z);
        Put(" ) ");
    }
    void PutAxis(const std::array<std::int32_t, 3>& axis, std::int32_t offset) {
        Put("[ ");
        for (std::int32_t component : axis) {
            PutInteger(component);
            Put(' ');
        }
        PutInteger(offset);
        Put(" ] ");
    }
    // Everything of a face line after its texture name.
    void PutFaceNumbers(const BrushFace& face) {
        Put(' ');
        PutAxis(face.u_axis, face.u_offset);
        PutAxis(face.v_axis, face.v_offset);
        PutInteger(face.rotation);
        Put(' ');
        PutScale(face.scale_x);
        Put(' ');
        PutScale(face.scale_y);
        Put(kLineEnd);
    }
    std::string_view Text() const {
        return std::string_view(text_, static_cast<std::size_t>(end_ - text_));
    }

private:
    char text_[2048];
    char* end_ = text_;
};

// The text PutFaceNumbers gives the default numbers of each face, made once by it: most faces
// of a level keep them, and copying the text is much quicker than writing its numbers.
std::string_view DefaultFaceNumbers(std::size_t index) {
    struct Texts {
        char text[kFaceCount][64];
        std::size_t size[kFaceCount];
    };
    static const Texts kTexts = [] {
        Texts texts{};
        FaceSet faces{};
        ResetFaces(faces);
        for (std::size_t i = 0; i < kFaceCount; ++i) {
            BrushText line;
            line.PutFaceNumbers(faces.faces[i]);
            std::memcpy(texts.text[i], line.Text().data(), line.Text().size());
            texts.size[i] = line.Text().size();
        }
        return texts;
    }();
    return std::string_view(kTexts.text[index], kTexts.size[index]);
}

}  // namespace

void WriteBrush(std::string& out, const Box& box, const FaceSet& faces) {
    const NumberText x1 = NumberTextOf(box.x1);
    const NumberText x2 = NumberTextOf(box.x2);
    const NumberText y1 = NumberTextOf(box.y1);
    const NumberText y2 = NumberTextOf(box.y2);
    const NumberText z1 = NumberTextOf(box.z1);
    const NumberText z2 = NumberTextOf(box.z2);
    // Three points per face, ordered so that each plane's normal points out of the box.
    const Point points[6][3] = {
        {{&x1, &y2, &z2}, {&x2, &y2, &z2}, {&x2, &y1, &z2}},  // top
        {{&x1, &y1, &z1}, {&x2, &y1, &z1}, {&x2, &y2, &z1}},  // bottom
        {{&x1, &y2, &z2}, {&x1, &y1, &z2}, {&x1, &y1, &z1}},  // west
        {{&x2, &y2, &z1}, {&x2, &y1, &z1}, {&x2, &y1, &z2}},  // east
        {{&x2, &y2, &z2}, {&x1, &y2, &z2}, {&x1, &y2, &z1}},  // north
        {{&x2, &y1, &z1}, {&x1, &y1, &z1}, {&x1, &y1, &z2}},  // south
    };
    BrushText text;
    text.Put('{');
    text.Put(kLineEnd);
    for (std::size_t i = 0; i < kFaceCount; ++i) {
        const BrushFace& face = faces.faces[i];
        for (const Point& point : points[i]) text.PutPoint(point);
        text.PutTexture(face);
        if (HasDefaultNumbers(face, i)) {
            text.Put(DefaultFaceNumbers(i));
        } else {
            text.PutFaceNumbers(face);
        }
    }
    text.Put('}');
    text.Put(kLineEnd);
    out += text.Text();
}

void WriteBoxBrush(std::string& out, const Box& box, std::string_view texture) {
    FaceSet faces{};
    ResetFaces(faces);
    SetAllTextures(faces, texture);
    WriteBrush(out, box, faces);
}

void WriteWorldspawnHeader(std::string& out, std::uint32_t seed, std::string_view wad) {
    BeginEntity(out);
    WriteKeyValue(out, "classname", "worldspawn");
    WriteKeyValue(out, "MaxRange", "4096");
    WriteKeyValue(out, "mapversion", "220");
    WriteKeyValue(out, "message", "Generated by Quellix 1.0");
    WriteKeyValue(out, "skyname", "desert");
    std::string title = "Seed: ";
    AppendInteger(title, seed);
    WriteKeyValue(out, "chaptertitle", title);
    WriteKeyValue(out, "wad", wad);
}

}  // namespace qlix
