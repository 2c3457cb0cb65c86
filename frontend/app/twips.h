// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places controls at positions given in twips (15 to a pixel at 96 dpi), scaled up when the
// platform's font is larger than the 8-point font the layout was drawn for.

#include <QFontMetrics>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qlix {

class TwipsLayout {
public:
    explicit TwipsLayout(const QWidget& reference) {
        // 13 pixels is the line height of the 8-point font the positions were laid out for.
        const double line_height = QFontMetrics(reference.font()).height();
        scale_ = std::max(1.0, line_height / 13.0) / 15.0;
    }

    int Px(int twips) const { return static_cast<int>(std::lround(twips * scale_)); }

    // Sets the geometry; the height grows to what the control needs for its font.
    void Place(QWidget* widget, int left, int top, int width, int height) const {
        const int needed = widget->sizeHint().height();
        widget->setGeometry(Px(left), Px(top), Px(width), std::max(Px(height), needed));
    }

    // Position only, at the control's own size for its text.
    void PlaceAtSize(QWidget* widget, int left, int top) const {
        widget->adjustSize();
        widget->move(Px(left), Px(top));
    }

private:
    double scale_ = 1.0 / 15.0;
};

}  // namespace qlix
