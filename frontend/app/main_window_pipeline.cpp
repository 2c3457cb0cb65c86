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

MainWindowPipeline::MainWindowPipeline(MainWindow& window, PipelineFiles* files,
                                       ProcessLauncher* launcher)
    : window_(window),
      own_launcher_(launcher ? nullptr
                             : std::make_unique<QtProcessLauncher>(
                                   DesktopTerminal(),
                                   JoinPath(HostPlatform(), window.Environment().program_dir,
                                            kPipelineLogFile))),
      watching_launcher_(launcher ? *launcher : *own_launcher_),
      env_{*this,
           files ? *files : disk_files_,
           watching_launcher_,
           window.Environment().program_dir,
           HostPlatform(),
           window.Environment().programs_dir},
      watcher_(window.Environment().program_dir, [this] { StepMayHaveEnded(); }) {
    watching_launcher_.watcher = &watcher_;
    if (own_launcher_) {
        generator_process_ = std::make_unique<GeneratorProcess>(
            [this](const GeneratorExit& exit) { GeneratorFinished(exit); });
        watching_launcher_.generator = generator_process_.get();
        watching_launcher_.terminal = DesktopTerminal();
        watching_launcher_.log_path = LogPath();
    }
    progress_timer_.setInterval(kCompileProgressIntervalMs);
    QObject::connect(&progress_timer_, &QTimer::timeout, &progress_timer_,
                     [this] { ShowCompileProgress(); });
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

MainWindowPipeline::~MainWindowPipeline() = default;

void MainWindowPipeline::GeneratorFinished(const GeneratorExit& exit) {
    // A window that has closed reports nothing more.
    if (!window_.isVisible()) return;
    ReadWindow();
    GeneratorEnded(state_, env_, exit);
    ShowState(state_);
}

QString MainWindowPipeline::PreviewPath() const {
    return JoinPath(env_.platform, env_.program_dir, kMapPreviewFile);
}

QString MainWindowPipeline::LogPath() const {
    return JoinPath(env_.platform, env_.program_dir, kPipelineLogFile);
}

void MainWindowPipeline::ReadWindow() {
    const MainWindowControls& c = window_.Controls();
    WindowChoices& choices = state_.choices;
    choices.seed_random = c.random_seed_option->isChecked();
    choices.seed_text = c.seed_box->text();
    choices.name_after_seed = c.name_after_seed_option->isChecked();
    choices.map_name = c.map_name_box->text();
    choices.console_preview = c.console_preview_box->isChecked();
    choices.notepad_preview = c.notepad_preview_box->isChecked();
    state_.generate_enabled = c.generate_button->isEnabled();
    state_.compile_enabled = c.compile_button->isEnabled();
    state_.play_enabled = c.play_button->isEnabled();
    state_.generated_map = c.generated_map_box->text();
    state_.compiled_level = c.compiled_level_box->text();
    state_.compiling_level = window_.CompilingLevel();
}

void MainWindowPipeline::ShowState(const PipelineState& state) {
    const MainWindowControls& c = window_.Controls();
    const WindowChoices& choices = state.choices;
    (choices.seed_random ? c.random_seed_option : c.specified_seed_option)->setChecked(true);
    c.seed_box->setText(choices.seed_text);
    (choices.name_after_seed ? c.name_after_seed_option : c.specified_name_option)
        ->setChecked(true);
    c.map_name_box->setText(choices.map_name);
    c.console_preview_box->setChecked(choices.console_preview);
    c.notepad_preview_box->setChecked(choices.notepad_preview);
    c.generate_button->setEnabled(state.generate_enabled);
    c.compile_button->setEnabled(state.compile_enabled);
    c.play_button->setEnabled(state.play_enabled);
    c.generated_map_box->setText(state.generated_map);
    c.compiled_level_box->setText(state.compiled_level);
    window_.SetCompilingLevel(state.compiling_level);
}

void MainWindowPipeline::Generate() {
    ReadWindow();
    ClickGenerate(state_, env_);
    ShowState(state_);
}

void MainWindowPipeline::Compile() {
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

void MainWindowPipeline::ShowCompileProgress() {
    if (!compile_shown_running_) return;
    const qint64 elapsed = compile_clock_.elapsed();
    const std::optional<std::vector<ToolOutput>> tools = CompileToolsSoFar(state_, env_);
    if (CompileRunning(state_)) {
        window_.SetCompileProgress(CompileRunningText(tools, elapsed));
        return;
    }
    compile_shown_running_ = false;
    progress_timer_.stop();
    const QString compiled = state_.compiled_level;
    const std::optional<ToolOutput> failed =
        compiled.isEmpty() && tools ? FailedTool(*tools) : std::nullopt;
    window_.SetCompileProgress(CompileEndedText(compiled, failed, elapsed));
}

void MainWindowPipeline::StepMayHaveEnded() {
    // A window that has closed reports nothing more.
    if (!window_.isVisible()) return;
    ReadWindow();
    CheckStepsNow(state_, env_);
    ShowState(state_);
    ShowCompileProgress();
}

void MainWindowPipeline::Play() {
    ReadWindow();
    // Nothing after this: the window may be closing. The pipeline has shown its state.
    ClickPlay(state_, env_);
}

void MainWindowPipeline::Tick() {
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

void MainWindowPipeline::ShowLastPreview() {
    if (!QFileInfo::exists(PreviewPath())) {
        ShowMessage(QStringLiteral("No preview yet, please GENERATE a map and try again."));
        return;
    }
    picture_ = ShowLevelPicture(&window_, PreviewPath(), {Placer(), true});
}

bool MainWindowPipeline::EnsureFolders() { return window_.EnsureFolders(); }
QString MainWindowPipeline::GameDir() const { return window_.CurrentFolders().game_dir; }
QString MainWindowPipeline::ToolsDir() const { return window_.CurrentFolders().tools_dir; }
bool MainWindowPipeline::SaveDoFile() { return window_.SaveDoFile(); }
void MainWindowPipeline::ShowMessage(const QString& text) { window_.ShowMessage(text); }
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
