// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's reader of dofile.txt: the first 30 lines, by the rule of C's fgets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/dofile_settings.h"

namespace qlix {

constexpr char kDoFileName[] = "dofile.txt";
constexpr char kDoFileWarning[] = "Error in dofile.txt, using defaults where necessary.";

// Value of the decimal digits at the start of `text`, -1 when it does not start with a digit.
// Longer numbers wrap to 32 bits at every digit.
std::int32_t ParseLeadingNumber(std::string_view text);

struct DoFileContent {
    std::string wad;
    DoFileSettings settings;
    bool damaged = false;  // the last value had no digits: warn and pause
    // Why the file could not be read (the system's words), when it could not; the content
    // is then that of a missing file.
    std::optional<std::string> read_error;
};

// Reads the file's bytes as the generator does; std::nullopt stands for a file that could
// not be opened.
DoFileContent ReadDoFileText(const std::optional<std::string>& bytes);

// Reads dofile.txt from the current folder. Prints nothing: the run warns and pauses.
DoFileContent ReadDoFile();

}  // namespace qlix
