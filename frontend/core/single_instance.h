// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One window per working folder: two windows in one folder would share config.txt,
// dofile.txt, the level and the compile's marker, and the one closed last would undo the
// other's settings. A lock file says who holds the folder; a second start asks the first
// window to come forward through a small request file the first one watches for.

#include <QLockFile>
#include <QString>
#include <functional>
#include <optional>

namespace qlix {

inline const QString kInstanceLockFile = QStringLiteral("quellix.lock");
inline const QString kComeForwardFile = QStringLiteral("quellix.forward");

// The process that holds a folder.
struct FolderHolder {
    qint64 pid = 0;
    QString host;
};

// Holds the working folder for this process while it lives.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);

    // True when this process holds the folder now: nobody held it, or the process that did
    // has ended without letting go (a crash): its lock is taken over. Also true when the
    // folder cannot hold a lock at all (it cannot be written): the files then fail on their
    // own, each with its message.
    bool Take();
    // Who holds it, when another process does.
    std::optional<FolderHolder> Holder() const;

    // When Take() was false: why this process cannot tell whether the holder still runs, so
    // that the user decides. The lock was written on another machine (a portable folder on a
    // USB stick), it is empty or damaged, or it is no regular file (a symbolic link, a
    // folder). Nothing when a process on this machine that still runs holds it.
    std::optional<QString> DoubtAboutHolder() const;
    // Removes the lock file, whoever wrote it, and takes the folder; false when that failed.
    bool TakeOver();
    // The lock file, with the platform's separators.
    QString LockFilePath() const;

private:
    QString path_;
    QLockFile lock_;
};

// Asks the window holding the folder to come forward, and waits for it to answer, at most
// timeout_ms; wait_step runs between the looks (the events of this process, in tests). True
// when it answered.
bool AskToComeForward(const QString& folder, int timeout_ms,
                      const std::function<void()>& wait_step = {});

// For the window holding the folder: whether a second start asked it to come forward; the
// request is answered (removed) by looking.
bool TakeComeForwardRequest(const QString& folder);

// What a start in a folder whose holder cannot be judged asks the user, `doubt` saying why
// (DoubtAboutHolder); the answers are kTakeOverAnswer and kExitAnswer.
QString TakeOverQuestion(const QString& folder, const QString& lock_file, const QString& doubt);
inline const QString kTakeOverAnswer = QStringLiteral("Take over");
inline const QString kExitAnswer = QStringLiteral("Exit");

// What a second start tells the user.
QString AlreadyRunningText(const QString& folder, bool came_forward,
                           const std::optional<FolderHolder>& holder,
                           const QString& lock_file = QString());

}  // namespace qlix
