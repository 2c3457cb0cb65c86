// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

namespace qlix {
namespace {

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

// A name beside the target that no other writer picks: the target's own name hidden behind a
// dot, this process and a count.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target, unsigned attempt) {
#ifdef _WIN32
    const long long process = _getpid();
#else
    const long long process = getpid();
#endif
    static std::atomic<unsigned> writes{0};
    const unsigned counter = ++writes;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Appended piece by piece: GCC 12 warns wrongly of overlap in "." + std::to_string(...).
    std::string suffix(1, '.');
    for (const long long part :
         {process, static_cast<long long>(counter), static_cast<long long>(attempt),
          static_cast<long long>(ticks % 100000)}) {
        suffix += std::to_string(part);
        suffix += '-';
    }
    suffix += "tmp";
    std::filesystem::path hidden(".");
    hidden += target.filename();
    hidden += suffix;
    return target.parent_path() / hidden;
}

constexpr unsigned kTemporaryAttempts = 100;

#ifdef _WIN32

using NativeString = std::wstring;

int ErrorFromWindows(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_READY:
            return EAGAIN;
        default:
            return EIO;
    }
}

enum class Existing { None, RegularFile, Folder, Other };

// What the path names now, asked without following it anywhere it would open a device.
Existing WhatIsThere(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Existing::None;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Existing::Folder;
    }
    // Devices (NUL, CON) answer to a name in every folder: only a file on a disk is replaced.
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Existing::None;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (type != FILE_TYPE_DISK) return Existing::Other;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return Existing::Other;
    }
    return Existing::RegularFile;
}

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
        errno = 0;
        const int written = _write(fd, bytes.data() + done, chunk);
        if (written <= 0) return errno != 0 ? errno : EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Write, flush to the disk, close: each checked, since a full disk may show at any of them.
int WriteAndClose(int fd, std::string_view bytes) {
    int error = WriteAll(fd, bytes);
    if (error == 0 && _commit(fd) != 0) error = errno;
    if (_close(fd) != 0 && error == 0) error = errno;
    return error;
}

std::optional<std::string> WriteInPlace(const std::wstring& path, std::string_view bytes) {
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
    if (fd < 0) return Reason(errno);
    int error = WriteAll(fd, bytes);
    if (_close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return Reason(error);
    return std::nullopt;
}

std::optional<std::string> ReplaceByRename(const std::filesystem::path& target,
                                           std::string_view bytes) {
    std::filesystem::path temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        temporary = TemporaryBeside(target, attempt);
        fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);
    const int error = WriteAndClose(fd, bytes);
    if (error != 0) {
        _wunlink(temporary.c_str());
        return Reason(error);
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int move_error = ErrorFromWindows(GetLastError());
        _wunlink(temporary.c_str());
        return Reason(move_error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceWholeFile(const std::filesystem::path& path,
                                            std::string_view bytes) {
    switch (WhatIsThere(path.native())) {
        case Existing::Folder:
            return Reason(EACCES);  // what Windows itself says of a folder opened as a file
        case Existing::Other:
            return WriteInPlace(path.native(), bytes);
        case Existing::None:
        case Existing::RegularFile:
            break;
    }
    return ReplaceByRename(path, bytes);
}

#else  // POSIX

int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Write, flush to the disk, close: each checked, since a full disk may show at any of them.
int WriteAndClose(int fd, std::string_view bytes) {
    int error = WriteAll(fd, bytes);
    // A file system that cannot flush (EINVAL) has nothing to flush.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

std::optional<std::string> WriteInPlace(const std::string& path, std::string_view bytes) {
    // Non-blocking, so that a FIFO without a reader fails at once (ENXIO) instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return Reason(error);
    return std::nullopt;
}

std::optional<std::string> ReplaceByRename(const std::string& target, std::string_view bytes,
                                           const struct stat* old_file) {
    const std::filesystem::path target_path(target);
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        temporary = TemporaryBeside(target_path, attempt).native();
        // 0666 under the umask, as a new file made by fopen gets.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);
    if (old_file != nullptr) {
        // The new copy keeps who may read it; an owner we cannot give it stays ours.
        if (old_file->st_uid != ::geteuid() || old_file->st_gid != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(fd, old_file->st_uid, old_file->st_gid);
        }
        ::fchmod(fd, old_file->st_mode & 07777);
    }
    const int error = WriteAndClose(fd, bytes);
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Reason(error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        return Reason(rename_error);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceWholeFile(const std::filesystem::path& path,
                                            std::string_view bytes) {
    std::string target = path.native();
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The file the link leads to; a link that leads nowhere fails as opening it would.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) == nullptr) return Reason(errno);
        target = resolved;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) return Reason(errno);
        return ReplaceByRename(target, bytes, nullptr);
    }
    if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
    if (!S_ISREG(info.st_mode)) return WriteInPlace(target, bytes);
    return ReplaceByRename(target, bytes, &info);
}

#endif

}  // namespace qlix
