// SPDX-License-Identifier: GPL-3.0-or-later
// ReplaceWholeFile on real files: exact bytes, and an old file kept whole whenever the new one
// cannot be written completely.

#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/full_disk.h"
#include "tests/support/test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

namespace qlix {
namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("qlix-whole-file-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
#ifndef _WIN32
        ::chmod(folder_.c_str(), 0755);
#endif
        fs::remove_all(folder_);
    }
    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder_;
};

// Line ends, NULs and high bytes go out exactly as given; nothing is left beside the file.
TEST_F(WholeFileTest, NewAndReplacedFilesHoldExactlyTheBytes) {
    const fs::path file = folder_ / "map_prev.txt";
    const std::string first("quellix.map\r\nseed: 1\r\n\0\xdb\r\n", 26);
    EXPECT_EQ(ReplaceWholeFile(file, first), std::nullopt);
    EXPECT_EQ(ReadFileBytes(file), first);

    const std::string shorter = "x";
    EXPECT_EQ(ReplaceWholeFile(file, shorter), std::nullopt);
    EXPECT_EQ(ReadFileBytes(file), shorter);
    EXPECT_EQ(ReplaceWholeFile(file, ""), std::nullopt);
    EXPECT_EQ(ReadFileBytes(file), "");
    EXPECT_EQ(test::FolderListing(folder_), "map_prev.txt\n");
}

// Files that belong together: all new, or all as they were, whichever of them fails.
TEST_F(WholeFileTest, FilesThatBelongTogetherAreReplacedAllOrNone) {
    const fs::path map = folder_ / "quellix.map";
    const fs::path preview = folder_ / "map_prev.txt";
    Put(map, "old map");
    Put(preview, "old preview");
    EXPECT_EQ(ReplaceWholeFiles({{map, "new map"}, {preview, "new preview"}}),
              (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    EXPECT_EQ(ReadFileBytes(map), "new map");
    EXPECT_EQ(ReadFileBytes(preview), "new preview");

    // The second cannot be written: the first is not touched either, and each is told.
    const fs::path missing = folder_ / "no-such-folder" / "map_prev.txt";
    const auto failures = ReplaceWholeFiles({{map, "newer map"}, {missing, "x"}});
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], std::nullopt);
    EXPECT_EQ(failures[1], "No such file or directory");
    EXPECT_EQ(ReadFileBytes(map), "new map");
    EXPECT_EQ(test::FolderListing(folder_), "map_prev.txt\nquellix.map\n");
}

TEST_F(WholeFileTest, AMissingFolderIsReportedInWords) {
    const auto reason = ReplaceWholeFile(folder_ / "no-such-folder" / "dofile.txt", "x");
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, "No such file or directory");
}

TEST_F(WholeFileTest, AFolderOfThatNameIsNotReplaced) {
    fs::create_directory(folder_ / "config.txt");
    EXPECT_TRUE(ReplaceWholeFile(folder_ / "config.txt", "x").has_value());
    EXPECT_TRUE(fs::is_directory(folder_ / "config.txt"));
}

#ifndef _WIN32
TEST_F(WholeFileTest, TheReplacedFileKeepsItsPermissions) {
    const fs::path file = folder_ / "config.txt";
    Put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_EQ(ReplaceWholeFile(file, "new"), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The link stays a link; the file it leads to gets the bytes.
TEST_F(WholeFileTest, ASymbolicLinkIsFollowedAndKept) {
    const fs::path real = folder_ / "real-dofile.txt";
    const fs::path link = folder_ / "dofile.txt";
    Put(real, "old");
    fs::create_symlink(real, link);
    EXPECT_EQ(ReplaceWholeFile(link, "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
}

// A device is written in place, never replaced by a file: /dev/null takes the bytes, /dev/full
// says why not.
TEST_F(WholeFileTest, ADeviceIsWrittenInPlace) {
    EXPECT_EQ(ReplaceWholeFile("/dev/null", "bytes"), std::nullopt);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(ReplaceWholeFile("/dev/full", "bytes"), "No space left on device");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

// Nobody reads the FIFO: the write fails at once instead of waiting for a reader.
TEST_F(WholeFileTest, AFifoWithoutAReaderFailsWithoutWaiting) {
    const fs::path fifo = folder_ / "map_prev.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_TRUE(ReplaceWholeFile(fifo, "bytes").has_value());
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Even root cannot write a file into a read-only file system's folder; a chmod'ed folder
// stops everyone else.
TEST_F(WholeFileTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const fs::path file = folder_ / "dofile.txt";
    Put(file, "old");
    ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    EXPECT_EQ(ReplaceWholeFile(file, "new"), "Permission denied");
    EXPECT_EQ(ReadFileBytes(file), "old");
}
#endif

#ifndef _WIN32
// A file made read-only is not replaced, not even by root, as Windows refuses it too.
TEST_F(WholeFileTest, AReadOnlyFileIsKept) {
    const fs::path file = folder_ / "quellix.map";
    Put(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(ReplaceWholeFile(file, "new"), "Permission denied");
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_EQ(test::FolderListing(folder_), "quellix.map\n");
}

// A FIFO is refused at once, whether or not anyone writes to it; so are a folder and a device.
TEST_F(WholeFileTest, ReadingAFifoOrADeviceDoesNotWait) {
    const fs::path fifo = folder_ / "config.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(ReadFileStart(fifo, 1024).failure, "Not a regular file");
    EXPECT_EQ(ReadFileStart("/dev/zero", 1024).failure, "Not a regular file");
    EXPECT_EQ(ReadFileStart(folder_, 1024).failure, "Is a directory");
    const FileStart missing = ReadFileStart(folder_ / "dofile.txt", 1024);
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.failure.has_value());
}
#endif

// Up to the limit a file is read whole; beyond it, only its start.
TEST_F(WholeFileTest, ReadingStopsAtTheLimitAndSaysSo) {
    const fs::path file = folder_ / "dofile.txt";
    Put(file, std::string(100000, 'x') + "end");
    const FileStart whole = ReadFileStart(file, 100003);
    EXPECT_TRUE(whole.whole);
    EXPECT_FALSE(whole.failure);
    EXPECT_EQ(whole.bytes.size(), 100003u);
    const FileStart start = ReadFileStart(file, 100002);
    EXPECT_FALSE(start.whole);
    EXPECT_EQ(start.bytes, std::string(100000, 'x') + "en");
}

// The longest name a folder holds has room for its temporary beside it.
TEST_F(WholeFileTest, NamesOfEveryLengthAreWritten) {
    for (const std::size_t length : {236u, 237u, 250u, 255u}) {
        const fs::path file = folder_ / std::string(length, 'n');
        EXPECT_EQ(ReplaceWholeFile(file, "level"), std::nullopt) << length;
        EXPECT_EQ(ReadFileBytes(file), "level") << length;
        fs::remove(file);
    }
    EXPECT_EQ(test::FolderListing(folder_), "");
}

#ifdef __linux__
// A writer killed part-way leaves its temporary; the next write into the folder, by another
// process, removes it, and nothing else.
TEST_F(WholeFileTest, AKilledWritersTemporaryIsRemovedByTheNextWriter) {
    Put(folder_ / "notes.txt", "the player's");
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Far more than it can write before it is killed.
        ReplaceWholeFile(folder_ / "quellix.map", std::string(std::size_t{1} << 28, 'm'));
        std::_Exit(0);
    }
    ASSERT_GT(writer, 0);
    // Killed once its temporary is there.
    std::string temporary;
    for (int look = 0; look < 10000 && temporary.empty(); ++look) {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind(".qlix-", 0) == 0) {
                temporary = entry.path().filename().string();
            }
        }
        if (temporary.empty()) ::usleep(1000);
    }
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_FALSE(temporary.empty());
    ASSERT_TRUE(fs::exists(folder_ / temporary));

    // This process has not written into the folder yet: its first write looks.
    EXPECT_EQ(ReplaceWholeFile(folder_ / "config.txt", "folders"), std::nullopt);
    EXPECT_EQ(test::FolderListing(folder_), "config.txt\nnotes.txt\n");
}

// A file-size limit stops the write part-way: the old file stays whole, no temporary is left.
TEST_F(WholeFileTest, AWriteStoppedPartWayKeepsTheOldFile) {
    const fs::path file = folder_ / "quellix.map";
    const std::string old_level(3000, 'o');
    Put(file, old_level);
    {
        const test::FileSizeLimit limit(4096);
        EXPECT_EQ(ReplaceWholeFile(file, std::string(10000, 'n')), "File too large");
    }
    EXPECT_EQ(ReadFileBytes(file), old_level);
    EXPECT_EQ(test::FolderListing(folder_), "quellix.map\n");
}

// A disk filled to its last byte: the old file is kept byte for byte, no temporary is left.
TEST(WholeFileOnAFullDisk, KeepsTheOldFileAndSaysTheDiskIsFull) {
    const test::SmallDisk disk;
    QLIX_SKIP_WITHOUT(disk);
    const fs::path file = disk.Path() / "config.txt";
    const std::string old_folders = "/games/half-life\r\n/usr/bin";
    std::ofstream(file, std::ios::binary) << old_folders;
    disk.Fill();
    const std::string before = test::FolderListing(disk.Path());

    EXPECT_EQ(ReplaceWholeFile(file, "/other/game\r\n/other/tools"), "No space left on device");
    EXPECT_EQ(ReadFileBytes(file), old_folders);
    EXPECT_EQ(test::FolderListing(disk.Path()), before);
}
#endif

}  // namespace
}  // namespace qlix
