// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a window the main window opens goes: beside it, within the screen, clear of the
// main window's pipeline buttons. Plain rectangles, in screen pixels, frames included.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace qlix {

// The top left corner for a window of frame_size. Tried in turn: right of the main window,
// left of it, below, above (each moved into the screen). The first place that covers neither
// the main window nor one of the others wins; else the first that leaves keep_clear (the
// buttons) and the others free; else the first that leaves keep_clear free; else the place
// that covers least of keep_clear.
QPoint PlaceBeside(const QRect& main_frame, const QRect& keep_clear, const QSize& frame_size,
                   const QRect& screen, const std::vector<QRect>& others = {});

}  // namespace qlix
