// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mapwriter/map_structure.h"

#include <charconv>

namespace qlix {
namespace {

using Point = std::array<std::int32_t, 3>;
using Vector = std::array<std::int64_t, 3>;

// Reads .map text line by line into entities, brushes and faces, and records each defect as a
// message while it goes on reading. ParseMap drives this by nesting depth: face lines pass through
// ParseFace and CheckFacePoints, and a closed brush with six faces goes to CheckBox, which derives
// its box. Messages go through one Reader into the same ParsedMap that holds the parsed blocks, so
// a caller gets whatever could be read next to its problems.
class Reader {
public:
    explicit Reader(ParsedMap& map) : map_(map) {}

    // Messages past kMaxProblems are dropped without a sign, so a full list may stand for more
    // defects than it shows. Parsing itself goes on.
    void Problem(int line, std::string_view what) {
        if (map_.problems.size() < kMaxProblems) {
            map_.problems.push_back("line " + std::to_string(line) + ": " + std::string(what));
        }
    }

private:
    // Refers to the caller's map, which must outlive the reader.
    ParsedMap& map_;
};

// Cuts at every single blank, so a doubled blank yields an empty token: "a  b" gives "a", "" and
// "b". Token counts therefore also check the spacing. The views point into the given line.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = line.find(' ', start);
        tokens.push_back(
            line.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return tokens;
}

// The whole token must be one number that fits 32 bits: "12x" and "0.5" leave characters over and
// fail. The test for an empty token must come first, since front() needs a character.
bool ParseInt(std::string_view token, std::int32_t& value) {
    if (token.empty() || token.front() == '+') return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool ParseDouble(std::string_view token, double& value) {
    if (token.empty() || token.front() == '+') return false;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// "( x y z ) ( x y z ) ( x y z ) TEXTURE [ ux uy uz u ] [ vx vy vz v ] rotation sx sy"
std::optional<MapFace> ParseFace(std::string_view line) {
    const std::vector<std::string_view> t = SplitBlanks(line);
    // Three points of 5 tokens, the texture, two axes of 6 and three closing numbers: 15 + 1 + 12
    // + 3 = 31.
    if (t.size() != 31) return std::nullopt;
    MapFace face;
    for (std::size_t p = 0; p < 3; ++p) {
        const std::size_t at = p * 5;
        if (t[at] != "(" || t[at + 4] != ")") return std::nullopt;
        for (std::size_t k = 0; k < 3; ++k) {
            if (!ParseInt(t[at + 1 + k], face.points[p][k])) return std::nullopt;
        }
    }
    face.texture = std::string(t[15]);
    // A missing name whose two blanks are both still there leaves an empty token here and keeps
    // the count at 31.
    if (face.texture.empty()) return std::nullopt;
    for (std::size_t a = 0; a < 2; ++a) {
        // The axes start at tokens 16 and 22, so their closing brackets are tokens 21 and 27.
        const std::size_t at = 16 + a * 6;
        if (t[at] != "[" || t[at + 5] != "]") return std::nullopt;
        std::array<std::int32_t, 4>& axis = a == 0 ? face.u : face.v;
        for (std::size_t k = 0; k < 4; ++k) {
            if (!ParseInt(t[at + 1 + k], axis[k])) return std::nullopt;
        }
    }
    if (!ParseInt(t[28], face.rotation) || !ParseDouble(t[29], face.scale_x) ||
        !ParseDouble(t[30], face.scale_y)) {
        return std::nullopt;
    }
    return face;
}

// Widens before subtracting, so the difference of any two 32-bit coordinates fits.
Vector Minus(const Point& a, const Point& b) {
    return {std::int64_t{a[0]} - b[0], std::int64_t{a[1]} - b[1], std::int64_t{a[2]} - b[2]};
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The plane of each face must be axis-aligned with its normal pointing out, one plane on each
// side of each axis, and the planes must enclose a positive volume.
bool CheckBox(MapBrush& brush, Reader& reader) {
    std::array<std::array<std::optional<std::int32_t>, 2>, 3> planes{};  // [axis][low, high]
    for (const MapFace& face : brush.faces) {
        const auto& p = face.points;
        // The order of the points decides the sign. For ( -2048 -1984 192 ) ( -1984 -1984 192 ) (
        // -1984 -2048 192 ) the differences are (-64, 0, 0) and (0, -64, 0), the normal is (0, 0,
        // 4096), and the face is the high z side.
        const Vector normal = Cross(Minus(p[0], p[1]), Minus(p[2], p[1]));
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            const bool others_zero = normal[static_cast<std::size_t>((k + 1) % 3)] == 0 &&
                                     normal[static_cast<std::size_t>((k + 2) % 3)] == 0;
            if (normal[static_cast<std::size_t>(k)] != 0 && others_zero) axis = k;
        }
        // Has to come before the axis test, which would otherwise report the same face a second
        // time as not axis-aligned.
        if (normal == Vector{0, 0, 0}) return false;  // already reported with its face
        if (axis < 0) {
            reader.Problem(brush.line, "brush has a face that is not axis-aligned");
            return false;
        }
        const std::size_t a = static_cast<std::size_t>(axis);
        const std::size_t side = normal[a] > 0 ? 1 : 0;
        // A second plane on one side would overwrite the first and hide the fault.
        if (planes[a][side]) {
            reader.Problem(brush.line, "brush has two faces on the same side");
            return false;
        }
        // The plane is axis-aligned, so all three points share this coordinate and any of them
        // would do.
        planes[a][side] = p[0][a];
    }
    std::array<std::int32_t, 6> bounds{};
    for (std::size_t a = 0; a < 3; ++a) {
        if (!planes[a][0] || !planes[a][1]) {
            reader.Problem(brush.line, "brush is open on one side");
            return false;
        }
        // Also catches faces that point inward, because a flipped normal files the plane under the
        // opposite side. With all six flipped, a brush from 0 to 192 has low 192 and high 0.
        if (*planes[a][0] >= *planes[a][1]) {
            reader.Problem(brush.line, "brush is not a box of positive size");
            return false;
        }
        // Fills the order x1, x2, y1, y2, z1, z2 that Box takes below.
        bounds[a * 2] = *planes[a][0];
        bounds[a * 2 + 1] = *planes[a][1];
    }
    brush.box = Box{bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]};
    return true;
}

// Equal points also give a zero cross product, so they are tested first and a face gets one
// message, the more exact one.
void CheckFacePoints(const MapFace& face, int line, Reader& reader) {
    const auto& p = face.points;
    if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) {
        reader.Problem(line, "face has two equal points");
    } else if (Cross(Minus(p[0], p[1]), Minus(p[2], p[1])) == Vector{0, 0, 0}) {
        reader.Problem(line, "face points lie on one line");
    }
}

// "key" "value": nothing is escaped, so the value runs from the separator to the last quote.
bool ParseKeyValue(std::string_view line, std::pair<std::string, std::string>& key_value) {
    if (line.size() < 5 || line.front() != '"' || line.back() != '"') return false;
    // Takes the first separator, so a value may hold quotes: "a" "b" "c" reads as key a and value
    // b" "c. The second test refuses a line such as "ab" ", where the value's opening quote would
    // also be its closing one.
    const std::size_t separator = line.find("\" \"", 1);
    if (separator == std::string_view::npos || separator + 3 > line.size() - 1) return false;
    key_value.first = std::string(line.substr(1, separator - 1));
    key_value.second = std::string(line.substr(separator + 3, line.size() - 1 - (separator + 3)));
    return true;
}

}  // namespace

// An absent key gives nullopt, which differs from a key whose value is empty.
std::optional<std::string> MapEntity::Value(std::string_view key) const {
    for (const auto& [k, v] : keys) {
        if (k == key) return v;
    }
    return std::nullopt;
}

ParsedMap ParseMap(std::string_view text) {
    ParsedMap map;
    Reader reader(map);
    enum class Depth { kOutside, kEntity, kBrush } depth = Depth::kOutside;
    MapEntity entity;
    MapBrush brush;
    int line_number = 0;
    std::size_t start = 0;

    // Stores the entity even when it has no classname. The reset is needed because the moved-from
    // object is reused for the next entity.
    auto close_entity = [&](int line) {
        if (!entity.Value("classname")) reader.Problem(line, "entity has no classname");
        map.entities.push_back(std::move(entity));
        entity = MapEntity{};
    };

    while (start < text.size()) {
        ++line_number;
        std::size_t end = text.find('\n', start);
        // Text that ends in a line feed leaves the loop without an extra empty line; only an
        // unterminated final line sets this.
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = last ? text.size() : end + 1;
        // A wrong line ending is reported, but the line is still parsed below, so its content can
        // raise a further problem.
        if (last || line.empty() || line.back() != '\r') {
            reader.Problem(line_number, "line does not end with CR LF");
        } else {
            line.remove_suffix(1);
        }
        if (line.find('\r') != std::string_view::npos) {
            reader.Problem(line_number, "stray carriage return");
        }

        switch (depth) {
            case Depth::kOutside:
                if (line == "{") {
                    depth = Depth::kEntity;
                    entity.line = line_number;
                } else {
                    // The depth stays outside, so each following line is reported too until an
                    // opening brace comes.
                    reader.Problem(line_number, "expected the opening brace of an entity");
                }
                break;
            case Depth::kEntity: {
                std::pair<std::string, std::string> key_value;
                if (line == "{") {
                    depth = Depth::kBrush;
                    brush = MapBrush{};
                    brush.line = line_number;
                } else if (line == "}") {
                    depth = Depth::kOutside;
                    close_entity(line_number);
                } else if (ParseKeyValue(line, key_value)) {
                    // The misplaced pair is reported but still stored, so Value finds it.
                    if (!entity.brushes.empty()) {
                        reader.Problem(line_number, "key/value line after a brush");
                    }
                    entity.keys.push_back(std::move(key_value));
                } else {
                    reader.Problem(line_number, "expected a key/value line, a brush or '}'");
                }
                break;
            }
            case Depth::kBrush:
                if (line == "}") {
                    depth = Depth::kEntity;
                    // Without exactly six faces CheckBox is skipped: is_box stays false and box
                    // keeps its default.
                    if (brush.faces.size() != 6) {
                        reader.Problem(brush.line, "brush has " +
                                                       std::to_string(brush.faces.size()) +
                                                       " face lines, not 6");
                    } else {
                        brush.is_box = CheckBox(brush, reader);
                    }
                    // Faulty brushes are kept as well. The moved-from brush is replaced at the
                    // next opening brace.
                    entity.brushes.push_back(std::move(brush));
                } else if (std::optional<MapFace> face = ParseFace(line)) {
                    // A face with bad points still counts towards the six, while a line that
                    // ParseFace refuses does not and so usually brings a wrong face count as well.
                    CheckFacePoints(*face, line_number, reader);
                    brush.faces.push_back(std::move(*face));
                } else {
                    reader.Problem(line_number, "expected a face line or '}'");
                }
                break;
        }
    }

    // Text that ends inside a brush gives two messages, one here and one for the entity around it.
    // The unfinished brush is stored without a box check.
    if (depth == Depth::kBrush) {
        reader.Problem(brush.line, "brush is never closed");
        entity.brushes.push_back(std::move(brush));
    }
    if (depth != Depth::kOutside) {
        reader.Problem(entity.line, "entity is never closed");
        close_entity(line_number);
    }
    if (map.entities.empty()) reader.Problem(line_number, "no entity");
    return map;
}

std::vector<std::string> CheckMapStructure(std::string_view text) {
    return ParseMap(text).problems;
}

}  // namespace qlix
