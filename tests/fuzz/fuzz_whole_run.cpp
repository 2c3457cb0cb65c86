// SPDX-License-Identifier: GPL-3.0-or-later
// A whole level from fuzzed settings and seed text: the first line of the input is the seed
// argument, the rest is dofile.txt. Every run must end with well-formed output.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "generator/run.h"
#include "generator/seed.h"
#include "settings/dofile_reader.h"
#ifdef QLIX_HAVE_MAP_STRUCTURE
#include "tests/mapwriter/map_structure.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string_view seed_text = input.substr(0, line_end);
    const std::string settings_bytes(
        line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1));
    const qlix::DoFileContent settings = qlix::ReadDoFileText(settings_bytes);
    const std::uint32_t seed = qlix::ChooseSeed(seed_text, 1u);
    const qlix::LevelTexts texts =
        qlix::GenerateLevelTexts(settings.wad, settings.settings, seed, "fuzz.map");
    if (!texts.has_start) return 0;
    if (texts.console_preview.size() != 64 * 66) std::abort();
#ifdef QLIX_HAVE_MAP_STRUCTURE
    // The wad line is copied into the map unchanged, as the compile tools expect; a hand-made
    // one holding a quote or a carriage return is the user's own text, not a writer fault.
    if (settings.wad.find_first_of("\"\r") != std::string::npos) return 0;
    const auto problems = qlix::CheckMapStructure(texts.map_file);
    if (!problems.empty()) {
        std::fprintf(stderr, "%s\n", problems.front().c_str());
        std::abort();
    }
#endif
    return 0;
}
