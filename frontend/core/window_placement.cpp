// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/window_placement.h"

#include <algorithm>
#include <array>
#include <limits>

namespace qlix {
namespace {

// The corner moved so the window lies within the screen; a window larger than the screen
// keeps its top left corner on it.
QPoint IntoScreen(QPoint corner, const QSize& size, const QRect& screen) {
    // QRect::right() is left plus width minus one, hence the + 1: on a screen 1920 wide starting
    // at 0, a window 400 wide gets an x of at most 1520. The max comes last so that the left edge
    // wins when both limits conflict.
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() + 1 - size.width())));
    corner.setY(std::max(screen.top(), std::min(corner.y(), screen.bottom() + 1 - size.height())));
    return corner;
}

qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    // One factor is widened first so that the product is computed in 64 bits. Rectangles that
    // merely touch share no pixel and give 0.
    return both.isEmpty() ? 0 : qint64{both.width()} * both.height();
}

bool CoversAny(const QRect& placed, const std::vector<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const QRect& other) { return Overlap(placed, other) > 0; });
}

}  // namespace

QPoint PlaceBeside(const QRect& main_frame, const QRect& keep_clear, const QSize& frame_size,
                   const QRect& screen, const std::vector<QRect>& others) {
    const std::array<QPoint, 4> wanted = {
        QPoint(main_frame.right() + 1, main_frame.top()),
        QPoint(main_frame.left() - frame_size.width(), main_frame.top()),
        QPoint(main_frame.left(), main_frame.bottom() + 1),
        QPoint(main_frame.left(), main_frame.top() - frame_size.height()),
    };
    std::array<QRect, 4> placed;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // The tests below need the moved places, since moving can push one back over the main
        // window: with that window ending at 1800 of 1920, a 400 wide one goes from 1800 to 1520
        // and covers 280 pixels of it.
        placed[i] = QRect(IntoScreen(wanted[i], frame_size, screen), frame_size);
    }
    for (const QRect& place : placed) {
        if (Overlap(place, main_frame) == 0 && !CoversAny(place, others)) return place.topLeft();
    }
    for (const QRect& place : placed) {
        if (Overlap(place, keep_clear) == 0 && !CoversAny(place, others)) return place.topLeft();
    }
    for (const QRect& place : placed) {
        if (Overlap(place, keep_clear) == 0) return place.topLeft();
    }
    const QRect* best = &placed[0];
    for (const QRect& place : placed) {
        // Reached only when every place covers part of keep_clear. The strict comparison lets the
        // earlier place win a tie.
        if (Overlap(place, keep_clear) < Overlap(*best, keep_clear)) best = &place;
    }
    return best->topLeft();
}

}  // namespace qlix
