// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/levelpicture/level_picture.h"

#include <QFile>
#include <algorithm>

#include "preview_codes/preview_codes.h"

namespace qlix {

namespace {

// PreviewCellColour uses a kind's enum value as its index into this list, so the entries must stay
// in the order of PreviewCell: Wall is 0 and comes first, Missing is 16 and comes last. A kind put
// into the enum without its entry at the same place here would shift the colours after it, or
// index past the end.
const std::vector<LegendEntry> kLegend = {
    {PreviewCell::Wall, QColor(0x40, 0x40, 0x48), QStringLiteral("Wall")},
    {PreviewCell::Floor, QColor(0xd9, 0xcf, 0xb4), QStringLiteral("Floor")},
    {PreviewCell::Door, QColor(0xe6, 0x7e, 0x00), QStringLiteral("Door")},
    {PreviewCell::Duct, QColor(0x3f, 0xa7, 0xa8), QStringLiteral("Duct")},
    {PreviewCell::Junction, QColor(0x1f, 0x6f, 0x72), QStringLiteral("Duct junction")},
    {PreviewCell::Pit, QColor(0x12, 0x10, 0x30), QStringLiteral("Pit")},
    {PreviewCell::Walkway, QColor(0x96, 0x5a, 0x2a), QStringLiteral("Walkway")},
    {PreviewCell::CrateTall, QColor(0x6b, 0x5b, 0x10), QStringLiteral("Tall crate")},
    {PreviewCell::CrateLow, QColor(0xa8, 0x94, 0x2a), QStringLiteral("Low crate")},
    {PreviewCell::CrateSmall, QColor(0xe0, 0xd0, 0x60), QStringLiteral("Small crate")},
    {PreviewCell::LooseCrate, QColor(0xd0, 0x64, 0x8c), QStringLiteral("Loose crate")},
    {PreviewCell::LooseStack, QColor(0x90, 0x30, 0x60), QStringLiteral("Loose crate stack")},
    {PreviewCell::Start, QColor(0x1e, 0xc8, 0x3c), QStringLiteral("Start")},
    {PreviewCell::LevelEnd, QColor(0xe0, 0x1e, 0x1e), QStringLiteral("Level end")},
    {PreviewCell::Sky, QColor(0x8c, 0xd2, 0xff), QStringLiteral("Open sky")},
    {PreviewCell::Other, QColor(0x9a, 0x9a, 0x9a), QStringLiteral("Other code")},
    {PreviewCell::Missing, QColor(0xff, 0x00, 0xff), QStringLiteral("Not in the file")},
};

QString RowText(int picture_line) {
    // Picture line 1 is row 63, the northern edge.
    return QStringLiteral("picture line %1 (row %2)")
        .arg(picture_line)
        .arg(kPictureCells - picture_line);
}

// The file's lines without their line ends. CR LF and LF both end a line: no cell code is
// CR or LF, so neither can be part of a picture line. A last line without a line end counts.
QList<QByteArray> SplitLines(const QByteArray& bytes) {
    // split also returns the piece after the last line end: "a\nb\n" gives "a", "b" and an empty
    // piece. Just that one piece is dropped, so a further blank line at the end still counts as a
    // line.
    QList<QByteArray> lines = bytes.split('\n');
    if (!bytes.isEmpty() && bytes.endsWith('\n')) lines.removeLast();
    // Splitting empty bytes gives one empty piece, not none; without this an empty file would pass
    // for one with an empty map name line.
    if (bytes.isEmpty()) lines.clear();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

// The digits of a "seed: N" line, or an empty text when the line is not of that form.
QString SeedDigits(const QByteArray& line) {
    static const QByteArray prefix = "seed: ";
    // The prefix must match to the letter, space included, and something must follow it. The
    // digits stay text, so a long seed cannot overflow; "seed: -5" or a trailing space gives an
    // empty result.
    if (!line.startsWith(prefix) || line.size() == prefix.size()) return {};
    const QByteArray digits = line.mid(prefix.size());
    const bool all_digits =
        std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    return all_digits ? QString::fromLatin1(digits) : QString();
}

// Writes whole QRgb values into the scan lines, so the image must have 32 bits per pixel, and row
// and column must lie within the grid. With 8 pixels per cell, row 2 and column 3 fill y 16 to 23
// and x 24 to 31.
void FillCell(QImage& image, int row_from_top, int column, int cell_pixels, QRgb colour) {
    for (int y = row_from_top * cell_pixels; y < (row_from_top + 1) * cell_pixels; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + column * cell_pixels, line + (column + 1) * cell_pixels, colour);
    }
}

}  // namespace

const std::vector<LegendEntry>& PreviewLegend() { return kLegend; }

// Gives a kind for every byte value, but never Missing: that one stands for cells without a byte
// and comes from DrawPreview's background.
PreviewCell ClassifyPreviewByte(unsigned char byte) {
    switch (byte) {
        case WALL:
            return PreviewCell::Wall;
        case OPEN:
            return PreviewCell::Floor;
        case DOOR:
            return PreviewCell::Door;
        case CORRIDOR_H:
        case CORRIDOR_V:
            return PreviewCell::Duct;
        case JUNCTION:
            return PreviewCell::Junction;
        // The preview writes a pit as PREVIEW_PIT; PIT, its own layout code, is taken as a pit too.
        case PREVIEW_PIT:
        case PIT:
            return PreviewCell::Pit;
        case PREVIEW_WALKWAY:
            return PreviewCell::Walkway;
        case CRATE_TALL:
            return PreviewCell::CrateTall;
        case CRATE_LOW:
            return PreviewCell::CrateLow;
        case CRATE_SMALL:
            return PreviewCell::CrateSmall;
        case LOOSE_CRATE:
            return PreviewCell::LooseCrate;
        case LOOSE_STACK:
            return PreviewCell::LooseStack;
        case START:
            return PreviewCell::Start;
        case LEVEL_END:
            return PreviewCell::LevelEnd;
        case SKY:
            return PreviewCell::Sky;
        default:
            return PreviewCell::Other;
    }
}

QColor PreviewCellColour(PreviewCell kind) {
    return kLegend[static_cast<std::size_t>(kind)].colour;
}

PreviewPicture DrawPreview(const QByteArray& preview_bytes, int cell_pixels) {
    // Must come before the image is sized: 0 becomes 1, and 100 becomes 64, which bounds the
    // picture at 4096 by 4096 pixels.
    cell_pixels = std::clamp(cell_pixels, 1, kMaxCellPixels);
    PreviewPicture picture;
    picture.image =
        QImage(kPictureCells * cell_pixels, kPictureCells * cell_pixels, QImage::Format_RGB32);
    // The whole picture starts as missing and the loop below paints over the cells the file
    // reaches, so short lines, absent lines and the early return need no drawing of their own.
    picture.image.fill(PreviewCellColour(PreviewCell::Missing));

    const QList<QByteArray> lines = SplitLines(preview_bytes);
    if (lines.isEmpty()) {
        picture.problems << QStringLiteral("The preview file is empty.");
        return picture;
    }

    picture.map_name = QString::fromLocal8Bit(lines[0]);
    if (picture.map_name.isEmpty())
        picture.problems << QStringLiteral("The map name line is empty.");

    // A missing or damaged seed line is only noted; the picture lines are still looked for from
    // the third line on.
    if (lines.size() < 2) {
        picture.problems << QStringLiteral("The seed line is missing.");
    } else {
        picture.seed = SeedDigits(lines[1]);
        if (picture.seed.isEmpty()) {
            picture.problems << QStringLiteral("The second line does not read \"seed: N\".");
        }
    }

    // The first two lines are the map name and the seed. A file of one line would give -1, which
    // becomes 0; one of 70 lines gives 68, which is cut to 64.
    const int picture_lines = std::clamp(static_cast<int>(lines.size()) - 2, 0, kPictureCells);
    int unknown_cells = 0;
    QString first_unknown;
    for (int line_index = 0; line_index < picture_lines; ++line_index) {
        const QByteArray& line = lines[line_index + 2];
        const int cells = std::min(static_cast<int>(line.size()), kPictureCells);
        for (int column = 0; column < cells; ++column) {
            // char may be signed, so without the cast a byte such as 200 could be reported as -56.
            const auto byte = static_cast<unsigned char>(line[column]);
            const PreviewCell kind = ClassifyPreviewByte(byte);
            // The count goes up only for Other cells, since && stops before it for the rest; the
            // old value 0 marks the first one, whose place is kept for the message.
            if (kind == PreviewCell::Other && unknown_cells++ == 0) {
                first_unknown = QStringLiteral("byte %1 in %2, column %3")
                                    .arg(byte)
                                    .arg(RowText(line_index + 1))
                                    .arg(column);
            }
            // The file has the northern row first, so the line index is already the row from the
            // top.
            FillCell(picture.image, line_index, column, cell_pixels, PreviewCellColour(kind).rgb());
        }
        if (line.size() < kPictureCells) {
            picture.problems << QStringLiteral("The %1 has %2 of %3 cells.")
                                    .arg(RowText(line_index + 1))
                                    .arg(line.size())
                                    .arg(kPictureCells);
        } else if (line.size() > kPictureCells) {
            picture.problems << QStringLiteral(
                                    "The %1 is %2 bytes long; the bytes after %3 are left out.")
                                    .arg(RowText(line_index + 1))
                                    .arg(line.size())
                                    .arg(kPictureCells);
        }
    }

    // With 60 picture lines, rows 63 to 4 are drawn and the message names rows 3 to 0.
    if (picture_lines < kPictureCells) {
        picture.problems << (picture_lines == 0
                                 ? QStringLiteral("The picture lines are missing.")
                                 : QStringLiteral(
                                       "The picture has %1 of %2 lines; rows %3 to 0 are missing.")
                                       .arg(picture_lines)
                                       .arg(kPictureCells)
                                       .arg(kPictureCells - 1 - picture_lines));
    }
    // One message sums up all unknown cells, as there may be up to 4096 of them.
    if (unknown_cells > 0) {
        picture.problems << QStringLiteral("Cells that hold no known code: %1 (the first: %2).")
                                .arg(unknown_cells)
                                .arg(first_unknown);
    }
    if (lines.size() > 2 + kPictureCells) {
        picture.problems << QStringLiteral(
                                "The file goes on after the picture; %1 more lines are "
                                "left out.")
                                .arg(lines.size() - 2 - kPictureCells);
    }
    return picture;
}

PreviewPicture DrawPreviewFile(const QString& path, int cell_pixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Drawing no bytes gives the all-missing picture in the right size. Its problem list would
        // call the file empty, so it is replaced below.
        PreviewPicture picture = DrawPreview(QByteArray(), cell_pixels);
        picture.file_read = false;
        picture.problems =
            QStringList{QStringLiteral("The preview file %1 cannot be read.").arg(path)};
        return picture;
    }
    // A real preview is about 4 KB; a larger file is no preview, and only its start is read.
    const QByteArray bytes = file.read(kMaxPreviewFileBytes + 1);
    // The one byte read beyond the limit only tells whether the file is longer; it is cut off
    // before drawing. A file of exactly the limit gets no message.
    PreviewPicture picture = DrawPreview(bytes.left(kMaxPreviewFileBytes), cell_pixels);
    if (bytes.size() > kMaxPreviewFileBytes) {
        picture.problems << QStringLiteral(
                                "The file is longer than %1 bytes; only its start is read.")
                                .arg(kMaxPreviewFileBytes);
    }
    return picture;
}

}  // namespace qlix
