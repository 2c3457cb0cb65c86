// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the window as soon as a step of the pipeline may have ended: a file appearing in or
// leaving the program folder (map_prev.txt, batch.tmp), map_prev.txt being written, or a
// started process ending. It only says "look now": what ended is found out by the same
// checks of the files a timer tick runs.

#include <QFileSystemWatcher>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QWinEventNotifier;

namespace qlix {

class StepWatcher {
public:
    StepWatcher(QString files_dir, std::function<void()> on_change);
    ~StepWatcher();
    StepWatcher(const StepWatcher&) = delete;
    StepWatcher& operator=(const StepWatcher&) = delete;

    // Also looks when this process ends (Linux: its process descriptor; Windows: its handle).
    void WatchProcess(qint64 pid);

private:
    void FolderChanged();
    void WatchPreview();
    void ProcessEnded(QSocketNotifier* notifier);
    void WindowsProcessEnded(QWinEventNotifier* notifier);

    QString files_dir_;
    QString preview_path_;
    std::function<void()> on_change_;
    QFileSystemWatcher watcher_;
    std::vector<std::unique_ptr<QSocketNotifier>> processes_;
#ifdef _WIN32
    // Each notifier with the process handle it waits on.
    std::vector<std::pair<std::unique_ptr<QWinEventNotifier>, void*>> windows_processes_;
#endif
};

}  // namespace qlix
