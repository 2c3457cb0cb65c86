// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/disk_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "frontend/core/text_files.h"

namespace qlix {

// Asked by the name's own bytes, as the folder search asks: a game folder named in bytes
// that are not UTF-8 is found here too.
bool DiskFiles::Exists(const QString& path) {
    std::error_code error;
    return std::filesystem::exists(NativePath(path), error);
}

// A complete new copy or the old file as it was.
std::optional<QString> DiskFiles::WriteWhole(const QString& path, const QByteArray& bytes) {
    return SaveWholeFile(path, bytes);
}

bool DiskFiles::Remove(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

bool DiskFiles::MakeFolder(const QString& path) {
    // mkpath is also true for a folder that is already there; a file of that name is no folder.
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

std::optional<QByteArray> DiskFiles::ReadStart(const QString& path, qint64 max_bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.read(max_bytes);
}

std::optional<QByteArray> DiskFiles::ReadEnd(const QString& path, qint64 max_bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    if (size > max_bytes && !file.seek(size - max_bytes)) return std::nullopt;
    return file.read(max_bytes);
}

std::optional<qint64> DiskFiles::Size(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    return info.size();
}

namespace {

std::filesystem::path FileSystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

// Copied beside the target first and renamed over it, so the target is never half a copy.
bool DiskFiles::Copy(const QString& from, const QString& to) {
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
        QFile::remove(part);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(FileSystemPath(part), FileSystemPath(to), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

std::optional<QDateTime> DiskFiles::LastModified(const QString& path) {
#ifdef _WIN32
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return info.lastModified();
#else
    struct stat info {};
    if (::stat(NativePath(path).c_str(), &info) != 0) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.st_mtim.tv_sec) * 1000 +
                                          info.st_mtim.tv_nsec / 1000000);
#endif
}

std::optional<QString> DiskFiles::ShortPath(const QString& path) {
#ifdef Q_OS_WIN
    const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring short_path(needed, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), short_path.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    return QString::fromWCharArray(short_path.data(), static_cast<qsizetype>(length));
#else
    (void)path;
    return std::nullopt;
#endif
}

}  // namespace qlix
