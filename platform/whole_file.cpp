// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/whole_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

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
#include <csignal>
#include <cstdlib>
#endif

namespace qlix {
namespace {

std::string Reason(int error) { return std::strerror(error != 0 ? error : EIO); }

constexpr unsigned kTemporaryAttempts = 100;
constexpr unsigned long long kTemporaryAttemptsRoom = 100;
constexpr std::string_view kNotARegularFile = "Not a regular file";
constexpr std::size_t kReadPiece = 64 * 1024;

// Temporary files are named ".qlix-PID-COUNT.tmp": short, so that a target of any length a
// folder holds has room for its temporary beside it, and naming the process that wrote it, so
// that a later run can tell one left by a killed writer from one still being written.
constexpr std::string_view kTemporaryPrefix = ".qlix-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A new copy of a file, written whole and not yet in the file's place.
struct StagedFile {
    std::filesystem::path target;     // the file it replaces (where a link leads)
    std::filesystem::path temporary;  // the copy; empty when it is written in place
    bool in_place = false;            // a device or a FIFO: written into, never replaced
};

long long ThisProcess() {
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> writes{0};
    const unsigned counter = ++writes;
    // Appended piece by piece: GCC 12 warns wrongly of overlap in "." + std::to_string(...).
    std::string name(kTemporaryPrefix);
    name += std::to_string(ThisProcess());
    name += '-';
    name +=
        std::to_string(static_cast<unsigned long long>(counter) * kTemporaryAttemptsRoom + attempt);
    name += kTemporarySuffix;
    return target.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The process that wrote a temporary of ours, from its name; nothing for any other name.
// Names of earlier versions, ".NAME.PID-COUNT-ATTEMPT-TICKS-tmp", count as ours too.
std::optional<long long> TemporaryWriter(std::string_view name) {
    std::string_view pid;
    if (name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix &&
        name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() &&
        name.substr(name.size() - kTemporarySuffix.size()) == kTemporarySuffix) {
        const std::string_view middle =
            name.substr(kTemporaryPrefix.size(),
                        name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
        const std::size_t dash = middle.find('-');
        if (dash == std::string_view::npos || !AllDigits(middle.substr(dash + 1))) return {};
        pid = middle.substr(0, dash);
    } else if (name.size() > 1 && name.front() == '.' && name.size() > 4 &&
               name.substr(name.size() - 4) == "-tmp") {
        const std::size_t dot = name.rfind('.');
        if (dot == 0 || dot == std::string_view::npos) return {};
        std::string_view parts = name.substr(dot + 1, name.size() - 4 - dot - 1);
        // PID-COUNT-ATTEMPT-TICKS
        int pieces = 0;
        std::string_view first;
        while (!parts.empty()) {
            const std::size_t dash = parts.find('-');
            const std::string_view piece = parts.substr(0, dash);
            if (!AllDigits(piece)) return {};
            if (pieces == 0) first = piece;
            ++pieces;
            parts = dash == std::string_view::npos ? std::string_view() : parts.substr(dash + 1);
        }
        if (pieces != 4) return {};
        pid = first;
    } else {
        return {};
    }
    if (!AllDigits(pid) || pid.size() > 12) return {};
    return std::stoll(std::string(pid));
}

bool ProcessRuns(long long pid);

// A temporary whose writer no longer runs will never be renamed into place: it only takes
// room. One whose writer runs (or whose number another process has since been given) stays
// until it is a day old, as a writer that old is no writer any more.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    static std::mutex looked_mutex;
    static std::set<std::filesystem::path> looked;
    {
        const std::lock_guard<std::mutex> lock(looked_mutex);
        if (!looked.insert(folder).second) return;
    }
    std::error_code error;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    std::filesystem::directory_iterator entries(where, error);
    if (error) return;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::optional<long long> writer = TemporaryWriter(entry.path().filename().string());
        if (!writer || *writer == ThisProcess()) continue;
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
        const auto written = entry.last_write_time(ignored);
        const bool day_old = !ignored && now - written > std::chrono::hours(24);
        if (day_old || !ProcessRuns(*writer)) std::filesystem::remove(entry.path(), ignored);
    }
}

#ifdef _WIN32

using NativeString = std::wstring;

bool ProcessRuns(long long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(process, &code) == 0 || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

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

enum class Existing { None, RegularFile, ReadOnlyFile, Folder, Other };

// What the path names now, asked without following it anywhere it would open a device.
Existing WhatIsThere(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Existing::None;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Existing::Folder;
    } else if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Existing::ReadOnlyFile;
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

// Checks the target and writes the new copy whole to a temporary beside it; the file itself
// is not touched yet.
std::optional<std::string> StageFile(const std::filesystem::path& path, std::string_view bytes,
                                     StagedFile& staged) {
    staged.target = path;
    switch (WhatIsThere(path.native())) {
        case Existing::Folder:
            return Reason(EACCES);  // what Windows itself says of a folder opened as a file
        case Existing::ReadOnlyFile:
            return Reason(EACCES);  // kept as Windows keeps it, wherever the rename would not
        case Existing::Other:
            staged.in_place = true;
            return std::nullopt;
        case Existing::None:
        case Existing::RegularFile:
            break;
    }
    RemoveStaleTemporaries(path.parent_path());
    int fd = -1;
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        staged.temporary = TemporaryBeside(path, attempt);
        fd = _wopen(staged.temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                    _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);
    const int error = WriteAndClose(fd, bytes);
    if (error != 0) {
        _wunlink(staged.temporary.c_str());
        return Reason(error);
    }
    return std::nullopt;
}

void DiscardFile(const StagedFile& staged) {
    if (!staged.temporary.empty()) _wunlink(staged.temporary.c_str());
}

std::optional<std::string> CommitFile(const StagedFile& staged, std::string_view bytes) {
    if (staged.in_place) return WriteInPlace(staged.target.native(), bytes);
    if (!MoveFileExW(staged.temporary.c_str(), staged.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int move_error = ErrorFromWindows(GetLastError());
        DiscardFile(staged);
        return Reason(move_error);
    }
    return std::nullopt;
}

}  // namespace

FileStart ReadFileStart(const std::filesystem::path& path, std::size_t most_bytes) {
    FileStart start;
    switch (WhatIsThere(path.native())) {
        case Existing::Folder:
            start.failure = Reason(EACCES);
            return start;
        case Existing::Other:
            start.failure = std::string(kNotARegularFile);
            return start;
        case Existing::None:
        case Existing::RegularFile:
        case Existing::ReadOnlyFile:
            break;
    }
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        start.missing = errno == ENOENT;
        start.failure = Reason(errno);
        return start;
    }
    // In pieces, so that asking for much more than the file holds costs nothing.
    std::array<char, kReadPiece> piece{};
    int error = 0;
    for (;;) {
        const std::size_t want = std::min(piece.size(), most_bytes - start.bytes.size());
        // One byte past the limit tells whether the file ends there.
        const unsigned asked = want == 0 ? 1u : static_cast<unsigned>(want);
        const int got = _read(fd, piece.data(), asked);
        if (got < 0) error = errno;
        if (got <= 0) {
            start.whole = error == 0;
            break;
        }
        if (want == 0) break;  // more than most_bytes
        start.bytes.append(piece.data(), static_cast<std::size_t>(got));
    }
    _close(fd);
    if (error != 0) {
        start.bytes.clear();
        start.failure = Reason(error);
    }
    return start;
}

#else  // POSIX

bool ProcessRuns(long long pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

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

// Checks the target and writes the new copy whole to a temporary beside it; the file itself
// is not touched yet.
std::optional<std::string> StageFile(const std::filesystem::path& path, std::string_view bytes,
                                     StagedFile& staged) {
    std::string target = path.native();
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // The file the link leads to; a link that leads nowhere fails as opening it would.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) == nullptr) return Reason(errno);
        target = resolved;
    }
    staged.target = target;
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return Reason(errno);
    if (exists) {
        if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
        if (!S_ISREG(info.st_mode)) {
            staged.in_place = true;
            return std::nullopt;
        }
        // A file made read-only stays as it is, as on Windows: renaming over it would bypass
        // that.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::access(target.c_str(), W_OK) != 0) {
            return Reason(EACCES);
        }
    }
    RemoveStaleTemporaries(staged.target.parent_path());
    int fd = -1;
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        staged.temporary = TemporaryBeside(staged.target, attempt);
        // 0666 under the umask, as a new file made by fopen gets.
        fd = ::open(staged.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);
    if (exists) {
        // The new copy keeps who may read it; an owner we cannot give it stays ours.
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
            [[maybe_unused]] const int owned = ::fchown(fd, info.st_uid, info.st_gid);
        }
        ::fchmod(fd, info.st_mode & 07777);
    }
    const int error = WriteAndClose(fd, bytes);
    if (error != 0) {
        ::unlink(staged.temporary.c_str());
        return Reason(error);
    }
    return std::nullopt;
}

void DiscardFile(const StagedFile& staged) {
    if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
}

std::optional<std::string> CommitFile(const StagedFile& staged, std::string_view bytes) {
    if (staged.in_place) return WriteInPlace(staged.target.native(), bytes);
    if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
        const int rename_error = errno;
        DiscardFile(staged);
        return Reason(rename_error);
    }
    return std::nullopt;
}

}  // namespace

FileStart ReadFileStart(const std::filesystem::path& path, std::size_t most_bytes) {
    FileStart start;
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        start.missing = errno == ENOENT;
        start.failure = Reason(errno);
        return start;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        start.failure = Reason(errno);
        ::close(fd);
        return start;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        start.failure = S_ISDIR(info.st_mode) ? Reason(EISDIR) : std::string(kNotARegularFile);
        return start;
    }
    // In pieces, so that asking for much more than the file holds costs nothing.
    std::array<char, kReadPiece> piece{};
    int error = 0;
    for (;;) {
        const std::size_t want = std::min(piece.size(), most_bytes - start.bytes.size());
        // One byte past the limit tells whether the file ends there.
        const std::size_t asked = want == 0 ? 1 : want;
        const ssize_t got = ::read(fd, piece.data(), asked);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) {
            start.whole = error == 0;
            break;
        }
        if (want == 0) break;  // more than most_bytes
        start.bytes.append(piece.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (error != 0) {
        start.bytes.clear();
        start.failure = Reason(error);
    }
    return start;
}

#endif

std::optional<std::string> ReplaceWholeFile(const std::filesystem::path& path,
                                            std::string_view bytes) {
    StagedFile staged;
    if (std::optional<std::string> failure = StageFile(path, bytes, staged)) return failure;
    return CommitFile(staged, bytes);
}

std::vector<std::optional<std::string>> ReplaceWholeFiles(const std::vector<WholeFile>& files) {
    std::vector<std::optional<std::string>> failures(files.size());
    std::vector<StagedFile> staged(files.size());
    bool all_staged = true;
    // Every copy is tried, so that each file that cannot be written is named.
    for (std::size_t i = 0; i < files.size(); ++i) {
        failures[i] = StageFile(files[i].path, files[i].bytes, staged[i]);
        all_staged = all_staged && !failures[i];
    }
    if (!all_staged) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!failures[i]) DiscardFile(staged[i]);
        }
        return failures;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        failures[i] = CommitFile(staged[i], files[i].bytes);
        if (!failures[i]) continue;
        // The files after it stay as they were.
        for (std::size_t rest = i + 1; rest < files.size(); ++rest) DiscardFile(staged[rest]);
        break;
    }
    return failures;
}

}  // namespace qlix
