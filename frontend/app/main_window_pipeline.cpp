#include "frontend/app/main_window_pipeline.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "frontend/app/main_window.h"
#include "frontend/app/log_window.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "frontend/pipeline/process_launcher.h"

namespace qlix {

QString DesktopTerminal() {
  const QString platform = QGuiApplication::platformName();
  const bool desktop = platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
  return desktop ? FindTerminalEmulator() : QString();
}

Form1Pipeline::Form1Pipeline(Form1& window, PipelineFiles* files, ProcessLauncher* launcher)
    : window_(window),
      own_launcher_(launcher ? nullptr
                             : std::make_unique<QtProcessLauncher>(
                                   DesktopTerminal(),
                                   JoinPath(HostScriptFlavour(), window.Environment().program_dir,
                                            kPipelineLogFile))),
      env_{*this, files ? *files : disk_files_, launcher ? *launcher : *own_launcher_,
           window.Environment().program_dir, HostScriptFlavour(),
           window.Environment().programs_dir} {}

Form1Pipeline::~Form1Pipeline() = default;

QString Form1Pipeline::PreviewPath() const {
  return JoinPath(env_.flavour, env_.program_dir, kMapPreviewFile);
}

QString Form1Pipeline::LogPath() const {
  return JoinPath(env_.flavour, env_.program_dir, kPipelineLogFile);
}

void Form1Pipeline::ReadWindow() {
  const Form1Controls& c = window_.Controls();
  WindowChoices& choices = state_.choices;
  choices.seed_random = c.Option1->isChecked();
  choices.seed_text = c.Text3->text();
  choices.name_after_seed = c.Option3->isChecked();
  choices.map_name = c.Text4->text();
  choices.console_preview = c.Check2->isChecked();
  choices.notepad_preview = c.Check3->isChecked();
  state_.generate_enabled = c.Command1->isEnabled();
  state_.compile_enabled = c.Command2->isEnabled();
  state_.play_enabled = c.Command3->isEnabled();
  state_.Text5 = c.Text5->text();
  state_.Text6 = c.Text6->text();
  state_.Text6Tag = window_.Text6Tag();
}

void Form1Pipeline::ShowState(const PipelineState& state) {
  const Form1Controls& c = window_.Controls();
  const WindowChoices& choices = state.choices;
  (choices.seed_random ? c.Option1 : c.Option2)->setChecked(true);
  c.Text3->setText(choices.seed_text);
  (choices.name_after_seed ? c.Option3 : c.Option4)->setChecked(true);
  c.Text4->setText(choices.map_name);
  c.Check2->setChecked(choices.console_preview);
  c.Check3->setChecked(choices.notepad_preview);
  c.Command1->setEnabled(state.generate_enabled);
  c.Command2->setEnabled(state.compile_enabled);
  c.Command3->setEnabled(state.play_enabled);
  c.Text5->setText(state.Text5);
  c.Text6->setText(state.Text6);
  window_.SetText6Tag(state.Text6Tag);
}

void Form1Pipeline::Generate() {
  ReadWindow();
  ClickGenerate(state_, env_);
  ShowState(state_);
}

void Form1Pipeline::Compile() {
  ReadWindow();
  ClickCompile(state_, env_);
  ShowState(state_);
}

void Form1Pipeline::Play() {
  ReadWindow();
  // Nothing after this: the window may be closing. The pipeline has shown its state.
  ClickPlay(state_, env_);
}

void Form1Pipeline::Tick() {
  ReadWindow();
  // A picture shown on the tick that found the preview may have caught the file while its
  // last lines were still being written; one tick later it is read again.
  if (recheck_picture_) {
    recheck_picture_ = false;
    if (picture_ && picture_->isVisible() && !picture_->Picture().problems.isEmpty()) {
      picture_->Reload();
    }
  }
  TimerTick(state_, env_);
  ShowState(state_);
}

void Form1Pipeline::ShowLastPreview() {
  if (!QFileInfo::exists(PreviewPath())) {
    ShowMessage(QStringLiteral("No preview yet, please GENERATE a map and try again."));
    return;
  }
  picture_ = ShowLevelPicture(&window_, PreviewPath());
}

bool Form1Pipeline::MakeSure() { return window_.MakeSure(); }
QString Form1Pipeline::GameDir() const { return window_.Variables().gameDIR; }
QString Form1Pipeline::ToolsDir() const { return window_.Variables().zhltDIR; }
bool Form1Pipeline::SaveDoFile() { return window_.SaveDoFile(); }
void Form1Pipeline::ShowMessage(const QString& text) { window_.ShowMessage(text); }
void Form1Pipeline::ProcessEvents() { QCoreApplication::processEvents(); }
void Form1Pipeline::CloseWindow() { window_.close(); }

void Form1Pipeline::PreviewArrived(const QString& preview_path) {
  picture_ = ShowLevelPicture(&window_, preview_path);
  recheck_picture_ = true;
}

void Form1Pipeline::ShowLog(const QString& log_path) { ShowPipelineLog(&window_, log_path); }

void Form1Pipeline::ShowLogWindow() { ShowPipelineLog(&window_, LogPath()); }

}  // namespace qlix
