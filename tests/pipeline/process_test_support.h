// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for tests that start real programs, which run on without us.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace qlix::testing_support {

// A started program gets this long to do its part before the test gives up on it.
inline constexpr int kProgramDeadlineMs = 60000;

inline bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kProgramDeadlineMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// Runs the window's events until done, for as long as a started program may take.
inline bool EventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kProgramDeadlineMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WaitForFile(const QString& path) {
    return WaitUntil([&] { return QFileInfo::exists(path); });
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline void WriteExecutable(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(text);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

inline bool ProcessAlive(qint64 pid) {
#ifdef _WIN32
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return false;
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return alive;
#else
    // One that has ended but is not yet reaped counts as ended.
    if (kill(static_cast<pid_t>(pid), 0) != 0) return false;
    const QByteArray stat = ReadWhole(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype name_end = stat.lastIndexOf(')');
    return name_end < 0 || stat.mid(name_end + 2, 1) != "Z";
#endif
}

}  // namespace qlix::testing_support
