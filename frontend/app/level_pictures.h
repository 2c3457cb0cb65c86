// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small pictures of kept levels: drawn once from a level's preview and kept beside its
// record as picture.png, so that the Levels window opens at once however many levels there are.

#include <QImage>

#include "frontend/core/level_library.h"

namespace qlix {

inline constexpr int kLevelPictureCellPixels = 2;  // 128 by 128 pixels

// The level's picture: its picture.png, or else drawn from its preview and saved there (a
// folder that cannot take it only costs the drawing next time). A null image when the preview
// cannot be read either.
QImage KeptLevelPicture(const KeptLevel& level);

}  // namespace qlix
