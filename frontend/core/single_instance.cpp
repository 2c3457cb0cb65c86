// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <filesystem>

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// Two files in the folder carry everything two processes need to share: a lock that says who holds
// it, and an empty request file whose mere existence is the message. The second start creates the
// request and polls until it is gone; the holder answers by deleting it in TakeComeForwardRequest,
// which has to be called again and again, as nothing here notifies it. How the wait ended then
// picks the wording of AlreadyRunningText.
QString InFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

constexpr int kLookIntervalMs = 20;

}  // namespace

FolderLock::FolderLock(const QString& folder)
    : path_(InFolder(folder, kInstanceLockFile)), lock_(path_) {
    // Only a holder that has ended lets go of the folder, however long a window stays open.
    lock_.setStaleLockTime(0);
}

bool FolderLock::Take() {
    // Zero means a single attempt without waiting, so a start is not held up by a window that
    // stays open.
    if (lock_.tryLock(0)) return true;
    return lock_.error() != QLockFile::LockFailedError;
}

std::optional<FolderHolder> FolderLock::Holder() const {
    FolderHolder holder;
    QString application;
    if (!lock_.getLockInfo(&holder.pid, &holder.host, &application)) return std::nullopt;
    return holder;
}

std::optional<QString> FolderLock::DoubtAboutHolder() const {
    const QFileInfo file(path_);
    if (file.isSymLink() || (file.exists() && !file.isFile())) {
        return QStringLiteral("is not a regular file");
    }
    const std::optional<FolderHolder> holder = Holder();
    if (!holder) return QStringLiteral("is empty or damaged");
    // A lock with no host is this machine's, as a crashed Quellix of an older version left it.
    // Windows spells this machine's name in capitals in one place and not in another.
    if (!holder->host.isEmpty() &&
        holder->host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0) {
        return QStringLiteral("was written by process %1 on %2, another computer")
            .arg(holder->pid)
            .arg(holder->host);
    }
    return std::nullopt;
}

bool FolderLock::TakeOver() {
    // The link itself, or the file: never what a link leads to.
    std::error_code error;
    std::filesystem::remove(NativePath(path_), error);
    return lock_.tryLock(0);
}

QString FolderLock::LockFilePath() const { return QDir::toNativeSeparators(path_); }

QString TakeOverQuestion(const QString& folder, const QString& lock_file, const QString& doubt) {
    return QStringLiteral("Quellix may already be running in ") + QDir::toNativeSeparators(folder) +
           QStringLiteral(": its lock file ") + lock_file + u' ' + doubt +
           QStringLiteral(
               ". If no Quellix runs there now, take the folder over; otherwise exit "
               "and use that window.");
}

bool AskToComeForward(const QString& folder, int timeout_ms,
                      const std::function<void()>& wait_step) {
    const QString request = InFolder(folder, kComeForwardFile);
    // Only the file's existence counts, so it stays empty, and a request already lying there is
    // replaced. Two starts asking at once share one file and one answer.
    if (!WriteWholeFile(request, QByteArray())) return false;
    QDeadlineTimer deadline(timeout_ms);
    while (QFileInfo::exists(request)) {
        // Tested only after the file was seen, so an answer that comes during the last sleep still
        // counts as one.
        if (deadline.hasExpired()) {
            // Nobody answered: no request is left for a window that starts later.
            QFile::remove(request);
            return false;
        }
        if (wait_step) wait_step();
        QThread::msleep(kLookIntervalMs);
    }
    return true;
}

bool TakeComeForwardRequest(const QString& folder) {
    const QString request = InFolder(folder, kComeForwardFile);
    if (!QFileInfo::exists(request)) return false;
    QFile::remove(request);
    return true;
}

QString AlreadyRunningText(const QString& folder, bool came_forward,
                           const std::optional<FolderHolder>& holder, const QString& lock_file) {
    QString text =
        QStringLiteral("Quellix is already running in ") + QDir::toNativeSeparators(folder) + u'.';
    if (came_forward) return text + QStringLiteral(" Its window has been brought to the front.");
    if (holder) {
        text += QStringLiteral(" It runs as process %1").arg(holder->pid);
        if (!holder->host.isEmpty()) text += QStringLiteral(" on ") + holder->host;
        if (!lock_file.isEmpty())
            text += QStringLiteral(", as its lock file ") + lock_file + QStringLiteral(" says");
        text += u'.';
    }
    return text + QStringLiteral(" Please use that window, or close it and start Quellix again.");
}

}  // namespace qlix
