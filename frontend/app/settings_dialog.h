#pragma once
// Form2, the settings dialog: the game folder and the compile-tools folder, typed or found
// with the folder browser. Its closing, however it happens, stores both boxes unchecked.
//
// Controls: Label1, Command1 "Browse" (for the game), Text1 (game folder), Label2,
// Command2 "Browse" (for the compile tools), Text2 (tools folder), Label3, Label4, cmdOK.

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
struct SettingsTexts {
    QString game_label;
    QString tools_label;
    QString get_tools;
    QString postscript;
};
SettingsTexts SettingsDialogTexts(FolderStyle style, const std::optional<ToolSet>& tools_found);

class Form2 : public QDialog {
    Q_OBJECT

public:
    // `start_folder` is where the folder browser opens.
    Form2(Folders& folders, FolderStyle style, QString start_folder, WindowPrompts& prompts,
          QWidget* parent = nullptr);

    QLineEdit* Text1() const { return text1_; }
    QLineEdit* Text2() const { return text2_; }

    // The two Browse buttons: the folder browser looking for the game (false) or the compile
    // tools (true); a folder it finds goes into the matching box.
    void Browse(bool zhlt);

    void done(int result) override;

private:
    // The compile folder's label names the tools the folder typed holds.
    void ShowToolNames();

    Folders& folders_;
    FolderStyle style_;
    QString start_folder_;
    WindowPrompts& prompts_;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLabel* label2_ = nullptr;
};

}  // namespace qlix
