// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/level_pictures.h"

#include <QBuffer>

#include "frontend/core/text_files.h"
#include "frontend/levelpicture/level_picture.h"

namespace qlix {

// Returns a level's picture from its saved PNG when that loads, and otherwise draws it from the
// preview and tries to save it for the next call.
QImage KeptLevelPicture(const KeptLevel& level) {
    const QString path = LevelPicturePath(level);
    QImage picture;
    if (picture.load(path, "PNG")) return picture;
    const PreviewPicture drawn = DrawPreviewFile(KeptPreviewPath(level), kLevelPictureCellPixels);
    if (!drawn.file_read) return {};
    QByteArray png;
    QBuffer buffer(&png);
    // Encoded in memory first, so that SaveWholeFile gets the complete bytes or is not called.
    if (buffer.open(QIODevice::WriteOnly) && drawn.image.save(&buffer, "PNG")) {
        SaveWholeFile(path, png);
    }
    return drawn.image;
}

}  // namespace qlix
