// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of one window per folder: the first window comes forward when a second
// start in its folder asks, and a second start tells the user where Quellix already runs.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "frontend/core/single_instance.h"

class QWidget;

namespace qlix {

class WindowPrompts;

// Brings the window forward whenever a second start asks for it.
class ComeForwardWatch : public QObject {
    Q_OBJECT

public:
    ComeForwardWatch(QString folder, QWidget& window);

private:
    void Look();

    QString folder_;
    QWidget& window_;
    QFileSystemWatcher watcher_;
    QTimer timer_;  // for a folder the watcher cannot watch
};

// How long a second start waits for the first window to come forward.
inline constexpr int kComeForwardWaitMs = 3000;

// Takes the folder for this start: at once when nobody holds it; after asking the user (Take
// over as the default answer) when the holder cannot be judged (FolderLock::DoubtAboutHolder);
// never when a Quellix of this machine runs there, which is then asked forward and the user
// told (TellAlreadyRunning). True when this start may open its window.
bool TakeFolder(FolderLock& lock, const QString& folder, WindowPrompts& prompts,
                const std::function<void()>& wait_step = {});

// A start in a folder another window holds (lock.Take() was false): asks that window forward
// and tells the user, in a message box with no main window of its own.
void TellAlreadyRunning(const FolderLock& lock, const QString& folder, WindowPrompts& prompts,
                        const std::function<void()>& wait_step = {});

}  // namespace qlix
