// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file writes that never leave a file half written: a full disk, a file-size limit or a
// process killed part-way keep the old file as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
std::optional<std::string> ReplaceWholeFile(const std::filesystem::path& path,
                                            std::string_view bytes);

}  // namespace qlix
