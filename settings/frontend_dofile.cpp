// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/frontend_dofile.h"

#include <algorithm>
#include <cstddef>

#include "settings/dofile_reader.h"

namespace qlix {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMostPrefixCharacters = 5;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The parts of a numeric text; found only when the whole text passes the test.
struct NumberParts {
    bool negative = false;
    std::string_view whole;     // digits before the point
    std::string_view fraction;  // digits after it
};

std::optional<NumberParts> SplitNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    NumberParts parts;
    std::size_t at = begin;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        parts.negative = text[at] == '-';
        ++at;
    }
    const std::size_t whole_begin = at;
    while (at < end && IsDigit(text[at])) ++at;
    parts.whole = text.substr(whole_begin, at - whole_begin);
    if (at < end && text[at] == '.') {
        ++at;
        const std::size_t fraction_begin = at;
        while (at < end && IsDigit(text[at])) ++at;
        parts.fraction = text.substr(fraction_begin, at - fraction_begin);
    }
    if (at != end) return std::nullopt;
    if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
    return parts;
}

// The text with every line feed that has no carriage return before it given one: a file made
// in an editor that ends lines with LF alone reads as the front end's own.
std::string WithCrLfLineEnds(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
        text += bytes[i];
    }
    return text;
}

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += kLineEnd;
}

}  // namespace

Platform HostPlatform() {
#ifdef _WIN32
    return Platform::Windows;
#else
    return Platform::Posix;
#endif
}

bool IsNumericText(std::string_view text) { return SplitNumber(text).has_value(); }

std::optional<std::int16_t> NumericValue(std::string_view text) {
    const std::optional<NumberParts> parts = SplitNumber(text);
    if (!parts) return std::nullopt;

    // The magnitude saturates well above the 16-bit range, so long digit runs cannot overflow.
    constexpr std::int64_t kSaturated = 1'000'000;
    std::int64_t magnitude = 0;
    for (char digit : parts->whole) {
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > kSaturated) magnitude = kSaturated;
    }
    // Rounding from the fraction's digits, exactly: above one half rounds up, one half
    // exactly goes to the even neighbour.
    if (!parts->fraction.empty()) {
        const char first = parts->fraction.front();
        const bool rest_nonzero =
            parts->fraction.find_first_not_of('0', 1) != std::string_view::npos;
        const bool above_half = first > '5' || (first == '5' && rest_nonzero);
        const bool exactly_half = first == '5' && !rest_nonzero;
        if (above_half || (exactly_half && magnitude % 2 == 1)) ++magnitude;
    }
    std::int64_t value = parts->negative ? -magnitude : magnitude;
    if (value > INT16_MAX) value = INT16_MAX;
    if (value < INT16_MIN) value = INT16_MIN;
    return static_cast<std::int16_t>(value);
}

std::int16_t GetNextNumber(std::string& text) {
    // The consumed lines are cut off once, on the way out: cutting off each skipped line on
    // its own would make a long run of lines without numbers take quadratic time.
    std::size_t start = 0;
    for (;;) {
        const std::string_view rest = std::string_view(text).substr(start);
        std::int16_t result = kNoNumber;
        const std::size_t line_end = rest.find(kLineEnd);
        for (std::size_t length = 1; length <= kMostPrefixCharacters; ++length) {
            if (rest.size() < length) {
                result = kEndOfText;
            } else if (line_end == std::string_view::npos || length <= line_end) {
                if (const auto value = NumericValue(rest.substr(0, length))) result = *value;
            }
        }
        if (line_end == std::string_view::npos) {
            text.erase(0, start);
            return kEndOfText;
        }
        start += line_end + kLineEnd.size();
        if (result != kNoNumber) {
            text.erase(0, start);
            return result;
        }
    }
}

std::optional<std::int16_t> ValueReadBack(std::string_view text, bool monster_box) {
    const std::optional<std::int16_t> value = NumericValue(text);
    if (!value) return std::nullopt;
    // The reader skips a line holding its marks, and takes at most five characters.
    if (*value == kNoNumber || (monster_box && *value == kEndOfText)) return std::nullopt;
    return std::clamp<std::int16_t>(*value, kLeastNumberReadBack, kMostNumberReadBack);
}

void NormaliseNumberBoxes(SettingsTexts& texts) {
    // Each box is written as the whole number the file gives back, so that what is written
    // is what the next start shows and what the generator reads.
    const auto normalise = [](std::string& box, bool monster_box, const char* fallback) {
        const std::optional<std::int16_t> value = ValueReadBack(box, monster_box);
        box = value ? std::to_string(*value) : fallback;
    };
    for (std::size_t i = 0; i < texts.monster_boxes.size(); ++i) {
        normalise(texts.monster_boxes[i], true, i == 0 ? "100" : "0");
    }
    normalise(texts.frequency_box, false, "100");
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char ch : text) {
        if (ch != '\r' && ch != '\n') kept += ch;
    }
    return kept;
}

std::string WadLine(std::string_view game_dir, Platform platform) {
    if (platform == Platform::Posix) return std::string(game_dir) + "/valve/halflife.wad;";
    const std::string_view without_drive = game_dir.size() > 2 ? game_dir.substr(2) : "";
    return std::string(without_drive) + "\\valve\\halflife.wad;";
}

std::string DoFileText(const SettingsTexts& texts, std::string_view game_dir, Platform platform) {
    std::string text;
    AddLine(text, kDoFileHeader);
    AddLine(text, WadLine(game_dir, platform));
    // kSettingKeys: monsterlimit and the monster kinds, weaponfrequency, the weapons.
    for (int i = 0; i < kMonsterBoxCount; ++i) {
        AddLine(text, texts.monster_boxes[static_cast<std::size_t>(i)] + "\t// " +
                          std::string(kSettingKeys[static_cast<std::size_t>(i)].key));
    }
    AddLine(text, texts.frequency_box + "\t// " + std::string(kSettingKeys[kMonsterBoxCount].key));
    for (int i = 0; i < kWeaponCount; ++i) {
        const auto& key = kSettingKeys[static_cast<std::size_t>(kMonsterBoxCount + 1 + i)].key;
        AddLine(text, std::string(texts.weapons[static_cast<std::size_t>(i)] ? "1" : "0") +
                          "\t // " + std::string(key));
    }
    AddLine(text, "");
    AddLine(text, kFrontEndOnlyHeading);
    AddLine(text, texts.seed_specified ? "1" : "0");
    AddLine(text, texts.name_specified ? "1" : "0");
    AddLine(text, texts.console_preview ? "1" : "0");
    AddLine(text, texts.notepad_preview ? "1" : "0");
    // A line break in a box would move every line after it.
    AddLine(text, WithoutLineBreaks(texts.seed_text));
    text += WithoutLineBreaks(texts.map_name);
    return text;
}

LoadedDoFile ParseDoFileText(std::string_view bytes) {
    LoadedDoFile loaded;
    SettingsTexts& texts = loaded.texts;
    std::string text = bytes.size() > 2 ? WithCrLfLineEnds(bytes) : std::string(" ");

    for (std::string& box : texts.monster_boxes) {
        const std::int16_t number = GetNextNumber(text);
        if (number == kEndOfText) {
            box = "100";
            loaded.read_error = true;
        } else {
            box = std::to_string(number);
        }
    }
    // A missing frequency shows as its mark, -2.
    texts.frequency_box = std::to_string(GetNextNumber(text));
    for (bool& weapon : texts.weapons) weapon = GetNextNumber(text) != 0;

    texts.seed_specified = GetNextNumber(text) == 1;
    texts.name_specified = GetNextNumber(text) != 0;
    texts.console_preview = GetNextNumber(text) == 1;
    texts.notepad_preview = GetNextNumber(text) != 0;

    // Texts the file does not hold keep the window's initial ones.
    const SettingsTexts initial;
    const std::size_t line_end = text.find(kLineEnd);
    if (line_end != std::string::npos) {
        texts.seed_text = text.substr(0, line_end);
        text.erase(0, line_end + kLineEnd.size());
    } else {
        texts.seed_text = initial.seed_text;
    }
    // The name is the last line: a line end after it, or lines after it, are no part of it.
    text.erase(std::min(text.find(kLineEnd), text.size()));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    texts.map_name = text.empty() ? initial.map_name : text;
    // A file the generator finds damaged (random bytes, lines lost) is damaged here too, even
    // where the tolerant rule above found numbers enough in it.
    if (ReadDoFileText(std::string(bytes)).damaged) loaded.read_error = true;
    return loaded;
}

}  // namespace qlix
