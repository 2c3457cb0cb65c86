// Pins the complete output of a few runs by content hash, so that any change in the bytes is
// seen. The pins guard against change; the behaviour itself is argued by the other suites.
// After an intended change, run with QLIX_PRINT_PINS=1 to print the new table.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "generator/run.h"
#include "settings/dofile_reader.h"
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

struct Pin {
    const char* settings;  // file under tests/data, the shipped default, or nullptr for none
    std::uint32_t seed;
    std::uint64_t preview_hash;
    std::uint64_t map_hash;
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

// clang-format off
constexpr Pin kPins[] = {
    {"default", 1u, 0xb0d15c82b6e0da40ull, 0x41bed59373ecc86eull},
    {"default", 1234u, 0xfbb58e6dab35e272ull, 0xb7de391962761c63ull},
    {"default", 4294967295u, 0x20b4c316180a2d2dull, 0xfe8678201620cd25ull},
    {"nothing.txt", 1u, 0xb0d15c82b6e0da40ull, 0xf0c0a1959cd743a9ull},
    {"nothing.txt", 99u, 0xc826edcc80b955a0ull, 0xdb1d954383cb601bull},
    {"realistic.txt", 5u, 0x6b56d345818bf51aull, 0xd6e024a1bbbfb647ull},
    {nullptr, 1u, 0xb0d15c82b6e0da40ull, 0xca45efd1371ef585ull},
    {nullptr, 777u, 0x317b2e136d749156ull, 0xcefc5f029b01560cull},
};
// clang-format on

TEST(Regression, PinnedOutputsAreUnchanged) {
    const bool print = std::getenv("QLIX_PRINT_PINS") != nullptr;
    for (const Pin& pin : kPins) {
        const LevelTexts texts = Generate(pin);
        ASSERT_TRUE(texts.has_start) << pin.seed;
        const std::uint64_t preview = Fnv1a(texts.preview_file);
        const std::uint64_t map = Fnv1a(texts.map_file);
        if (print) {
            std::printf(
                "    {%s%s%s, %uu, 0x%016llxull, 0x%016llxull},\n", pin.settings ? "\"" : "",
                pin.settings ? pin.settings : "nullptr", pin.settings ? "\"" : "", pin.seed,
                static_cast<unsigned long long>(preview), static_cast<unsigned long long>(map));
            continue;
        }
        EXPECT_EQ(preview, pin.preview_hash)
            << (pin.settings ? pin.settings : "none") << " " << pin.seed;
        EXPECT_EQ(map, pin.map_hash) << (pin.settings ? pin.settings : "none") << " " << pin.seed;
    }
}

// One hash over the output of many seeds: any change in any of them shows here.
TEST(Regression, ManySeedsPinnedTogether) {
    const DoFileContent content = ReadDoFileText(SettingsBytes("default"));
    std::uint64_t combined = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const LevelTexts texts = GenerateLevelTexts(content.wad, content.settings, seed, {});
        combined = combined * 31 + Fnv1a(texts.preview_file) + Fnv1a(texts.map_file);
    }
    if (std::getenv("QLIX_PRINT_PINS") != nullptr) {
        std::printf("combined: 0x%016llxull\n", static_cast<unsigned long long>(combined));
        return;
    }
    EXPECT_EQ(combined, 0x2830cc377ee35d51ull);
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
