// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's side of the generate, compile and play pipeline: it runs the pipeline's
// procedures on the front end's model and lets the window show what they made of it.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/front_end_model.h"
#include "frontend/pipeline/generator_process.h"
#include "frontend/pipeline/pipeline.h"
#include "frontend/pipeline/process_launcher.h"
#include "frontend/pipeline/step_watcher.h"

namespace qlix {

class MainWindow;
class LevelPictureWindow;

class MainWindowPipeline final : public PipelineHost {
public:
    // files, launcher: nullptr for the real file system and process start.
    MainWindowPipeline(MainWindow& window, FrontEndModel& model, PipelineFiles* files,
                       ProcessLauncher* launcher);
    ~MainWindowPipeline() override;

    void Generate();  // GENERATE
    void Compile();   // COMPILE
    void Play();      // PLAY!
    // Play in the Levels window: the kept level into the game, which starts as PLAY! starts it.
    void PlayKept(const KeptLevel& level);
    void PlayNewLevel();  // Play a New Level: the three one after another
    void Stop();          // Stop, beside the compile's line
    void Tick();          // the tick timer
    // At the start: a compile an earlier window left running is shown and followed, or, ended
    // meanwhile, judged.
    void TakeUpEarlierCompile();
    // Whether the running compile will be found by the next window.
    bool CompileRecorded();
    // A step may have ended (a file came or went, a process ended): its check runs now.
    void StepMayHaveEnded();
    // The level picture of the last preview, and the log window.
    void ShowLastPreview();
    void ShowLogWindow();

    const PipelineState& State() const { return model_.State().pipeline; }
    // The clock the compile's times are taken on.
    qint64 NowMs() const { return env_.now_ms(); }
    QString PreviewPath() const;
    QString LogPath() const;
    PipelineFiles& Files() { return env_.files; }

    // PipelineHost
    bool EnsureFolders() override;
    void ShowState(const FrontEndState& state) override;
    bool SaveDoFile() override;
    void ShowMessage(const QString& text) override;
    void ShowFailure(const QString& text, const QString& details) override;
    void ProcessEvents() override;
    void CloseWindow() override;
    void PreviewArrived(const QString& preview_path) override;
    void ShowLog(const QString& log_path) override;
    void LevelKept(const KeptLevel& level) override;

private:
    // Starts processes through the launcher given and watches each for its end.
    class WatchingLauncher final : public ProcessLauncher {
    public:
        explicit WatchingLauncher(ProcessLauncher& launcher) : launcher_(launcher) {}
        StartOutcome Start(const ProcessRequest& request) override;
        bool StopProcessTree(qint64 pid) override {
            if (generator != nullptr && generator->Stop(pid, kStopGraceMs)) return true;
            return launcher_.StopProcessTree(pid);
        }
        bool HasEnded(qint64 pid) override { return launcher_.HasEnded(pid); }
        bool Adopt(qint64 pid, const QString& script) override;
        bool ProgramFound(const QString& program) override {
            return launcher_.ProgramFound(program);
        }
        StepWatcher* watcher = nullptr;
        // Runs the generator as a child, so that its exit is known; nullptr: the launcher
        // given starts it like any other process.
        GeneratorProcess* generator = nullptr;
        QString terminal;
        QString log_path;

    private:
        ProcessLauncher& launcher_;
    };

    // The generator run as a child has ended.
    void GeneratorFinished(const GeneratorExit& exit);
    // Follows the running compile's script and shows the model; the status line's refresh
    // runs while a compile does.
    void Refresh();
    // Places a window opened from here beside the main window.
    void PlaceBeside(QWidget& opened) const;
    std::function<void(QWidget&)> Placer() const;

    MainWindow& window_;
    FrontEndModel& model_;
    DiskFiles disk_files_;
    std::unique_ptr<ProcessLauncher> own_launcher_;
    WatchingLauncher watching_launcher_;
    PipelineEnv env_;
    QPointer<LevelPictureWindow> picture_;
    bool recheck_picture_ = false;
    StepWatcher watcher_;
    // While a compile runs: the status line's refresh.
    QTimer progress_timer_;
    // Last, so that it goes first: a generator still running reports to nothing.
    std::unique_ptr<GeneratorProcess> generator_process_;
};

// The status bar refreshes its compile line this often.
inline constexpr int kCompileProgressIntervalMs = 500;

// The terminal emulator to run watched consoles in: only where a desktop shows it.
QString DesktopTerminal();

}  // namespace qlix
