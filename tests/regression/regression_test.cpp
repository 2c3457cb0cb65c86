// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the complete output of a few runs, so that any change in the bytes is seen. Each pin is
// a golden file under tests/regression/golden: the hashes of both files and, so that a
// failure shows what changed, the preview and the heads of the map's world brushes and of its
// entity list. The pins guard against change; the behaviour itself is argued by the other
// suites. After an intended change, QLIX_REFRESH_PINS=1 rewrites the golden files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/support/case_names.h"
#include "tests/support/test_files.h"

namespace qlix {
namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool Refreshing() { return std::getenv("QLIX_REFRESH_PINS") != nullptr; }

std::filesystem::path GoldenPath(std::string_view name) {
    return std::filesystem::path(QLIX_SOURCE_DIR "/tests/regression/golden") /
           (std::string(name) + ".txt");
}

// Compares `text` with the golden file, or rewrites the file when refreshing.
void ExpectGolden(std::string_view name, const std::string& text) {
    const std::filesystem::path path = GoldenPath(name);
    if (Refreshing()) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    const std::optional<std::string> golden = ReadFileBytes(path);
    ASSERT_TRUE(golden.has_value()) << path << " is missing: QLIX_REFRESH_PINS=1 writes it";
    EXPECT_EQ(*golden, text) << "the bytes changed; if that is meant, QLIX_REFRESH_PINS=1 "
                                "rewrites "
                             << path;
}

struct Pin {
    const char* name;
    const char* settings;  // file under tests/data, the shipped default, or nullptr for none
    std::uint32_t seed;
};

std::optional<std::string> SettingsBytes(const char* settings) {
    if (settings == nullptr) return std::nullopt;
    const std::string path = std::string(settings) == "default"
                                 ? std::string(QLIX_DEFAULT_DOFILE)
                                 : std::string(QLIX_TEST_DATA_DIR "/settings/") + settings;
    return ReadFileBytes(path);
}

LevelTexts Generate(const Pin& pin) {
    const DoFileContent content = ReadDoFileText(SettingsBytes(pin.settings));
    return GenerateLevelTexts(content.wad, content.settings, pin.seed, "quellix.map");
}

constexpr Pin kPins[] = {
    {"default_1", "default", 1u},
    {"default_1234", "default", 1234u},
    {"default_4294967295", "default", 4294967295u},
    {"nothing_1", "nothing.txt", 1u},
    {"nothing_99", "nothing.txt", 99u},
    {"realistic_5", "realistic.txt", 5u},
    {"no_settings_1", nullptr, 1u},
    {"no_settings_777", nullptr, 777u},
};

// The lines of `text` from line `first` (counted from 0) on, at most `count` of them, each
// ended with a line feed alone.
std::string Lines(std::string_view text, std::size_t first, std::size_t count) {
    std::string lines;
    std::size_t start = 0;
    for (std::size_t line = 0; line < first + count && start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        if (line >= first) {
            lines += content;
            lines += '\n';
        }
        start = end + 1;
    }
    return lines;
}

// The preview in plain ASCII, so that a failure's diff stays readable: floor (0) as a blank
// and wall (219) as X; the other codes are letters and signs already.
std::string Drawn(std::string_view preview) {
    std::string drawn;
    for (char byte : preview) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\r') continue;
        if (code == 0) {
            drawn += ' ';
        } else if (code == 219) {
            drawn += 'X';
        } else if (byte == '\n' || (code >= 32 && code < 127)) {
            drawn += byte;
        } else {
            drawn += '?';
        }
    }
    return drawn;
}

// The line number of the worldspawn's closing line: the first "}" right after a brush's "}".
std::size_t WorldspawnEnd(std::string_view map) {
    const std::size_t at = map.find("}\r\n}\r\n");
    if (at == std::string_view::npos) return 0;
    std::size_t lines = 0;
    for (std::size_t i = 0; i <= at; ++i)
        if (map[i] == '\n') ++lines;
    return lines + 1;
}

std::string GoldenText(const Pin& pin, const LevelTexts& texts) {
    std::string text = "qlix_gen " + std::to_string(pin.seed) + " quellix.map, settings: " +
                       (pin.settings != nullptr ? pin.settings : "none") + "\n";
    text += "map_prev.txt FNV-1a " + Hex(Fnv1a(texts.preview_file)) + "\n";
    text += "quellix.map FNV-1a " + Hex(Fnv1a(texts.map_file)) + "\n";
    text += "\n== map_prev.txt (floor as a blank, wall as X) ==\n";
    text += Drawn(texts.preview_file);
    text += "\n== quellix.map: the worldspawn and its first brushes ==\n";
    text += Lines(texts.map_file, 0, 40);
    text += "\n== quellix.map: the head of the entity list ==\n";
    text += Lines(texts.map_file, WorldspawnEnd(texts.map_file) + 1, 40);
    return text;
}

class PinnedOutput : public testing::TestWithParam<Pin> {};

TEST_P(PinnedOutput, IsUnchanged) {
    const Pin& pin = GetParam();
    const LevelTexts texts = Generate(pin);
    ASSERT_TRUE(texts.has_start) << pin.seed;
    ExpectGolden(pin.name, GoldenText(pin, texts));
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedOutput, testing::ValuesIn(kPins), test::NameByField());

// One hash over the output of many seeds: any change in any of them shows here.
TEST(Regression, ManySeedsPinnedTogether) {
    const DoFileContent content = ReadDoFileText(SettingsBytes("default"));
    std::uint64_t combined = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const LevelTexts texts = GenerateLevelTexts(content.wad, content.settings, seed, {});
        combined = combined * 31 + Fnv1a(texts.preview_file) + Fnv1a(texts.map_file);
    }
    ExpectGolden("many_seeds",
                 "seeds 1 to 200 with the shipped settings, combined " + Hex(combined) + "\n");
}

TEST(Regression, SameInputsSameBytes) {
    for (const Pin& pin : kPins) {
        const LevelTexts first = Generate(pin);
        const LevelTexts second = Generate(pin);
        EXPECT_EQ(first.preview_file, second.preview_file);
        EXPECT_EQ(first.map_file, second.map_file);
    }
}

}  // namespace
}  // namespace qlix
