// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box: the program's picture, its title and version, and a few lines. Its controls'
// object names are in object_names.h.

#include <QDialog>
#include <QIcon>

namespace qlix {

// The program's icon, the maze of its desktop icon, in every size it carries.
QIcon ProgramIcon();

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace qlix
