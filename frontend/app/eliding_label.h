// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label that shows as much of its text as its width holds, the middle left out
// ("…"), and the whole text as its tooltip: a line that names a folder must not push the
// status bar's other parts off the window.

#include <QLabel>

namespace qlix {

class ElidingLabel final : public QLabel {
public:
    using QLabel::QLabel;

    void SetWholeText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qlix
