// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of a level drawn from the bytes of its map_prev.txt: the map name line, the
// "seed: N" line and 64 picture lines of 64 cell bytes, the northern row first. One square
// per cell, one colour per kind of cell.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace qlix {

constexpr int kPictureCells = 64;      // rows and columns of the level grid
constexpr int kDefaultCellPixels = 8;  // 512 by 512 pixels for the whole level
constexpr int kMaxCellPixels = 64;

// What a preview byte shows. `Other` is any byte that is no known code; `Missing` is a cell
// the file does not reach (a short line, missing lines, an empty or unreadable file).
enum class PreviewCell {
    Wall,
    Floor,
    Door,
    Duct,
    Junction,
    Pit,
    Walkway,
    CrateTall,
    CrateLow,
    CrateSmall,
    LooseCrate,
    LooseStack,
    Start,
    LevelEnd,
    Sky,
    Other,
    Missing,
};

struct LegendEntry {
    PreviewCell kind;
    QColor colour;
    QString label;
};

// Every kind in the order of the enum, with its colour and its label for the legend.
const std::vector<LegendEntry>& PreviewLegend();

PreviewCell ClassifyPreviewByte(unsigned char byte);
QColor PreviewCellColour(PreviewCell kind);

// The preview's text parts and picture. `seed` holds the digits of the "seed: N" line, empty
// when that line is missing or damaged. `problems` lists, in plain words, what is missing or
// damaged; it is empty for a sound preview.
struct PreviewPicture {
    QString map_name;
    QString seed;
    QImage image;  // kPictureCells * cell_pixels square, row 63 at the top
    QStringList problems;
    bool file_read = true;  // false when the preview file could not be opened at all
};

// Never fails: whatever the bytes, the picture is drawn as far as they reach and every other
// cell shows as missing. cell_pixels is kept within 1..kMaxCellPixels.
PreviewPicture DrawPreview(const QByteArray& preview_bytes, int cell_pixels = kDefaultCellPixels);

// Reads the file (at most kMaxPreviewFileBytes of it) and draws it; a file that cannot be
// read gives an all-missing picture, `file_read` false, and says so in `problems`.
constexpr qint64 kMaxPreviewFileBytes = 1 << 20;
PreviewPicture DrawPreviewFile(const QString& path, int cell_pixels = kDefaultCellPixels);

}  // namespace qlix
