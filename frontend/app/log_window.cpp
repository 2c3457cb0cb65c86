// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/log_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/app/object_names.h"

namespace qlix {

// Enough for a few runs of the compile tools; older lines scroll away.
constexpr int kMaxLogLines = 20000;

LogWindow::LogWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(object_names::kLogWindow);
    setWindowTitle(kLogWindowCaption);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(object_names::kLogText);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setMaximumBlockCount(kMaxLogLines);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(720, 480);

    // Only set up here: Follow starts the timer, and Poll stops it once it finds the window
    // hidden.
    poll_timer_ = new QTimer(this);
    poll_timer_->setInterval(kLogPollIntervalMs);
    connect(poll_timer_, &QTimer::timeout, this, [this] { Poll(); });
}

LogWindow::~LogWindow() = default;

void LogWindow::Follow(const QString& log_path) {
    // The same path keeps its follower and the lines already shown. A different path, or the first
    // call, gets a new follower, and the text goes with the old one so that two logs do not mix.
    if (log_path != log_path_ || !follower_) {
        log_path_ = log_path;
        follower_ = std::make_unique<LogFollower>(log_path);
        text_->clear();
    }
    poll_timer_->start();
    Poll();
}

QString LogWindow::Text() const { return text_->toPlainText(); }

void LogWindow::Poll() {
    if (!follower_) return;
    // A closed window reads nothing; Follow starts it again where it left off.
    if (!isVisible()) {
        poll_timer_->stop();
        return;
    }
    const LogFollower::Update update = follower_->ReadNew();
    // Cleared before the check for empty bytes, so a log that began again and holds nothing yet
    // leaves an empty window.
    if (update.restarted) text_->clear();
    if (update.bytes.isEmpty()) return;
    QScrollBar* scroll = text_->verticalScrollBar();
    // Taken before the insertion: new lines raise the maximum, and a view that was at the end
    // would then look scrolled back.
    const bool at_end = scroll->value() == scroll->maximum();
    text_->moveCursor(QTextCursor::End);
    text_->insertPlainText(LogText(update.bytes));
    // Stays at the end while the user has not scrolled back.
    if (at_end) scroll->setValue(scroll->maximum());
}

LogWindow* ShowPipelineLog(QWidget* parent, const QString& log_path, const LogOpening& opening) {
    LogWindow* window =
        parent ? parent->findChild<LogWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // Without a parent there is nowhere to look for an earlier window, so each such call makes a
    // new one, which deletes itself when closed.
    if (window == nullptr) {
        window = new LogWindow(parent);
        if (parent == nullptr) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!window->isVisible() && opening.place_new) opening.place_new(*window);
    window->setAttribute(Qt::WA_ShowWithoutActivating, !opening.activate);
    window->show();
    window->raise();
    if (opening.activate) window->activateWindow();
    // Comes after show(), because the Poll inside Follow stops the timer and reads nothing while
    // the window is hidden.
    window->Follow(log_path);
    return window;
}

}  // namespace qlix
