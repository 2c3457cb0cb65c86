#pragma once
// Form1, the main window "Quellix Front-End": the 28 generation settings, the seed, name and
// preview choices, the presets, and the GENERATE / COMPILE / PLAY! buttons.
//
// Controls keep their form names; an indexed control Name(i) has the object name "Name_i":
//   Frame1 "Monsters"           Label1_0 .. Label1_13, Text1_0 .. Text1_13 (monster boxes)
//   Frame2 "Powerups"           Label2, Text2 (frequency box), Check1_0 .. Check1_12 (weapons)
//   Frame3 "Generation Seed"    Option1 "Random", Option2 "Specify:", Text3 (seed box)
//   Frame4 "Map Name"           Option3 "Name after seed", Option4 "Specify: (no extension)",
//                               Text4 (map-name box)
//   Frame5 "Map Preview"        Check2 "On command prompt", Check3 "In Notepad"
//   Command1 "GENERATE", Text5 (generated map's name), Command2 "COMPILE", Text6 (compiled
//   map's name; its hidden tag is the dynamic property "Tag"), Command3 " PLAY!"
//   Line1 .. Line10 (the two arrows), Timer1 (QTimer, 4000 ms, running from Load to close)
//   CompileProgress (status bar line on the running compile)
//   Menu actions: mnuSettings, mnuExit, mnuDefault, mnuRealistic, mnuNothing,
//   mnuLevelPicture, mnuLog, mnuHelp, mnuAbout
// Every control is also reachable through Controls().
//
// The three buttons and Timer1 run the generate, compile and play pipeline (Form1Pipeline),
// which calls MakeSure first on every click.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "frontend/core/folders.h"
#include "frontend/core/presets.h"
#include "settings/frontend_dofile.h"

class QCheckBox;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qlix {

class Form1Pipeline;
class Form2;
class PipelineFiles;
class ProcessLauncher;
class WindowPrompts;

inline const QString kMainWindowCaption = QStringLiteral("Quellix Front-End");
inline const QString kExitLosesCompiledMap = QStringLiteral(
    "Quellix will not be able to run the compiled map if you exit now. Exit anyway?");
inline const QString kExitLosesCompilingMap = QStringLiteral(
    "Quellix will lose track of the currently compiling map if you exit now. Exit anyway?");
inline const QString kHelpFileName = QStringLiteral("help.txt");
inline const QString kDoFileFileName = QStringLiteral("dofile.txt");

inline constexpr int kTimer1IntervalMs = 4000;

// Where the window finds its files and how it talks to the user.
struct Form1Environment {
    // The folder of every file of the front end, with the platform's separators: the program
    // folder, or the user's data folder for a system install (ChooseWorkingFolder).
    QString program_dir;
    // Where the programs and the shipped help.txt are installed; empty: program_dir.
    QString programs_dir;
    QString shipped_dir;
    QString home_dir;  // searched for the game outside Windows
    FolderStyle style = HostFolderStyle();
    QStringList posix_tool_dirs = SearchPlaces{}.posix_tool_dirs;
    WindowPrompts* prompts = nullptr;  // nullptr: real message boxes and dialogs
    // The pipeline's file operations and process start; nullptr: the real ones.
    PipelineFiles* pipeline_files = nullptr;
    ProcessLauncher* launcher = nullptr;
};

// The window's variables outside its controls; gameDIR and zhltDIR come from Folders. The
// pipeline's tempBatTicks, compileDelayTicks, previewPending and compileWatch are kept with
// its other state in PipelineState (Pipeline().State()).
struct Form1Variables : Folders {
    QString quoteChar;
};

struct Form1Controls {
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLabel*, kMonsterBoxCount> Label1{};
    std::array<QLineEdit*, kMonsterBoxCount> Text1{};
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    std::array<QCheckBox*, kWeaponCount> Check1{};
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QLineEdit* Text4 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* Command3 = nullptr;
    std::array<QFrame*, 10> Line{};  // Line1 .. Line10
    QTimer* Timer1 = nullptr;
    // The status bar's line on the running compile: its tool, its time, how it ended.
    QLabel* CompileProgress = nullptr;
};

class Form1 : public QMainWindow, private MakeSureUi {
    Q_OBJECT

public:
    explicit Form1(Form1Environment environment, QWidget* parent = nullptr);
    ~Form1() override;

    // The load sequence, before the window is first shown: quoteChar, config.txt, MakeSure
    // (its result ignored), LoadDoFile, and Timer1 starts.
    void Load();

    // Checks the two folders, searching for them or asking the user (see qlix::MakeSure).
    bool MakeSure();
    // Normalises the number boxes and writes dofile.txt whole; false when it could not be
    // written (the user has then been told).
    bool SaveDoFile();
    // Reads dofile.txt (created empty when missing) into the controls.
    void LoadDoFile();

    void ApplyPreset(PresetKind kind);
    void OpenSettingsDialog() override;              // modal Form2
    void ShowAbout();                                // modal Form3
    void OpenHelp();                                 // help.txt with its associated program
    void ShowMessage(const QString& text) override;  // an OK box

    // The controls' texts and states as dofile.txt holds them, and back.
    DoFileWindowTexts WindowTexts() const;
    void ShowWindowTexts(const DoFileWindowTexts& texts);

    Form1Variables& Variables() { return variables_; }
    const Form1Variables& Variables() const { return variables_; }
    QString& gameDIR() { return variables_.gameDIR; }
    QString& zhltDIR() { return variables_.zhltDIR; }
    const Form1Controls& Controls() const { return controls_; }
    const Form1Environment& Environment() const { return environment_; }
    WindowPrompts& Prompts() { return *prompts_; }
    SearchPlaces Places() const;

    // The hidden tag of Text6: the name it shows when the running compile ends.
    QString Text6Tag() const;
    void SetText6Tag(const QString& tag);

    // The three buttons and the timer.
    void Command1Click();
    void Command2Click();
    void Command3Click();
    void Timer1Tick();
    // The level picture of the last preview, and the pipeline log.
    void ShowLastPreview();
    void ShowLog();

    Form1Pipeline& Pipeline() { return *pipeline_; }

    void SetCompileProgress(const QString& text);
    // The pipeline buttons, their status boxes and the compile's line, on the screen: what a
    // window opened beside this one must not cover.
    QRect PipelineButtonsArea() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    // The unload sequence; false cancels the close.
    bool Unload();

    Form1Environment environment_;
    std::unique_ptr<WindowPrompts> own_prompts_;
    WindowPrompts* prompts_ = nullptr;
    Form1Variables variables_;
    Form1Controls controls_;
    QPointer<Form2> settings_dialog_;
    std::unique_ptr<Form1Pipeline> pipeline_;
    bool unloaded_ = false;
};

}  // namespace qlix
