// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small map_prev.txt files built in the test: a name, a seed line and picture lines.

#include <QByteArray>
#include <QColor>
#include <QImage>

#include "frontend/levelpicture/level_picture.h"

namespace qlix::test {

constexpr char kWallByte = static_cast<char>(219);

// 64 lines of 64 cells: a wall border around floor, the first line being row 63.
inline QList<QByteArray> WalledPictureLines() {
    QList<QByteArray> lines;
    for (int line = 0; line < kPictureCells; ++line) {
        QByteArray cells(kPictureCells, '\0');
        for (int column = 0; column < kPictureCells; ++column) {
            const bool border = line == 0 || line == kPictureCells - 1 || column == 0 ||
                                column == kPictureCells - 1;
            if (border) cells[column] = kWallByte;
        }
        lines << cells;
    }
    return lines;
}

inline QByteArray JoinLines(const QList<QByteArray>& lines, const QByteArray& line_end = "\r\n") {
    QByteArray bytes;
    for (const QByteArray& line : lines) bytes += line + line_end;
    return bytes;
}

inline QByteArray SoundPreview(const QByteArray& line_end = "\r\n") {
    QList<QByteArray> lines = {"quellix.map", "seed: 1234"};
    lines << WalledPictureLines();
    return JoinLines(lines, line_end);
}

// The colour in the middle of the cell at picture line (1 = row 63) and column.
inline QColor CellColour(const QImage& image, int picture_line, int column) {
    const int cell_pixels = image.width() / kPictureCells;
    return image.pixelColor(column * cell_pixels + cell_pixels / 2,
                            (picture_line - 1) * cell_pixels + cell_pixels / 2);
}

inline int CountCellsOf(const QImage& image, PreviewCell kind) {
    int count = 0;
    for (int line = 1; line <= kPictureCells; ++line) {
        for (int column = 0; column < kPictureCells; ++column) {
            if (CellColour(image, line, column) == PreviewCellColour(kind)) ++count;
        }
    }
    return count;
}

}  // namespace qlix::test
