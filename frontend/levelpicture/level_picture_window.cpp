// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/levelpicture/level_picture_window.h"

#include <QAction>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string_view>

#include "platform/whole_file.h"

namespace qlix {

namespace {

// Shows a level preview beside its legend, keeps it in step with the file on disk and saves it as
// a PNG. ShowLevelPicture finds or makes the window for a path and calls LoadPreview, which stores
// the path, draws through Reload and then sets up the watch. Later changes arrive as signals of
// watcher_: the file signal leads to Reload, and the folder signal looks for a preview that has
// come back and passes it to the file handler. Reload replaces picture_, from which the title, the
// problems box and the saved PNG are made.
QWidget* MakeLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("legend"));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const LegendEntry& entry : PreviewLegend()) {
        QPixmap swatch(14, 14);
        swatch.fill(entry.colour);
        auto* swatch_label = new QLabel(legend);
        swatch_label->setPixmap(swatch);
        grid->addWidget(swatch_label, row, 0);
        grid->addWidget(new QLabel(entry.label, legend), row, 1);
        ++row;
    }
    // row is now one past the last entry, so row + 1 leaves an empty row above the note. The
    // stretch on the row after it takes the spare height and keeps the entries together at the
    // top.
    grid->addWidget(new QLabel(QStringLiteral("North is at the top."), legend), row + 1, 0, 1, 2);
    grid->setRowStretch(row + 2, 1);
    return legend;
}

}  // namespace

QString LevelPictureTitle(const PreviewPicture& picture) {
    const QString name =
        picture.map_name.isEmpty() ? QStringLiteral("(no map name)") : picture.map_name;
    const QString seed = picture.seed.isEmpty() ? QStringLiteral("?") : picture.seed;
    // Both values go into one arg call, so a map name that itself holds "%2" is not filled with
    // the seed.
    return QStringLiteral("Level Picture - %1, seed %2").arg(name, seed);
}

// Builds the widgets and connections but loads nothing; the window has no picture until
// LoadPreview is called. The widgets get this window as their parent, directly or through a child,
// so Qt deletes them with it.
LevelPictureWindow::LevelPictureWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("levelPictureWindow"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    auto* menu_bar = new QMenuBar(this);
    QMenu* file_menu = menu_bar->addMenu(QStringLiteral("&File"));
    QAction* save_action = file_menu->addAction(QStringLiteral("Save as &PNG..."));
    save_action->setObjectName(QStringLiteral("savePngAction"));
    save_action->setShortcut(QKeySequence::Save);
    connect(save_action, &QAction::triggered, this, &LevelPictureWindow::AskAndSavePicture);
    QAction* reload_action = file_menu->addAction(QStringLiteral("&Reload"));
    reload_action->setObjectName(QStringLiteral("reloadAction"));
    reload_action->setShortcut(QKeySequence::Refresh);
    connect(reload_action, &QAction::triggered, this, &LevelPictureWindow::Reload);
    file_menu->addSeparator();
    QAction* close_action = file_menu->addAction(QStringLiteral("&Close"));
    connect(close_action, &QAction::triggered, this, &QDialog::close);

    picture_label_ = new QLabel(this);
    picture_label_->setObjectName(QStringLiteral("pictureLabel"));
    picture_label_->setAlignment(Qt::AlignCenter);

    problems_box_ = new QPlainTextEdit(this);
    problems_box_->setObjectName(QStringLiteral("problemsBox"));
    problems_box_->setReadOnly(true);
    problems_box_->setMaximumHeight(90);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* save_button =
        buttons->addButton(QStringLiteral("Save as PNG..."), QDialogButtonBox::ActionRole);
    connect(save_button, &QPushButton::clicked, this, &LevelPictureWindow::AskAndSavePicture);
    // The standard Close button has the reject role, so a press arrives as rejected. close() then
    // honours the WA_DeleteOnClose that ShowLevelPicture sets on a window without a parent.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* picture_and_legend = new QHBoxLayout;
    picture_and_legend->addWidget(picture_label_, 1);
    picture_and_legend->addWidget(MakeLegend(this));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu_bar);
    layout->addLayout(picture_and_legend);
    layout->addWidget(problems_box_);
    layout->addWidget(buttons);

    // The signals are connected once here; WatchPreview later changes only the watched paths.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
            &LevelPictureWindow::PreviewFileChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            &LevelPictureWindow::PreviewFolderChanged);
}

// The path must be stored first, since Reload and WatchPreview both read it. Calling this again
// with another path moves the window and its watch to that file.
void LevelPictureWindow::LoadPreview(const QString& preview_path) {
    preview_path_ = preview_path;
    Reload();
    WatchPreview();
}

void LevelPictureWindow::WatchPreview() {
    // The folder is watched too: a watched file that is deleted drops out of the watch, and the
    // front end deletes the preview before each generation.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    // The old paths go first, or a window given another preview would still react to the earlier
    // one. The tests for empty lists are there because removePaths warns when it is given no
    // paths.
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    const QFileInfo preview(preview_path_);
    // A file that does not exist cannot be watched. The folder watch then reports its arrival, and
    // PreviewFileChanged adds the file.
    if (preview.exists()) watcher_.addPath(preview.absoluteFilePath());
    if (preview.absoluteDir().exists()) watcher_.addPath(preview.absolutePath());
}

void LevelPictureWindow::PreviewFileChanged() {
    // While the preview is gone the last picture stays; it is redrawn when the file is back.
    if (!QFileInfo::exists(preview_path_)) return;
    // A preview deleted and made anew has dropped out of the watch. Without adding it again this
    // one redraw would happen, but later writes to the file would send no file signal.
    if (watcher_.files().isEmpty()) watcher_.addPath(QFileInfo(preview_path_).absoluteFilePath());
    Reload();
}

// An empty file list means the watch has lost the preview or never had it. While the file is still
// watched, its own signal brings the redraw, and reloading here too would draw it twice.
void LevelPictureWindow::PreviewFolderChanged() {
    // Other files of the folder come and go; only a preview that has come back matters here.
    if (watcher_.files().isEmpty() && QFileInfo::exists(preview_path_)) PreviewFileChanged();
}

// Reads the file without asking whether it exists: chosen from the menu while the preview is gone,
// it replaces the last picture with an all-missing one, which PreviewFileChanged avoids by its
// check. The watch is left as it is.
void LevelPictureWindow::Reload() {
    picture_ = DrawPreviewFile(preview_path_);
    setWindowTitle(LevelPictureTitle(picture_));
    picture_label_->setPixmap(QPixmap::fromImage(picture_.image));
    problems_box_->setPlainText(picture_.problems.join(QLatin1Char('\n')));
    problems_box_->setVisible(!picture_.problems.isEmpty());
}

// Saves picture_ as it is shown and does not read the preview file again.
bool LevelPictureWindow::SavePicture(const QString& png_path) const {
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is encoded in memory first, so a failed encoding returns before any file is touched.
    if (!buffer.open(QIODevice::WriteOnly) || !picture_.image.save(&buffer, "PNG")) return false;
        // A complete new picture or the older one as it was, never a part of one.
#ifdef _WIN32
    const std::filesystem::path native(png_path.toStdWString());
#else
    const std::filesystem::path native(QFile::encodeName(png_path).toStdString());
#endif
    // ReplaceWholeFile returns a value when it fails, hence the negation.
    return !ReplaceWholeFile(
                native, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))
                .has_value();
}

void LevelPictureWindow::AskAndSavePicture() {
    // Offered beside the preview, named after the map: quellix.map gives quellix.png.
    const QString base = picture_.map_name.isEmpty()
                             ? QStringLiteral("level")
                             : QFileInfo(picture_.map_name).completeBaseName();
    // completeBaseName drops folders and only the last suffix, so "maps/a.b.map" suggests
    // "a.b.png" in the preview's own folder.
    const QString folder = QFileInfo(preview_path_).absolutePath();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save as PNG"), QDir(folder).filePath(base + QStringLiteral(".png")),
        QStringLiteral("PNG images (*.png)"));
    // An empty path means the dialog was cancelled, which is no failure and gets no warning.
    if (path.isEmpty()) return;
    if (!SavePicture(path)) {
        QMessageBox::warning(this, QStringLiteral("Half-Life Quellix"),
                             QStringLiteral("The picture could not be saved to %1.").arg(path));
    }
}

LevelPictureWindow* ShowLevelPicture(QWidget* parent, const QString& preview_path,
                                     const PictureOpening& opening) {
    // Paths are compared in absolute form, so a relative and an absolute spelling of one file find
    // the same window. Without a parent there is nothing to search, and each call makes a new
    // window.
    const QString wanted = QFileInfo(preview_path).absoluteFilePath();
    LevelPictureWindow* window = nullptr;
    if (parent != nullptr) {
        const auto open_windows =
            parent->findChildren<LevelPictureWindow*>(QString(), Qt::FindDirectChildrenOnly);
        for (LevelPictureWindow* candidate : open_windows) {
            if (QFileInfo(candidate->PreviewPath()).absoluteFilePath() == wanted)
                window = candidate;
        }
    }
    if (window == nullptr) {
        window = new LevelPictureWindow(parent);
        // Under a parent a closed window only hides and is shown again next time; a window of
        // its own is gone when closed.
        if (parent == nullptr) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A window found again is loaded too, so it shows the file as it is now. Loading before
    // placing means place_new gets a window that already holds its picture.
    window->LoadPreview(wanted);
    // A window already on screen stays where the user put it; an empty place_new is skipped.
    if (!window->isVisible() && opening.place_new) opening.place_new(*window);
    // Set on each call and before show(), because a reused window still carries the value from its
    // last opening.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !opening.activate);
    window->show();
    window->raise();
    if (opening.activate) window->activateWindow();
    return window;
}

}  // namespace qlix
