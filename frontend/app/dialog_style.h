// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look the three dialogs share: a fixed-size tool window without minimise and maximise
// buttons, out of the task bar, centred on its owner.

#include <QDialog>

namespace qlix {

inline void MakeToolDialog(QDialog& dialog, QSize size) {
    dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setModal(true);
    dialog.setFixedSize(size);
    if (const QWidget* owner = dialog.parentWidget()) {
        QRect placed(QPoint(), size);
        placed.moveCenter(owner->frameGeometry().center());
        dialog.move(placed.topLeft());
    }
}

}  // namespace qlix
