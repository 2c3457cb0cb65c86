// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file writes that never leave a file half written: a full disk, a file-size limit or a
// process killed part-way keep the old file as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlix {

// Gives `path` exactly `bytes`. Nothing when it did; otherwise why not, in the system's words
// ("No space left on device"), and the old file is untouched.
//
// A new file, or one that is a regular file now, is written to a temporary file in the same
// folder, flushed to the disk and closed, and only then renamed over the old one, keeping the
// old one's permissions: no reader ever sees a part of the new bytes. A symbolic link is
// followed and the file it leads to replaced, so the link stays a link. Something that is not
// a regular file (a device such as /dev/null, a FIFO) is written in place, never replaced by a
// file; a FIFO nobody reads fails at once instead of waiting for a reader.
//
// A file that is read-only is not replaced ("Permission denied"), on every system. The
// temporary is named ".qlix-PID-COUNT.tmp"; the first write into a folder removes the
// temporaries there that a writer killed part-way left behind (its process no longer runs).
std::optional<std::string> ReplaceWholeFile(const std::filesystem::path& path,
                                            std::string_view bytes);

// One file's new bytes, for ReplaceWholeFiles.
struct WholeFile {
    std::filesystem::path path;
    std::string_view bytes;
};

// Gives files that belong together their new bytes, all or none: each new copy is written whole
// beside its file, as ReplaceWholeFile writes one, and only when every copy is whole are they
// put into place, in the order given. One entry per file: nothing where it was written, else
// why not. When a copy cannot be written, no file is touched; when putting one into place
// fails, the files after it stay as they were. A process killed between two renames leaves
// the first files new and the rest old: a reader that needs them to match checks that they do.
std::vector<std::optional<std::string>> ReplaceWholeFiles(const std::vector<WholeFile>& files);

// The start of a file, read without waiting.
struct FileStart {
    std::string bytes;     // at most the bytes asked for
    bool whole = false;    // they are the whole file
    bool missing = false;  // there is no file of that name
    // Why the file could not be read, in the system's words; the bytes are then empty. A FIFO
    // or a device of that name is refused as "Not a regular file", without waiting for a
    // writer.
    std::optional<std::string> failure;
};

// Reads at most `most_bytes` bytes from the start of a regular file.
FileStart ReadFileStart(const std::filesystem::path& path, std::size_t most_bytes);

}  // namespace qlix
