// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as dofile.txt: the reader must never crash and must fill every field.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/dofile_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qlix::DoFileContent content = qlix::ReadDoFileText(bytes);
    if (content.wad.size() > 298) std::abort();
    if (content.damaged != (content.settings.weapon_tripmine == -1)) std::abort();
    (void)qlix::ParseLeadingNumber(bytes);
    return 0;
}
