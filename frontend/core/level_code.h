// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Level codes: a short text beginning "QLX1-" that holds everything that shapes a level, the
// 28 values of dofile.txt and the seed, so that a player can give a level to a friend as a line
// of text. The map name, the preview choices and the folders are no part of it. The format is
// written down in docs/level_code.md.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/frontend_dofile.h"

namespace qlix {

inline constexpr std::string_view kLevelCodePrefix = "QLX1-";

// The seed of a level: the generator's number (the one map_prev.txt names) whenever it is
// known, for that number given as the seed makes the same level; otherwise the seed box's text
// in UTF-8, as the player typed it.
using LevelSeed = std::variant<std::uint32_t, std::string>;

// What a level code holds. A number box's value is the one the generator acts on, kept so that
// the box's usual texts (whole numbers, negative ones too) come back as typed.
struct LevelCodeContent {
    std::array<std::int64_t, kMonsterBoxCount> monster_boxes{};  // monsterlimit, the 13 kinds
    std::int64_t frequency_box = 0;
    std::array<bool, kWeaponCount> weapons{};
    LevelSeed seed = std::uint32_t{0};

    bool operator==(const LevelCodeContent&) const = default;
};

// Why a text was refused as a level code.
enum class LevelCodeProblem {
    NotALevelCode,     // it does not begin with QLX and a version
    NewerVersion,      // made by a newer Quellix
    UnknownCharacter,  // a character no level code holds
    Mistyped,          // the check does not match
    CutShort,          // characters are missing at its end
    TooLong,           // characters after its end
};

struct LevelCodeRefusal {
    LevelCodeProblem problem;
    // The character that is in no code (UnknownCharacter), the place of the one that is
    // mistyped when the check can tell it ("7th").
    std::string detail;

    bool operator==(const LevelCodeRefusal&) const = default;
};

// The words a player is told, e.g. "A character is mistyped: the code's check does not
// match."
std::string LevelCodeProblemText(const LevelCodeRefusal& refusal);

// A number box's value in a code, for a box as SaveDoFile writes it (NormaliseNumberBoxes): its
// whole number, or for any other text what the generator reads from it (the digits it begins
// with, -1 for none).
std::int64_t CodeValueOfBox(std::string_view box_text);

// The box text a code's value gives: the whole number, or the 32-bit pattern the generator's
// reader turns back into the same value.
std::string BoxTextOfCodeValue(std::int64_t value);

// The code's content for the settings and the seed they made.
LevelCodeContent LevelCodeContentOf(const SettingsTexts& settings, LevelSeed seed);

// "QLX1-" and the symbols in groups of five, "QLX1-7M2QX-…".
std::string EncodeLevelCode(const LevelCodeContent& content);

// Blanks, line ends and dashes between the symbols are ignored, and so is letter case; the
// letters O, I and L are read as the digits they look like.
std::variant<LevelCodeContent, LevelCodeRefusal> DecodeLevelCode(std::string_view text);

// The settings with the code's values and its seed ("Specify:" and the seed's digits or text);
// the map name and the preview choices stay as they are.
void ApplyLevelCode(const LevelCodeContent& content, SettingsTexts& settings);

// "Enter Level Code…": a sound code sets the settings (ApplyLevelCode) and the words say so
// ("The level code set the settings and the seed 1234. GENERATE makes its level."); any other
// text changes nothing, and the words say why.
struct EnteredLevelCode {
    bool taken = false;
    std::string words;
};
EnteredLevelCode EnterLevelCode(std::string_view typed, SettingsTexts& settings);

// The seed as the seed box shows it: its digits, or its text.
std::string LevelSeedText(const LevelSeed& seed);

}  // namespace qlix
