#pragma once
// Form1's side of the generate, compile and play pipeline: it hands the pipeline the
// window's boxes, buttons and status boxes, and shows what the pipeline made of them.

#include <QPointer>
#include <QString>

#include <memory>

#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

class Form1;
class LevelPictureWindow;

class Form1Pipeline final : public PipelineHost {
 public:
  // files, launcher: nullptr for the real file system and process start.
  Form1Pipeline(Form1& window, PipelineFiles* files, ProcessLauncher* launcher);
  ~Form1Pipeline() override;

  void Generate();  // Command1
  void Compile();   // Command2
  void Play();      // Command3
  void Tick();      // Timer1
  // The level picture of the last preview, and the log window.
  void ShowLastPreview();
  void ShowLogWindow();

  const PipelineState& State() const { return state_; }
  QString PreviewPath() const;
  QString LogPath() const;

  // PipelineHost
  bool MakeSure() override;
  QString GameDir() const override;
  QString ToolsDir() const override;
  void ShowState(const PipelineState& state) override;
  bool SaveDoFile() override;
  void ShowMessage(const QString& text) override;
  void ProcessEvents() override;
  void CloseWindow() override;
  void PreviewArrived(const QString& preview_path) override;
  void ShowLog(const QString& log_path) override;

 private:
  // The window's controls are the truth for what the user sees and types; the counters and
  // flags live only here.
  void ReadWindow();

  Form1& window_;
  DiskFiles disk_files_;
  std::unique_ptr<ProcessLauncher> own_launcher_;
  PipelineEnv env_;
  PipelineState state_;
  QPointer<LevelPictureWindow> picture_;
  bool recheck_picture_ = false;
};

// The terminal emulator to run watched consoles in: only where a desktop shows it.
QString DesktopTerminal();

}  // namespace qlix
