// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widgets' object names, in one table: the names the front end's original forms gave their
// windows and controls, kept so that tests, screenshots and accessibility tools find every
// control by the name it has always had. The code calls the controls by what they are; only
// this table knows the old names. An indexed control Name(i) is called "Name_i".

#include <QString>

namespace qlix::object_names {

// The main window and its controls.
inline const QString kMainWindow = QStringLiteral("Form1");
inline const QString kMonstersFrame = QStringLiteral("Frame1");
inline const QString kMonsterLabel = QStringLiteral("Label1");  // indexed, 0 to 13
inline const QString kMonsterBox = QStringLiteral("Text1");     // indexed, 0 to 13
inline const QString kPowerupsFrame = QStringLiteral("Frame2");
inline const QString kFrequencyLabel = QStringLiteral("Label2");
inline const QString kFrequencyBox = QStringLiteral("Text2");
inline const QString kWeaponBox = QStringLiteral("Check1");  // indexed, 0 to 12
inline const QString kSeedFrame = QStringLiteral("Frame3");
inline const QString kRandomSeedOption = QStringLiteral("Option1");
inline const QString kSpecifiedSeedOption = QStringLiteral("Option2");
inline const QString kSeedBox = QStringLiteral("Text3");
inline const QString kMapNameFrame = QStringLiteral("Frame4");
inline const QString kNameAfterSeedOption = QStringLiteral("Option3");
inline const QString kSpecifiedNameOption = QStringLiteral("Option4");
inline const QString kMapNameBox = QStringLiteral("Text4");
inline const QString kPreviewFrame = QStringLiteral("Frame5");
inline const QString kConsolePreviewBox = QStringLiteral("Check2");
inline const QString kNotepadPreviewBox = QStringLiteral("Check3");
inline const QString kGenerateButton = QStringLiteral("Command1");
inline const QString kGeneratedMapBox = QStringLiteral("Text5");
inline const QString kCompileButton = QStringLiteral("Command2");
inline const QString kCompiledLevelBox = QStringLiteral("Text6");
inline const QString kPlayButton = QStringLiteral("Command3");
// Play a New Level: the File menu's command and its button beside GENERATE.
inline const QString kNewLevelCommand = QStringLiteral("mnuPlayNewLevel");
inline const QString kNewLevelButton = QStringLiteral("cmdPlayNewLevel");
inline const QString kArrowStroke = QStringLiteral("Line");  // numbered, Line1 to Line10
inline const QString kTickTimer = QStringLiteral("Timer1");
inline const QString kCompileProgress = QStringLiteral("CompileProgress");
inline const QString kCompileProgressBar = QStringLiteral("CompileProgressBar");
inline const QString kStopCompileButton = QStringLiteral("cmdStopCompile");
inline const QString kCompileProfileBox = QStringLiteral("CompileProfile");
inline const QString kClientArea = QStringLiteral("client");

// The main window's menu commands.
inline const QString kSettingsCommand = QStringLiteral("mnuSettings");
inline const QString kExitCommand = QStringLiteral("mnuExit");
inline const QString kDefaultPresetCommand = QStringLiteral("mnuDefault");
inline const QString kRealisticPresetCommand = QStringLiteral("mnuRealistic");
inline const QString kNothingPresetCommand = QStringLiteral("mnuNothing");
inline const QString kLevelPictureCommand = QStringLiteral("mnuLevelPicture");
inline const QString kLogCommand = QStringLiteral("mnuLog");
inline const QString kHelpCommand = QStringLiteral("mnuHelp");
inline const QString kAboutCommand = QStringLiteral("mnuAbout");

// The settings dialog.
inline const QString kSettingsDialog = QStringLiteral("Form2");
inline const QString kGameFolderLabel = QStringLiteral("Label1");
inline const QString kBrowseGameButton = QStringLiteral("Command1");
inline const QString kGameFolderBox = QStringLiteral("Text1");
inline const QString kToolsFolderLabel = QStringLiteral("Label2");
inline const QString kBrowseToolsButton = QStringLiteral("Command2");
inline const QString kToolsFolderBox = QStringLiteral("Text2");
inline const QString kToolsDownloadLabel = QStringLiteral("Label3");
inline const QString kToolsInstallerLabel = QStringLiteral("Label4");

// The about box.
inline const QString kAboutBox = QStringLiteral("Form3");
inline const QString kAboutPicture = QStringLiteral("Image1");
inline const QString kAboutTitle = QStringLiteral("lblTitle");
inline const QString kAboutVersion = QStringLiteral("lblVersion");
inline const QString kAboutDescription = QStringLiteral("lblDescription");
inline const QString kAboutGreyLine = QStringLiteral("Line1");
inline const QString kAboutWhiteLine = QStringLiteral("Line2");
inline const QString kAboutNote = QStringLiteral("Label1");
inline const QString kAboutDisclaimer = QStringLiteral("lblDisclaimer");

// The folder browser.
inline const QString kFolderBrowser = QStringLiteral("Form4");
inline const QString kLookingForLabel = QStringLiteral("Label1");
inline const QString kDriveList = QStringLiteral("Drive1");
inline const QString kFolderList = QStringLiteral("Dir1");

// The button that closes a dialog: OK, or Cancel in the folder browser.
inline const QString kDialogCloseButton = QStringLiteral("cmdOK");
// The folder browser's OK, which takes the folder shown.
inline const QString kChooseFolderButton = QStringLiteral("cmdChoose");

// The log window.
inline const QString kLogWindow = QStringLiteral("LogWindow");
inline const QString kLogText = QStringLiteral("LogText");

}  // namespace qlix::object_names
