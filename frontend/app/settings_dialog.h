// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings dialog: the game folder and the compile-tools folder, typed or found with the
// folder browser. Its closing, however it happens, stores both boxes unchecked. Its controls'
// object names are in object_names.h.

#include <QDialog>
#include <optional>

#include "frontend/core/folders.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qlix {

class WindowPrompts;

// Where the compile tools players use today are published, for Windows and Linux.
inline const QString kToolsDownloadPage =
    QStringLiteral("https://github.com/seedee/SDHLT/releases");

// The dialog's texts for the platform: Windows speaks of HL.EXE and Zoner's tools as it always
// did; elsewhere of hl_linux and of the tools by the names of the set the tools folder holds.
struct SettingsDialogLabels {
    QString game_label;
    QString tools_label;
    QString get_tools;
    QString postscript;
};
SettingsDialogLabels SettingsDialogTexts(Platform platform,
                                         const std::optional<ToolSet>& tools_found);

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `start_folder` is where the folder browser opens.
    SettingsDialog(Folders& folders, Platform platform, QString start_folder,
                   WindowPrompts& prompts, QWidget* parent = nullptr);

    QLineEdit* GameFolderBox() const { return game_folder_box_; }
    QLineEdit* ToolsFolderBox() const { return tools_folder_box_; }

    // The two Browse buttons: the folder browser looking for the game (false) or the compile
    // tools (true); a folder it finds goes into the matching box.
    void Browse(bool looks_for_tools);

    // Stores the boxes and closes; a folder name the level cannot hold (a double quote, a line
    // break) is refused, saying why, and the dialog stays open.
    void done(int result) override;
    // Closes for the window's closing: stores only the usable names.
    void CloseForExit();

private:
    // The compile folder's label names the tools the folder typed holds.
    void ShowToolNames();

    Folders& folders_;
    Platform platform_;
    QString start_folder_;
    WindowPrompts& prompts_;
    QLineEdit* game_folder_box_ = nullptr;
    QLineEdit* tools_folder_box_ = nullptr;
    QLabel* tools_folder_label_ = nullptr;
    bool closing_for_exit_ = false;
};

}  // namespace qlix
