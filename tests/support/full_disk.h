// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Disks that fail for real, for the tests of what a failed write leaves behind: a small tmpfs
// filled to its last byte (Linux, where mounting is allowed), and a file-size limit on this
// process (every POSIX system, no privileges needed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

namespace qlix::test {

// A tmpfs of a few pages mounted on a fresh folder while the object lives. Put the files a
// test needs there first, then Fill() it: from then on no byte more fits.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes = 64 * 1024) {
#ifdef __linux__
        std::string folder =
            (std::filesystem::temp_directory_path() / "qlix-small-disk-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return;
        path_ = folder;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
#else
        (void)bytes;
#endif
    }
    ~SmallDisk() {
#ifdef __linux__
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False where tmpfs cannot be mounted (no privileges, not Linux): the test skips.
    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Path() const { return path_; }

    // Fills the disk to its last byte with one file.
    void Fill() const {
        std::FILE* filler = std::fopen((path_ / ".filler").string().c_str(), "wb");
        if (filler == nullptr) return;
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            if (std::fflush(filler) != 0) break;
        }
        // The last partial block: byte by byte until nothing more goes.
        while (std::fputc('f', filler) != EOF && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

#define QLIX_SKIP_WITHOUT(disk)                                                 \
    if (!(disk).Mounted()) {                                                    \
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root on Linux)"; \
    }

#ifdef __linux__
// This process may write files of at most `bytes` while the object lives; a write beyond
// fails with EFBIG ("File too large") instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = nullptr;
};
#endif

// The names in a folder, sorted.
inline std::string FolderListing(const std::filesystem::path& folder) {
    std::string names;
    std::error_code error;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    for (const std::string& name : found) names += name + "\n";
    return names;
}

}  // namespace qlix::test
