// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/second_start.h"

#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "frontend/app/prompts.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qlix {
namespace {

// Settles which window serves a folder and brings the running one forward on request. A second
// start goes through TakeFolder, which takes the lock, asks about a doubtful holder or hands over
// to TellAlreadyRunning; the first window's ComeForwardWatch looks for the request. The interval
// of 1000 ms gives about three looks within the 3000 ms a second start waits.
constexpr int kLookIntervalMs = 1000;

}  // namespace

ComeForwardWatch::ComeForwardWatch(QString folder, QWidget& window)
    : folder_(std::move(folder)), window_(window) {
    if (QFileInfo(folder_).isDir()) watcher_.addPath(folder_);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Look(); });
    timer_.setInterval(kLookIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start();
}

// Reached from both the folder's change signal and the timer; without a request it leaves the
// window alone.
void ComeForwardWatch::Look() {
    if (!TakeComeForwardRequest(folder_)) return;
    // Comes first because raising or activating does not restore a minimized window.
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void TellAlreadyRunning(const FolderLock& lock, const QString& folder, WindowPrompts& prompts,
                        const std::function<void()>& wait_step) {
#ifdef Q_OS_WIN
    // The first window may take the foreground only when this process lets it.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    // Waits before the box is shown, since its text depends on whether the window came forward.
    const bool came_forward = AskToComeForward(folder, kComeForwardWaitMs, wait_step);
    prompts.ShowMessage(
        nullptr, AlreadyRunningText(folder, came_forward, lock.Holder(), lock.LockFilePath()));
}

bool TakeFolder(FolderLock& lock, const QString& folder, WindowPrompts& prompts,
                const std::function<void()>& wait_step) {
    if (lock.Take()) return true;
    if (const std::optional<QString> doubt = lock.DoubtAboutHolder()) {
        // Only a doubtful holder leads to this question; declining ends the start without a
        // further message.
        if (!prompts.AskChoice(nullptr, TakeOverQuestion(folder, lock.LockFilePath(), *doubt),
                               kTakeOverAnswer, kExitAnswer, true)) {
            return false;
        }
        if (lock.TakeOver()) return true;
        prompts.ShowMessage(nullptr, QStringLiteral("Could not take over ") + lock.LockFilePath() +
                                         QStringLiteral(". Please remove it and start again."));
        return false;
    }
    TellAlreadyRunning(lock, folder, prompts, wait_step);
    return false;
}

}  // namespace qlix
