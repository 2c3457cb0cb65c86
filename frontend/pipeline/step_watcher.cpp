// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/step_watcher.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "frontend/pipeline/pipeline_texts.h"

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <QWinEventNotifier>
#endif

namespace qlix {

// Turns folder, preview and process events into calls of one callback, which is not told what
// happened. Folder and file signals come from one watcher, while each process adds a notifier of
// its own, kept until it fires or this object goes. The watcher is also the context of the
// connections and timers, so they fall away with it.
StepWatcher::StepWatcher(QString files_dir, std::function<void()> on_change)
    : files_dir_(std::move(files_dir)),
      preview_path_(JoinPath(HostPlatform(), files_dir_, kMapPreviewFile)),
      on_change_(std::move(on_change)) {
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_,
                     [this](const QString&) { FolderChanged(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, &watcher_,
                     [this](const QString&) {
                         // Renewed before the callback looks at the files, so that a write made
                         // during that look is still signalled.
                         WatchPreview();
                         on_change_();
                     });
    // A folder that cannot be watched leaves the timer to notice.
    if (QFileInfo(files_dir_).isDir()) watcher_.addPath(files_dir_);
    WatchPreview();
}

StepWatcher::~StepWatcher() {
#ifdef __linux__
    for (const auto& notifier : processes_) close(static_cast<int>(notifier->socket()));
#endif
#ifdef Q_OS_WIN
    // The notifier does not own the handle it waits on, so it is switched off first and the handle
    // closed here.
    for (auto& [notifier, handle] : windows_processes_) {
        notifier->setEnabled(false);
        CloseHandle(handle);
    }
#endif
}

// A preview missing at construction gets its watch here: its arrival changes the folder, and later
// writes to it come through fileChanged.
void StepWatcher::FolderChanged() {
    WatchPreview();
    on_change_();
}

// The watcher lets go of a file that is deleted; a new preview is watched again.
void StepWatcher::WatchPreview() {
    if (!watcher_.files().contains(preview_path_) && QFileInfo::exists(preview_path_)) {
        watcher_.addPath(preview_path_);
    }
}

void StepWatcher::WatchProcess(qint64 pid) {
#ifdef __linux__
    if (pid <= 0) return;
    // The descriptor becomes readable when the process ends, which is what the read notifier waits
    // for.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    // The zero timer puts the callback off to the event loop, so it does not run inside the
    // caller's own call.
    if (fd < 0) {
        // Already gone (or a kernel without process descriptors): look once, soon.
        QTimer::singleShot(0, &watcher_, [this] { on_change_(); });
        return;
    }
    auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    QObject::connect(raw, &QSocketNotifier::activated, &watcher_,
                     [this, raw] { ProcessEnded(raw); });
    processes_.push_back(std::move(notifier));
#elif defined(Q_OS_WIN)
    if (pid <= 0) return;
    // SYNCHRONIZE is all the access that waiting on the handle needs.
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (handle == nullptr) {
        // Already gone: look once, soon.
        QTimer::singleShot(0, &watcher_, [this] { on_change_(); });
        return;
    }
    auto notifier = std::make_unique<QWinEventNotifier>(handle);
    QWinEventNotifier* raw = notifier.get();
    QObject::connect(raw, &QWinEventNotifier::activated, &watcher_,
                     [this, raw] { WindowsProcessEnded(raw); });
    windows_processes_.emplace_back(std::move(notifier), handle);
#else
    (void)pid;
#endif
}

void StepWatcher::WindowsProcessEnded(QWinEventNotifier* notifier) {
#ifdef Q_OS_WIN
    notifier->setEnabled(false);
    const auto found =
        std::find_if(windows_processes_.begin(), windows_processes_.end(),
                     [notifier](const auto& owned) { return owned.first.get() == notifier; });
    if (found != windows_processes_.end()) {
        CloseHandle(found->second);
        // Not deleted inside its own signal.
        found->first.release()->deleteLater();
        windows_processes_.erase(found);
    }
#else
    (void)notifier;
#endif
    on_change_();
}

void StepWatcher::ProcessEnded(QSocketNotifier* notifier) {
#ifdef __linux__
    // The descriptor stays readable after the process has ended, so the notifier is switched off
    // before it can fire again, and before the descriptor it watches is closed.
    notifier->setEnabled(false);
    close(static_cast<int>(notifier->socket()));
    // Not deleted inside its own signal.
    const auto found =
        std::find_if(processes_.begin(), processes_.end(),
                     [notifier](const auto& owned) { return owned.get() == notifier; });
    if (found != processes_.end()) {
        // Once released, the entry holds an empty pointer, so erasing it deletes nothing.
        found->release()->deleteLater();
        processes_.erase(found);
    }
#else
    (void)notifier;
#endif
    // Comes last, when the list is settled, so the callback may itself call WatchProcess and add
    // to it.
    on_change_();
}

}  // namespace qlix
