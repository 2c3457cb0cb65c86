// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/presets.h"

#include <string>

namespace qlix {
namespace {

constexpr auto kUnchanged = std::nullopt;

const Preset kDefaultPreset{
    {"100", "10", "30", "20", "2", "10", "20", "30", "40", "5", "0", "0", "5", "30"},
    "100",
    {true, true, true, true, true, true, true, true, true, true, true, true, true},
};

// Marines and security guards with their own guns: no aliens, no alien weapons.
const Preset kRealisticPreset{
    {"100", "0", "0", "0", "5", "0", "0", "0", "100", "15", "0", "0", "10", "0"},
    "100",
    // .357, 9mm AR, 9mm handgun, crossbow, egon, gauss, grenade, hornet gun, RPG, satchel,
    // shotgun, snark, tripmine
    {true, true, true, true, false, false, true, false, true, true, true, false, false},
};

// Keeps the two totals, empties everything else.
const Preset kNothingPreset{
    {kUnchanged, "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    kUnchanged,
    {},
};

}  // namespace

const Preset& PresetFor(PresetKind kind) {
    switch (kind) {
        case PresetKind::Realistic:
            return kRealisticPreset;
        case PresetKind::Nothing:
            return kNothingPreset;
        case PresetKind::Default:
            break;
    }
    return kDefaultPreset;
}

void ApplyPreset(PresetKind kind, SettingsTexts& texts) {
    const Preset& preset = PresetFor(kind);
    for (std::size_t i = 0; i < texts.monster_boxes.size(); ++i) {
        if (preset.monster_boxes[i]) texts.monster_boxes[i] = std::string(*preset.monster_boxes[i]);
    }
    if (preset.frequency_box) texts.frequency_box = std::string(*preset.frequency_box);
    texts.weapons = preset.weapons;
}

}  // namespace qlix
