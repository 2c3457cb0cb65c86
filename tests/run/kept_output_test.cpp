// SPDX-License-Identifier: GPL-3.0-or-later
// qlix_gen stopped part-way through writing its level (a file-size limit, a full disk): the
// previous level stays whole and the failure is reported, with status 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/full_disk.h"
#include "tests/support/test_files.h"

#ifdef __linux__
#include <sys/wait.h>

namespace qlix {
namespace {

namespace fs = std::filesystem;

// Runs qlix_gen in the folder through sh, after the shell lines in `limits`; its status. Its
// error stream goes to errors.txt in `out` (the folder itself unless given).
int RunIn(const fs::path& folder, const std::string& limits, const std::string& arguments,
          const fs::path& out = {}) {
    const fs::path errors = (out.empty() ? folder : out) / "errors.txt";
    const std::string command = "cd '" + folder.string() + "' && " + limits + " exec '" +
                                QLIX_GEN_PATH "' " + arguments + " < /dev/null > /dev/null 2> '" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Bytes(const fs::path& path) { return ReadFileBytes(path).value_or("<missing>"); }

TEST(KeptOutput, ALevelCutShortByAFileSizeLimitLeavesThePreviousOne) {
    const fs::path folder = fs::temp_directory_path() / "qlix-kept-output-limit";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(QLIX_DEFAULT_DOFILE, folder / "dofile.txt");
    ASSERT_EQ(RunIn(folder, "", "1234 quellix.map"), 0);
    const std::string good_level = Bytes(folder / "quellix.map");
    const std::string good_preview = Bytes(folder / "map_prev.txt");

    // 64 KiB fit the preview and part of the level; SIGXFSZ ignored, the write fails instead.
    EXPECT_EQ(RunIn(folder, "trap '' XFSZ; ulimit -f 128;", "99 quellix.map"), 2);
    EXPECT_EQ(Bytes(folder / "errors.txt"), "qlix_gen: cannot write quellix.map: File too large\n");
    EXPECT_EQ(Bytes(folder / "quellix.map"), good_level);
    // The preview of the level kept, not the picture of the one that was not written.
    EXPECT_EQ(Bytes(folder / "map_prev.txt"), good_preview);
    EXPECT_EQ(test::FolderListing(folder), "dofile.txt\nerrors.txt\nmap_prev.txt\nquellix.map\n");
    fs::remove_all(folder);
}

TEST(KeptOutput, AFullDiskLeavesThePreviousLevelAndPreview) {
    const test::SmallDisk disk(1024 * 1024);
    QLIX_SKIP_WITHOUT(disk);
    fs::copy_file(QLIX_DEFAULT_DOFILE, disk.Path() / "dofile.txt");
    ASSERT_EQ(RunIn(disk.Path(), "", "1234 quellix.map"), 0);
    const std::string good_level = Bytes(disk.Path() / "quellix.map");
    const std::string good_preview = Bytes(disk.Path() / "map_prev.txt");
    disk.Fill();

    const fs::path out = fs::temp_directory_path() / "qlix-kept-output-full";
    fs::create_directories(out);
    EXPECT_EQ(RunIn(disk.Path(), "", "99 quellix.map", out), 2);
    EXPECT_EQ(Bytes(out / "errors.txt"),
              "qlix_gen: cannot write map_prev.txt: No space left on device\n"
              "qlix_gen: cannot write quellix.map: No space left on device\n");
    EXPECT_EQ(Bytes(disk.Path() / "quellix.map"), good_level);
    EXPECT_EQ(Bytes(disk.Path() / "map_prev.txt"), good_preview);
    fs::remove_all(out);
}

// Room for the new preview but not for the new map: neither goes into place, and no
// temporary is left.
TEST(KeptOutput, ANearlyFullDiskKeepsThePreviousLevelAndItsPreview) {
    const test::SmallDisk disk(1024 * 1024);
    QLIX_SKIP_WITHOUT(disk);
    fs::copy_file(QLIX_DEFAULT_DOFILE, disk.Path() / "dofile.txt");
    ASSERT_EQ(RunIn(disk.Path(), "", "1234 quellix.map"), 0);
    const std::string good_level = Bytes(disk.Path() / "quellix.map");
    const std::string good_preview = Bytes(disk.Path() / "map_prev.txt");
    disk.Fill();
    const fs::path filler = disk.Path() / ".filler";
    fs::resize_file(filler, fs::file_size(filler) - 16 * 1024);

    const fs::path out = fs::temp_directory_path() / "qlix-kept-output-nearly-full";
    fs::create_directories(out);
    EXPECT_EQ(RunIn(disk.Path(), "", "99 quellix.map", out), 2);
    EXPECT_EQ(Bytes(out / "errors.txt"),
              "qlix_gen: cannot write quellix.map: No space left on device\n");
    EXPECT_EQ(Bytes(disk.Path() / "quellix.map"), good_level);
    EXPECT_EQ(Bytes(disk.Path() / "map_prev.txt"), good_preview);
    EXPECT_EQ(test::FolderListing(disk.Path()),
              ".filler\ndofile.txt\nerrors.txt\nmap_prev.txt\nquellix.map\n");
    fs::remove_all(out);
}

}  // namespace
}  // namespace qlix
#endif
