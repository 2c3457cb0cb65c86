// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that shows a level's picture, its legend and what the preview file lacks.
// Target qlix_levelpicture_window (Qt Widgets).

#include <QDialog>
#include <QFileSystemWatcher>
#include <QString>
#include <functional>

#include "frontend/levelpicture/level_picture.h"

class QLabel;
class QPlainTextEdit;

namespace qlix {

class LevelPictureWindow : public QDialog {
    Q_OBJECT

public:
    explicit LevelPictureWindow(QWidget* parent = nullptr);

    // Reads the preview file and shows it; the title names the map and the seed. The picture
    // follows the file from then on: a preview still being written, or written anew by the
    // next generation, is drawn again when it changes.
    void LoadPreview(const QString& preview_path);
    void Reload();

    QString PreviewPath() const { return preview_path_; }
    const PreviewPicture& Picture() const { return picture_; }

    // Writes the picture as a PNG; false when the file could not be written.
    bool SavePicture(const QString& png_path) const;

private:
    void AskAndSavePicture();
    void WatchPreview();
    void PreviewFileChanged();
    void PreviewFolderChanged();

    QString preview_path_;
    PreviewPicture picture_;
    QLabel* picture_label_ = nullptr;
    QPlainTextEdit* problems_box_ = nullptr;
    QFileSystemWatcher watcher_;
};

// The window title for a picture: "Level Picture - <map name>, seed <N>".
QString LevelPictureTitle(const PreviewPicture& picture);

// Opens the one picture window of this preview file under `parent`, or reloads and raises it
// when it is already open or was closed. Writes no file. Returns the window; without a parent
// the window deletes itself when closed.
// place_new: moves a window about to be shown for the first time (or again after it was
// closed); activate: false leaves the keyboard focus where it is.
struct PictureOpening {
    std::function<void(QWidget&)> place_new;
    bool activate = true;
};
LevelPictureWindow* ShowLevelPicture(QWidget* parent, const QString& preview_path,
                                     const PictureOpening& opening = {});

}  // namespace qlix
