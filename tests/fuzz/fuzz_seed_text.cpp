// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the seed and name arguments.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generator/mapwriter/preview.h"
#include "generator/seed.h"

// Uses the same bytes as seed text and as name, and aborts if the seed is 0, if two or more bytes
// are not kept as the name, or if shorter text gives a name without "gen" in front.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::uint32_t seed = qlix::ChooseSeed(text, 12345u);
    if (seed == 0) std::abort();
    const std::string name = qlix::ChooseOutputName(text, seed);
    if (text.size() >= 2 && name != text) std::abort();
    if (text.size() < 2 && name.rfind("gen", 0) != 0) std::abort();
    return 0;
}
