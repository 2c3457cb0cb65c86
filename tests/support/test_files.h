// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the tests read: whole files as bytes, and the shipped settings.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "settings/dofile_reader.h"
#include "test_paths.h"

namespace qlix {

// The file's bytes, or nothing when it cannot be opened.
inline std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// data/dofile.txt as the generator reads it.
inline DoFileContent ShippedSettings() {
    return ReadDoFileText(ReadFileBytes(QLIX_DEFAULT_DOFILE));
}

}  // namespace qlix
