// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text pieces shared by the point entities of one cell.

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/grid/cell_codes.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

// Three numbers with single blanks between them, as "origin" and "angles" take them.
inline std::string NumberTriple(std::int64_t a, std::int64_t b, std::int64_t c) {
    std::string text;
    AppendInteger(text, a);
    text += ' ';
    AppendInteger(text, b);
    text += ' ';
    AppendInteger(text, c);
    return text;
}

inline void WriteOrigin(std::string& out, int x, int y, int z) {
    WriteKeyValue(out, "origin", NumberTriple(x, y, z));
}

}  // namespace qlix
