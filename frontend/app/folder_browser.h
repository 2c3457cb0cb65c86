#pragma once
// Form4, the folder browser: a drive list and a folder list. Opening a folder that holds the
// program looked for (a compile-tool set of kToolSets when ZHLT is set, else the game)
// closes the browser with that folder as its result; OK takes the folder shown as it is;
// Cancel closes it with none.
//
// Controls: Label1 "Looking for:", Drive1 (drive list), Dir1 (folder list), cmdChoose "OK",
// cmdOK "Cancel".
// Where there are no drive letters, Drive1 offers the file system's roots the user can
// reach, and the home folder.

#include <QDialog>
#include <QStringList>

#include "settings/frontend_dofile.h"

class QComboBox;
class QListWidget;

namespace qlix {

class Form4 : public QDialog {
    Q_OBJECT

public:
    Form4(bool zhlt, FolderStyle style, const QString& start_folder, QWidget* parent = nullptr);

    // The folder list's folder changes: it shows it and tests it for the program.
    void SetFolder(const QString& folder);
    // Picks a drive of the drive list by its index.
    void PickDrive(int index);
    // OK: the folder shown becomes the result, whatever it holds (the next check tells).
    void ChooseShownFolder();

    QString CurrentFolder() const { return folder_; }
    // The folder that holds the program, with the platform's separators; empty until found.
    QString FoundFolder() const { return found_; }
    bool LooksForTools() const { return ZHLT; }

    QComboBox* Drive1() const { return drive1_; }
    QListWidget* Dir1() const { return dir1_; }

    // The drive list's entries: drive roots, or reachable mount points and the home folder.
    static QStringList DriveRoots(FolderStyle style);

private:
    void ShowFolder();
    // The folder as it is stored: the platform's separators, no separator at the end.
    QString StoredForm(const QString& folder) const;

    bool ZHLT;
    FolderStyle style_;
    QString folder_;
    QString found_;
    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    int shown_drive_ = -1;
};

}  // namespace qlix
