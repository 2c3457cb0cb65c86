#include "frontend/app/main_window_pipeline.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "frontend/app/log_window.h"
#include "frontend/app/main_window.h"
#include "frontend/core/window_placement.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "frontend/pipeline/early_checks.h"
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
      watching_launcher_(launcher ? *launcher : *own_launcher_),
      env_{*this,
           files ? *files : disk_files_,
           watching_launcher_,
           window.Environment().program_dir,
           HostScriptFlavour(),
           window.Environment().programs_dir},
      watcher_(window.Environment().program_dir, [this] { StepMayHaveEnded(); }) {
    watching_launcher_.watcher = &watcher_;
    progress_timer_.setInterval(kCompileProgressIntervalMs);
    QObject::connect(&progress_timer_, &QTimer::timeout, &progress_timer_,
                     [this] { ShowCompileProgress(); });
}

StartOutcome Form1Pipeline::WatchingLauncher::Start(const ProcessRequest& request) {
    const StartOutcome outcome = launcher_.Start(request);
    if (outcome.started && watcher != nullptr) watcher->WatchProcess(outcome.pid);
    return outcome;
}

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
    const bool was_running = CompileRunning(state_);
    ClickCompile(state_, env_);
    ShowState(state_);
    if (!was_running && CompileRunning(state_)) {
        compile_clock_.start();
        compile_shown_running_ = true;
        progress_timer_.start();
    }
    ShowCompileProgress();
}

void Form1Pipeline::ShowCompileProgress() {
    if (!compile_shown_running_) return;
    const qint64 elapsed = compile_clock_.elapsed();
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(state_, env_);
    if (CompileRunning(state_)) {
        window_.SetCompileProgress(CompileRunningText(tools, elapsed));
        return;
    }
    compile_shown_running_ = false;
    progress_timer_.stop();
    const QString compiled = state_.Text6;
    const std::optional<ToolOutput> failed =
        compiled.isEmpty() && tools ? FailedTool(*tools) : std::nullopt;
    window_.SetCompileProgress(CompileEndedText(compiled, failed, elapsed));
}

void Form1Pipeline::StepMayHaveEnded() {
    // A window that has closed reports nothing more.
    if (!window_.isVisible()) return;
    ReadWindow();
    CheckStepsNow(state_, env_);
    ShowState(state_);
    ShowCompileProgress();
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
    ShowCompileProgress();
}

void Form1Pipeline::ShowLastPreview() {
    if (!QFileInfo::exists(PreviewPath())) {
        ShowMessage(QStringLiteral("No preview yet, please GENERATE a map and try again."));
        return;
    }
    picture_ = ShowLevelPicture(&window_, PreviewPath(), {Placer(), true});
}

bool Form1Pipeline::MakeSure() { return window_.MakeSure(); }
QString Form1Pipeline::GameDir() const { return window_.Variables().gameDIR; }
QString Form1Pipeline::ToolsDir() const { return window_.Variables().zhltDIR; }
bool Form1Pipeline::SaveDoFile() { return window_.SaveDoFile(); }
void Form1Pipeline::ShowMessage(const QString& text) { window_.ShowMessage(text); }
void Form1Pipeline::ProcessEvents() { QCoreApplication::processEvents(); }
void Form1Pipeline::CloseWindow() { window_.close(); }

void Form1Pipeline::PreviewArrived(const QString& preview_path) {
    // The main window keeps the keyboard focus: the next click is the user's.
    picture_ = ShowLevelPicture(&window_, preview_path, {Placer(), false});
    recheck_picture_ = true;
}

// Shown while the user works in the main window, which keeps the keyboard focus.
void Form1Pipeline::ShowLog(const QString& log_path) {
    ShowPipelineLog(&window_, log_path, {Placer(), false});
}

void Form1Pipeline::ShowLogWindow() { ShowPipelineLog(&window_, LogPath(), {Placer(), true}); }

std::function<void(QWidget&)> Form1Pipeline::Placer() const {
    return [this](QWidget& opened) { PlaceBeside(opened); };
}

void Form1Pipeline::PlaceBeside(QWidget& opened) const {
    const QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    // A window not yet shown has no frame: it gets the main window's.
    const QRect main_frame = window_.frameGeometry();
    const QRect main_inner = window_.geometry();
    const QSize frame_extra(main_frame.width() - main_inner.width(),
                            main_frame.height() - main_inner.height());
    // A window sized by its layout gets that size when it is first shown: take it now.
    if (!opened.testAttribute(Qt::WA_Resized)) opened.adjustSize();
    const QSize frame_size = opened.size() + frame_extra;
    std::vector<QRect> others;
    const auto children = window_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        if (child != &opened && child->isWindow() && child->isVisible()) {
            others.push_back(child->frameGeometry());
        }
    }
    const QPoint corner = qlix::PlaceBeside(main_frame, window_.PipelineButtonsArea(), frame_size,
                                            screen->availableGeometry(), others);
    opened.move(corner);
}

}  // namespace qlix
