// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pipeline log window: what the generator and the compile would have shown in their
// console windows, read from the log file while they write it.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "frontend/pipeline/log_follower.h"

class QPlainTextEdit;
class QTimer;

namespace qlix {

inline const QString kLogWindowCaption = QStringLiteral("Quellix Log");
inline constexpr int kLogPollIntervalMs = 500;

class LogWindow : public QDialog {
    Q_OBJECT

public:
    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    // Follows this log from now on; a window already following it goes on where it was.
    void Follow(const QString& log_path);
    QString LogPath() const { return log_path_; }
    QString Text() const;
    // Takes in what the log gained; runs on the window's own timer.
    void Poll();

private:
    QString log_path_;
    std::unique_ptr<LogFollower> follower_;
    QPlainTextEdit* text_ = nullptr;
    QTimer* poll_timer_ = nullptr;
};

// The one log window under parent, opened or raised, following log_path.
// place_new: moves a window about to be shown for the first time (or again after it was
// closed); activate: false leaves the keyboard focus where it is.
struct LogOpening {
    std::function<void(QWidget&)> place_new;
    bool activate = true;
};
LogWindow* ShowPipelineLog(QWidget* parent, const QString& log_path,
                           const LogOpening& opening = {});

}  // namespace qlix
