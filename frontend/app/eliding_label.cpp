// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/eliding_label.h"

#include <QPainter>

namespace qlix {

// Keeps the whole text in the label and its tooltip and shortens it only while painting, so a new
// width needs no new text.
void ElidingLabel::SetWholeText(const QString& text) {
    setText(text);
    setToolTip(text);
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.drawText(room, static_cast<int>(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
}

}  // namespace qlix
