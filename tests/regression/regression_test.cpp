// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the complete output of a few runs, so that any change in the bytes is seen. Each pin is
// a golden file under tests/regression/golden: the hashes of both files and, so that a
// failure shows what changed, the preview, the world brushes counted by their heights and
// textures, the textures and entity classes counted, and the heads of the map's world brushes
// and of its entity list. A failure names the pin and prints the lines that changed. The pins
// guard against change; the behaviour itself is argued by the other suites. After an intended
// change, QLIX_REFRESH_PINS=1 rewrites the golden files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/run.h"
#include "settings/dofile_reader.h"
#include "tests/mapwriter/map_structure.h"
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

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines that differ, "-" for the golden file's and "+" for the new ones, with two lines
// of context around each change and the line numbers of the golden file.
std::string LineDiff(std::string_view golden, std::string_view text) {
    const std::vector<std::string_view> a = SplitLines(golden);
    const std::vector<std::string_view> b = SplitLines(text);
    // Longest common subsequence from the ends; the files have a few hundred lines.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::pair<char, std::string_view>> steps;
    std::vector<std::size_t> golden_line;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        golden_line.push_back(i + 1);
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            steps.emplace_back(' ', a[i++]);
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            steps.emplace_back('-', a[i++]);
        } else {
            steps.emplace_back('+', b[j++]);
        }
    }
    constexpr std::size_t kContext = 2;
    std::vector<bool> shown(steps.size(), false);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].first == ' ') continue;
        const std::size_t from = k >= kContext ? k - kContext : 0;
        const std::size_t to = std::min(steps.size(), k + kContext + 1);
        for (std::size_t near = from; near < to; ++near) shown[near] = true;
    }
    std::string diff;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (!shown[k]) continue;
        if (k == 0 || !shown[k - 1])
            diff += "@@ golden line " + std::to_string(golden_line[k]) + "\n";
        diff += steps[k].first;
        if (!steps[k].second.empty()) diff += ' ';
        diff += steps[k].second;
        diff += '\n';
    }
    return diff;
}

// Compares `text` with the golden file of pin `name`, or rewrites the file when refreshing.
void ExpectGolden(std::string_view name, const std::string& text) {
    const std::filesystem::path path = GoldenPath(name);
    if (Refreshing()) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    const std::optional<std::string> golden = ReadFileBytes(path);
    ASSERT_TRUE(golden.has_value())
        << "pin " << name << ": " << path << " is missing: QLIX_REFRESH_PINS=1 writes it";
    if (*golden == text) return;
    ADD_FAILURE() << "pin " << name << " changed (" << path.string()
                  << "); if that is meant, QLIX_REFRESH_PINS=1 rewrites it. What changed:\n"
                  << LineDiff(*golden, text);
}

struct Pin {
    const char* name;
    const char* settings;  // file under tests/data, the shipped default, or nullptr for none
    std::uint32_t seed;
};

void PrintTo(const Pin& c, std::ostream* os) { *os << c.name; }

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

// A brush's textures in short: the texture most of its faces carry, then each other face's.
std::string FacesInShort(const MapBrush& brush) {
    static constexpr const char* kFaceNames[] = {"top", "bottom", "west", "east", "north", "south"};
    std::map<std::string_view, int> carried;
    std::string_view most;
    for (const MapFace& face : brush.faces) {
        if (++carried[face.texture] > carried[most]) most = face.texture;
    }
    std::string text(most);
    for (std::size_t i = 0; i < brush.faces.size() && i < 6; ++i) {
        if (brush.faces[i].texture == most) continue;
        text += std::string(", ") + kFaceNames[i] + " " + brush.faces[i].texture;
    }
    return text;
}

// What a map is made of, counted: the world brushes by heights and textures in the order they
// first appear (the order of the passes that write them), the textures by the faces that
// carry them, and the entities by class. A renamed texture, a pass that moved or changed its
// heights, or a changed merge shows here as text.
struct MapCounts {
    std::vector<std::string> kinds;  // in the order they first appear
    std::map<std::string, long> kind_count;
    std::map<std::string, long> texture_faces;
    std::vector<std::string> classes;
    std::map<std::string, long> class_count;

    void Add(const ParsedMap& map) {
        for (std::size_t e = 0; e < map.entities.size(); ++e) {
            const MapEntity& entity = map.entities[e];
            const std::string name = entity.Value("classname").value_or("(no class)");
            if (class_count[name]++ == 0) classes.push_back(name);
            for (const MapBrush& brush : entity.brushes) {
                for (const MapFace& face : brush.faces) ++texture_faces[face.texture];
                if (e != 0) continue;
                const std::string kind = "z " + std::to_string(brush.box.z1) + ".." +
                                         std::to_string(brush.box.z2) + "  " + FacesInShort(brush);
                if (kind_count[kind]++ == 0) kinds.push_back(kind);
            }
        }
    }

    std::string Text() const {
        std::string text = "\n== world brushes by heights and textures, as they first appear ==\n";
        for (const std::string& kind : kinds) text += Counted(kind_count.at(kind), kind);
        text += "\n== textures, by the faces that carry them ==\n";
        for (const auto& [texture, faces] : texture_faces) text += Counted(faces, texture);
        text += "\n== entities by class, as they first appear ==\n";
        for (const std::string& name : classes) text += Counted(class_count.at(name), name);
        return text;
    }

    static std::string Counted(long count, std::string_view what) {
        char number[32];
        std::snprintf(number, sizeof number, "%7ld  ", count);
        return number + std::string(what) + "\n";
    }
};

std::string GoldenText(const Pin& pin, const LevelTexts& texts) {
    std::string text = "qlix_gen " + std::to_string(pin.seed) + " quellix.map, settings: " +
                       (pin.settings != nullptr ? pin.settings : "none") + "\n";
    text += "map_prev.txt FNV-1a " + Hex(Fnv1a(texts.preview_file)) + "\n";
    text += "quellix.map FNV-1a " + Hex(Fnv1a(texts.map_file)) + "\n";
    text += "\n== map_prev.txt (floor as a blank, wall as X) ==\n";
    text += Drawn(texts.preview_file);
    MapCounts counts;
    counts.Add(ParseMap(texts.map_file));
    text += counts.Text();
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
    ASSERT_TRUE(texts.has_start) << "pin " << pin.name << ": no start cell";
    ExpectGolden(pin.name, GoldenText(pin, texts));
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedOutput, testing::ValuesIn(kPins), test::NameByField());

// One hash over the output of many seeds: any change in any of them shows here.
TEST(Regression, ManySeedsPinnedTogether) {
    const DoFileContent content = ReadDoFileText(SettingsBytes("default"));
    std::uint64_t combined = 0;
    MapCounts counts;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const LevelTexts texts = GenerateLevelTexts(content.wad, content.settings, seed, {});
        combined = combined * 31 + Fnv1a(texts.preview_file) + Fnv1a(texts.map_file);
        counts.Add(ParseMap(texts.map_file));
    }
    ExpectGolden("many_seeds", "seeds 1 to 200 with the shipped settings, combined " +
                                   Hex(combined) + "\n" + counts.Text());
}

TEST(Regression, SameInputsSameBytes) {
    for (const Pin& pin : kPins) {
        SCOPED_TRACE(std::string("pin ") + pin.name);
        const LevelTexts first = Generate(pin);
        const LevelTexts second = Generate(pin);
        EXPECT_EQ(first.preview_file, second.preview_file);
        EXPECT_EQ(first.map_file, second.map_file);
    }
}

}  // namespace
}  // namespace qlix
