// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window "Quellix Front-End": the 28 generation settings, the seed, name and preview
// choices, the presets, and the GENERATE / COMPILE / PLAY! buttons with their status boxes.
// The controls' object names are in object_names.h; every control is reachable through
// Controls().
//
// The three buttons and the tick timer run the generate, compile and play pipeline
// (MainWindowPipeline), which checks the two folders first on every click.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/app/eliding_label.h"
#include "frontend/core/compile_profile.h"
#include "frontend/core/config_file.h"
#include "frontend/core/folders.h"
#include "frontend/core/presets.h"
#include "frontend/core/processors.h"
#include "frontend/pipeline/front_end_model.h"
#include "settings/frontend_dofile.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qlix {

class LevelsWindow;
class MainWindowPipeline;
class SettingsDialog;
class PipelineFiles;
class ProcessLauncher;
class WindowPrompts;

inline const QString kMainWindowCaption = QStringLiteral("Quellix Front-End");
inline const QString kExitLosesCompilingMap = QStringLiteral(
    "Quellix will lose track of the currently compiling map if you exit now. Exit anyway?");
inline const QString kExitCompileGoesOn = QStringLiteral(
    "The compile goes on if you exit now, and the next start of Quellix picks it up. Exit "
    "anyway?");
inline const QString kExitLosesUnsavedSettings = QStringLiteral(
    "\n\nExit anyway and lose what could not be saved, or keep the window open and try again?");
inline const QString kHelpFileName = QStringLiteral("help.txt");
inline const QString kDoFileFileName = QStringLiteral("dofile.txt");

// Where the window finds its files and how it talks to the user.
struct MainWindowEnvironment {
    // The folder of every file of the front end, with the platform's separators: the program
    // folder, or the user's data folder for a system install (ChooseWorkingFolder).
    QString files_dir;
    // Where the programs and the shipped help.txt are installed; empty: files_dir.
    QString install_dir;
    QString shipped_dir;
    QString home_dir;  // searched for the game outside Windows
    Platform platform = HostPlatform();
    QStringList posix_tool_dirs = SearchPlaces{}.posix_tool_dirs;
    WindowPrompts* prompts = nullptr;  // nullptr: real message boxes and dialogs
    // The pipeline's file operations and process start; nullptr: the real ones.
    PipelineFiles* pipeline_files = nullptr;
    ProcessLauncher* launcher = nullptr;
    // The processors the compile tools may use (SystemProcessorCount); empty: Quellix gives the
    // tools no thread count and their lines are their profile's alone.
    ProcessorCount processor_count;
};

struct MainWindowControls {
    QGroupBox* monsters_frame = nullptr;
    QGroupBox* powerups_frame = nullptr;
    QGroupBox* seed_frame = nullptr;
    QGroupBox* map_name_frame = nullptr;
    QGroupBox* preview_frame = nullptr;
    // The monster limit, then the 13 monster kinds in key order.
    std::array<QLabel*, kMonsterBoxCount> monster_labels{};
    std::array<QLineEdit*, kMonsterBoxCount> monster_boxes{};
    QLabel* frequency_label = nullptr;
    QLineEdit* frequency_box = nullptr;
    std::array<QCheckBox*, kWeaponCount> weapon_boxes{};  // in key order
    QRadioButton* random_seed_option = nullptr;           // "Random"
    QRadioButton* specified_seed_option = nullptr;        // "Specify:"
    QLineEdit* seed_box = nullptr;
    QRadioButton* name_after_seed_option = nullptr;  // "Name after seed"
    QRadioButton* specified_name_option = nullptr;   // "Specify: (no extension)"
    QLineEdit* map_name_box = nullptr;
    QCheckBox* console_preview_box = nullptr;  // "On command prompt"
    QCheckBox* notepad_preview_box = nullptr;  // "In Notepad"
    QPushButton* generate_button = nullptr;
    QLineEdit* generated_map_box = nullptr;  // the generated map's file name
    QPushButton* compile_button = nullptr;
    QLineEdit* compiled_level_box = nullptr;  // the compiled level's file name
    QPushButton* play_button = nullptr;
    // Play a New Level: the File menu's command (Ctrl+N) and the small button beside GENERATE.
    QAction* new_level_command = nullptr;
    QPushButton* new_level_button = nullptr;
    std::array<QFrame*, 10> arrow_strokes{};  // two arrows, a shaft and four head strokes each
    QTimer* tick_timer = nullptr;             // the pipeline's tick, from Load to close
    // The status bar's line on the running compile: its tool, its time, how it ended.
    ElidingLabel* compile_progress = nullptr;
    // While a compile runs: how far it is over its four tools, and Stop.
    QProgressBar* compile_progress_bar = nullptr;
    QPushButton* stop_compile_button = nullptr;
    // The compile profile: Quick, Normal or Final.
    QComboBox* compile_profile_box = nullptr;
    // The generated level waiting for COMPILE: its seed on the status bar, and its code copied
    // from the File menu.
    QLabel* generated_level_line = nullptr;
    QAction* copy_level_code = nullptr;
};

class MainWindow : public QMainWindow, private EnsureFoldersUi {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load sequence, before the window is first shown: config.txt, EnsureFolders (its
    // result ignored), LoadDoFile, and the tick timer starts.
    void Load();

    // Checks the two folders, searching for them or asking the user (see qlix::EnsureFolders).
    bool EnsureFolders();
    // Normalises the number boxes and writes dofile.txt whole; false when it could not be
    // written (the user has then been told).
    bool SaveDoFile();
    // Reads dofile.txt into the controls; without one, the shipped settings.
    void LoadDoFile();

    void ApplyPreset(PresetKind kind);
    void OpenSettingsDialog() override;              // modal SettingsDialog
    void ShowAbout();                                // modal AboutBox
    void OpenHelp();                                 // help.txt with its associated program
    void ShowMessage(const QString& text) override;  // an OK box

    // What the window shows: the settings, the folders and the pipeline's state.
    FrontEndModel& Model() { return model_; }
    const FrontEndModel& Model() const { return model_; }
    const MainWindowControls& Controls() const { return controls_; }
    const MainWindowEnvironment& Environment() const { return environment_; }
    WindowPrompts& Prompts() { return *prompts_; }
    SearchPlaces Places() const;

    // The three buttons and the timer.
    void GenerateClicked();
    void CompileClicked();
    void PlayClicked();
    void PlayNewLevelClicked();
    void TimerTicked();
    // The level picture of the last preview, and the pipeline log.
    void ShowLastPreview();
    void ShowLog();
    // "Enter Level Code…": a sound code sets the settings and the seed, and the player is told
    // either way. The Levels window of the kept levels, opened or raised.
    void EnterLevelCode();
    LevelsWindow& ShowLevels();
    // "Copy Level Code": the code of the generated level waiting for COMPILE to the clipboard.
    void CopyGeneratedLevelCode();
    // A compile kept its level: an open Levels window lists it.
    void LevelKept();
    // Play in the Levels window: the kept level of that folder into the game, which starts.
    void PlayKeptLevel(const QString& level_folder);

    MainWindowPipeline& Pipeline() { return *pipeline_; }

    // The controls show this state (the model's, or one the pipeline hands over).
    void ShowState(const FrontEndState& state);
    // The compile's line, and while it runs its progress bar and Stop, as the state says now.
    void ShowCompileStatus(const PipelineState& pipeline);
    void StopClicked();
    // The pipeline buttons, their status boxes and the compile's line, on the screen: what a
    // window opened beside this one must not cover.
    QRect PipelineButtonsArea() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // The window at its normal size, or as much of it as the screen holds, centred there.
    void FitOnScreen(QSize normal);
    void BuildMenus();
    // The user's edits of the settings' controls go into the model.
    void BindSettingsControls();
    void EditSettings(const std::function<void(SettingsTexts&)>& edit);
    // The controls show the model's state.
    void ShowModel();
    static void ShowSettingText(QLineEdit& box, const std::string& text);
    // The unload sequence; false cancels the close.
    bool Unload();
    // The profile chosen in the window goes into the model and its file at once.
    void ChooseCompileProfile(CompileProfile profile);
    // config.txt written whole; the user is told when it could not be.
    void WriteConfig();
    // The same without telling: why it could not be written.
    std::optional<QString> SaveConfig();
    // SaveDoFile without telling: why dofile.txt could not be written.
    std::optional<QString> WriteDoFile();

    MainWindowEnvironment environment_;
    std::unique_ptr<WindowPrompts> own_prompts_;
    WindowPrompts* prompts_ = nullptr;
    FrontEndModel model_;
    MainWindowControls controls_;
    bool showing_model_ = false;
    QPointer<SettingsDialog> settings_dialog_;
    QPointer<LevelsWindow> levels_window_;
    std::unique_ptr<MainWindowPipeline> pipeline_;
    bool unloaded_ = false;
    // config.txt as read at the start, and which folders the player has since chosen in
    // Settings: a folder missing now is written back as read, not erased.
    Folders config_read_;
    FolderChoices folder_choices_;
    // A file that could not be read and could not be kept as NAME.bak is not written over at
    // the close.
    bool config_may_write_over_ = true;
    bool dofile_may_write_over_ = true;
    bool closing_ = false;
};

}  // namespace qlix
