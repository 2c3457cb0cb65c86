// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder browser: a drive list and a folder list. Opening a folder that holds the program
// looked for (a compile-tool set of kToolSets, or the game) closes the browser with that folder
// as its result; OK takes the folder shown as it is; Cancel closes it with none. Where there are no
// drive letters, the drive list offers the file system's roots the user can reach, and the home
// folder. Its controls' object names are in object_names.h.

#include <QDialog>
#include <QStringList>

#include "settings/frontend_dofile.h"

class QComboBox;
class QListWidget;

namespace qlix {

class FolderBrowser : public QDialog {
    Q_OBJECT

public:
    FolderBrowser(bool looks_for_tools, Platform platform, const QString& start_folder,
                  QWidget* parent = nullptr);

    // The folder list's folder changes: it shows it and tests it for the program.
    void SetFolder(const QString& folder);
    // Picks a drive of the drive list by its index.
    void PickDrive(int index);
    // OK: the folder shown becomes the result, whatever it holds (the next check tells).
    void ChooseShownFolder();

    QString CurrentFolder() const { return folder_; }
    // The folder that holds the program, with the platform's separators; empty until found.
    QString FoundFolder() const { return found_; }
    bool LooksForTools() const { return looks_for_tools_; }

    QComboBox* DriveList() const { return drive_list_; }
    QListWidget* FolderList() const { return folder_list_; }

    // The drive list's entries: drive roots, or reachable mount points and the home folder.
    static QStringList DriveRoots(Platform platform);

private:
    void ShowFolder();
    // The folder as it is stored: the platform's separators, no separator at the end.
    QString StoredForm(const QString& folder) const;

    bool looks_for_tools_;
    Platform platform_;
    QString folder_;
    QString found_;
    QComboBox* drive_list_ = nullptr;
    QListWidget* folder_list_ = nullptr;
    int shown_drive_ = -1;
};

}  // namespace qlix
