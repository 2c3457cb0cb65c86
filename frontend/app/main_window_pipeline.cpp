// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/main_window_pipeline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "frontend/app/log_window.h"
#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/core/window_placement.h"
#include "frontend/levelpicture/level_picture_window.h"
#include "frontend/pipeline/early_checks.h"
#include "frontend/pipeline/level_keeping.h"
#include "frontend/pipeline/new_level_chain.h"
#include "frontend/pipeline/process_launcher.h"
#include "frontend/pipeline/running_compile.h"

namespace qlix {

QString DesktopTerminal() {
    const QString platform = QGuiApplication::platformName();
    const bool desktop = platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
    return desktop ? FindTerminalEmulator() : QString();
}

MainWindowPipeline::MainWindowPipeline(MainWindow& window, FrontEndModel& model,
                                       PipelineFiles* files, ProcessLauncher* launcher)
    : window_(window),
      model_(model),
      own_launcher_(
          launcher ? nullptr
                   : std::make_unique<QtProcessLauncher>(
                         DesktopTerminal(), JoinPath(HostPlatform(), window.Environment().files_dir,
                                                     kPipelineLogFile))),
      watching_launcher_(launcher ? *launcher : *own_launcher_),
      env_{*this,
           files ? *files : disk_files_,
           watching_launcher_,
           window.Environment().files_dir,
           HostPlatform(),
           window.Environment().install_dir},
      watcher_(window.Environment().files_dir, [this] { StepMayHaveEnded(); }) {
    env_.processor_count = window.Environment().processor_count;
    watching_launcher_.watcher = &watcher_;
    if (own_launcher_) {
        generator_process_ = std::make_unique<GeneratorProcess>(
            [this](const GeneratorExit& exit) { GeneratorFinished(exit); });
        watching_launcher_.generator = generator_process_.get();
        watching_launcher_.terminal = DesktopTerminal();
        watching_launcher_.log_path = LogPath();
    }
    progress_timer_.setInterval(kCompileProgressIntervalMs);
    QObject::connect(&progress_timer_, &QTimer::timeout, &progress_timer_, [this] { Refresh(); });
}

StartOutcome MainWindowPipeline::WatchingLauncher::Start(const ProcessRequest& request) {
    if (request.report_exit && generator != nullptr) {
        if (std::optional<StartOutcome> child =
                generator->Start(request, HostPlatform(), terminal, log_path)) {
            child->exit_reported = child->started;
            return *child;
        }
    }
    const StartOutcome outcome = launcher_.Start(request);
    if (outcome.started && watcher != nullptr) watcher->WatchProcess(outcome.pid);
    return outcome;
}

// A compile taken over from an earlier window is watched for its end like one started here.
bool MainWindowPipeline::WatchingLauncher::Adopt(qint64 pid, const QString& script) {
    if (!launcher_.Adopt(pid, script)) return false;
    if (watcher != nullptr) watcher->WatchProcess(pid);
    return true;
}

MainWindowPipeline::~MainWindowPipeline() = default;

void MainWindowPipeline::GeneratorFinished(const GeneratorExit& exit) {
    // A window that has closed reports nothing more.
    if (!window_.isVisible()) return;
    GeneratorEnded(model_.MutableState(), env_, exit);
    model_.NotifyChanged();
}

QString MainWindowPipeline::PreviewPath() const {
    return JoinPath(env_.platform, env_.files_dir, kMapPreviewFile);
}

QString MainWindowPipeline::LogPath() const {
    return JoinPath(env_.platform, env_.files_dir, kPipelineLogFile);
}

// The pipeline works on the model's own state, changed in place: the model tells the window,
// which shows it. Any other state is shown as it is.
void MainWindowPipeline::ShowState(const FrontEndState& state) {
    if (&state == &model_.State()) {
        model_.NotifyChanged();
        return;
    }
    window_.ShowState(state);
}

void MainWindowPipeline::Generate() {
    ClickGenerate(model_.MutableState(), env_);
    model_.NotifyChanged();
}

void MainWindowPipeline::Compile() {
    ClickCompile(model_.MutableState(), env_);
    Refresh();
}

void MainWindowPipeline::Refresh() {
    FollowCompile(model_.MutableState(), env_);
    model_.NotifyChanged();
    // The line's time goes on while the state stands still.
    window_.ShowCompileStatus(State());
    if (CompileRunning(State()) != progress_timer_.isActive()) {
        if (CompileRunning(State())) {
            progress_timer_.start();
        } else {
            progress_timer_.stop();
        }
    }
}

void MainWindowPipeline::Stop() {
    StopRunningStep(model_.MutableState(), env_);
    Refresh();
}

void MainWindowPipeline::PlayNewLevel() {
    // Nothing after the chain's start: its steps go on from the pipeline's events.
    qlix::PlayNewLevel(model_.MutableState(), env_);
    Refresh();
}

void MainWindowPipeline::TakeUpEarlierCompile() {
    TakeUpRunningCompile(model_.MutableState(), env_);
    Refresh();
}

bool MainWindowPipeline::CompileRecorded() { return RunningCompileRecorded(env_); }

void MainWindowPipeline::StepMayHaveEnded() {
    // A window that has closed reports nothing more.
    if (!window_.isVisible()) return;
    CheckStepsNow(model_.MutableState(), env_);
    Refresh();
}

void MainWindowPipeline::Play() {
    // Nothing after this: the window may be closing. The pipeline has shown its state.
    ClickPlay(model_.MutableState(), env_);
}

void MainWindowPipeline::PlayKept(const KeptLevel& level) {
    // As after PLAY!, the window may be closing.
    PlayKeptLevel(model_.MutableState(), env_, level);
}

void MainWindowPipeline::LevelKept(const KeptLevel& level) {
    (void)level;
    window_.LevelKept();
}

void MainWindowPipeline::Tick() {
    // A picture shown on the tick that found the preview may have caught the file while its
    // last lines were still being written; one tick later it is read again.
    if (recheck_picture_) {
        recheck_picture_ = false;
        if (picture_ && picture_->isVisible() && !picture_->Picture().problems.isEmpty()) {
            picture_->Reload();
        }
    }
    TimerTick(model_.MutableState(), env_);
    Refresh();
}

void MainWindowPipeline::ShowLastPreview() {
    if (!QFileInfo::exists(PreviewPath())) {
        ShowMessage(QStringLiteral("No preview yet, please GENERATE a map and try again."));
        return;
    }
    picture_ = ShowLevelPicture(&window_, PreviewPath(), {Placer(), true});
}

bool MainWindowPipeline::EnsureFolders() { return window_.EnsureFolders(); }
bool MainWindowPipeline::SaveDoFile() { return window_.SaveDoFile(); }
void MainWindowPipeline::ShowMessage(const QString& text) { window_.ShowMessage(text); }
void MainWindowPipeline::ShowFailure(const QString& text, const QString& details) {
    window_.Prompts().ShowFailure(&window_, text, details);
}

void MainWindowPipeline::ProcessEvents() { QCoreApplication::processEvents(); }
void MainWindowPipeline::CloseWindow() { window_.close(); }

void MainWindowPipeline::PreviewArrived(const QString& preview_path) {
    // The main window keeps the keyboard focus: the next click is the user's.
    picture_ = ShowLevelPicture(&window_, preview_path, {Placer(), false});
    recheck_picture_ = true;
}

// Shown while the user works in the main window, which keeps the keyboard focus.
void MainWindowPipeline::ShowLog(const QString& log_path) {
    ShowPipelineLog(&window_, log_path, {Placer(), false});
}

void MainWindowPipeline::ShowLogWindow() { ShowPipelineLog(&window_, LogPath(), {Placer(), true}); }

std::function<void(QWidget&)> MainWindowPipeline::Placer() const {
    return [this](QWidget& opened) { PlaceBeside(opened); };
}

void MainWindowPipeline::PlaceBeside(QWidget& opened) const {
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
