// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three presets of the Presets menu. A preset sets the number boxes and the weapon check
// boxes and nothing else; it saves nothing.

#include <array>
#include <optional>
#include <string_view>

#include "settings/frontend_dofile.h"

namespace qlix {

enum class PresetKind { Default, Realistic, Nothing };

struct Preset {
    // The monster limit and the 13 monster kinds in key order; nothing leaves the box as it is.
    std::array<std::optional<std::string_view>, kMonsterBoxCount> monster_boxes;
    std::optional<std::string_view> frequency_box;
    std::array<bool, kWeaponCount> weapons{};  // in key order
};

const Preset& PresetFor(PresetKind kind);

void ApplyPreset(PresetKind kind, SettingsTexts& texts);

}  // namespace qlix
