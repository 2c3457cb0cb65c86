// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/grid/grid.h"

#include <algorithm>
#include <vector>

namespace qlix {
namespace {

// Converts grids to and from text pictures. Reading goes through PictureLines, which splits and
// trims the text, and FromLines, which turns the lines upside down into rows and decodes each
// character; ToLines does the reverse. The four public functions only supply the character
// mapping, one pair for layouts and one for raw layers. The lines are views into the caller's
// text, which must outlive them.
std::vector<std::string_view> PictureLines(std::string_view picture) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The test includes the end of the text, so a final newline yields one more empty line, which
    // the trimming below removes.
    while (start <= picture.size()) {
        std::size_t end = picture.find('\n', start);
        if (end == std::string_view::npos) end = picture.size();
        std::string_view line = picture.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    auto blank = [](std::string_view line) {
        return line.find_first_not_of(" \t") == std::string_view::npos;
    };
    while (!lines.empty() && blank(lines.front())) lines.erase(lines.begin());
    while (!lines.empty() && blank(lines.back())) lines.pop_back();
    std::size_t indent = std::string_view::npos;
    for (std::string_view line : lines) {
        // Inner blank lines do not count, or an empty one would bring the common indent down to 0.
        // Indents of 4 and 6 remove 4 and leave 2.
        if (!blank(line)) indent = std::min(indent, line.find_first_not_of(' '));
    }
    if (indent == std::string_view::npos) indent = 0;
    // An inner blank line may be shorter than the indent, and removing more than its length would
    // be undefined.
    for (std::string_view& line : lines) line.remove_prefix(std::min(indent, line.size()));
    return lines;
}

template <typename Decode>
Grid FromLines(std::string_view picture, Code fill, Decode decode) {
    Grid grid;
    grid.cells.fill(fill);
    std::vector<std::string_view> lines = PictureLines(picture);
    // Lines past the 64th are ignored.
    const int rows = std::min<int>(static_cast<int>(lines.size()), kGridSize);
    for (int i = 0; i < rows; ++i) {
        const int row = rows - 1 - i;
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        // A short line leaves the rest of its row at the fill value, and a long one is cut at
        // column 63.
        for (int col = 0; col < kGridSize && col < static_cast<int>(line.size()); ++col) {
            grid.at(row, col) = decode(line[static_cast<std::size_t>(col)]);
        }
    }
    return grid;
}

// Prints the south-west corner of the given size. The sizes must not exceed kGridSize, as at()
// does no range check.
template <typename Encode>
std::string ToLines(const Grid& grid, int rows, int cols, Encode encode) {
    std::string text;
    for (int row = rows - 1; row >= 0; --row) {
        for (int col = 0; col < cols; ++col) text += encode(grid.at(row, col));
        text += '\n';
    }
    return text;
}

}  // namespace

Grid GridFromPicture(std::string_view picture, Code fill) {
    return FromLines(picture, fill, [](char ch) -> Code {
        switch (ch) {
            // This character is also the code of WALKWAY, which is why walkways need a sign of
            // their own.
            case '#':
                return WALL;
            case '.':
                return OPEN;
            case '=':
                return WALKWAY;
            default:
                return static_cast<Code>(ch);
        }
    });
}

std::string GridToPicture(const Grid& grid, int rows, int cols) {
    return ToLines(grid, rows, cols, [](Code code) -> char {
        switch (code) {
            case WALL:
                return '#';
            case OPEN:
                return '.';
            case WALKWAY:
                return '=';
            default:
                return static_cast<char>(code);
        }
    });
}

// A space in column 0 survives only if some line has another character there; otherwise the column
// counts as indentation.
Grid GridFromRawPicture(std::string_view picture) {
    return FromLines(picture, 0,
                     [](char ch) -> Code { return ch == ' ' ? Code{0} : static_cast<Code>(ch); });
}

std::string GridToRawPicture(const Grid& grid, int rows, int cols) {
    return ToLines(grid, rows, cols,
                   [](Code code) -> char { return code == 0 ? ' ' : static_cast<char>(code); });
}

}  // namespace qlix
