#pragma once
// Form3, the about box: the program's picture, its title and version, and a few lines.
//
// Controls: Image1, lblTitle, lblVersion, lblDescription, Line1 and Line2 (the double
// separator), Label1, lblDisclaimer, cmdOK.

#include <QDialog>
#include <QIcon>

namespace qlix {

// The program's icon, the maze of its desktop icon, in every size it carries.
QIcon ProgramIcon();

class Form3 : public QDialog {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);
};

}  // namespace qlix
