// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/presets.h"

#include <gtest/gtest.h>

#include <vector>

namespace qlix {
namespace {

// Applies each preset to settings a user has already changed, then checks what the preset sets and
// what it must leave alone. UsersTexts supplies that starting state, and ExpectChoicesKept
// compares the result with a fresh copy of it. The names stand in the order of
// SettingsTexts::weapons, because TickedWeapons pairs the two by index.
constexpr std::array<const char*, kWeaponCount> kWeaponNames = {
    ".357 Magnum",     "9mm AR Machinegun", "9mm Handgun",  "Crossbow",
    "Egon Gun",        "Gauss Gun",         "Hand Grenade", "Hornet Gun",
    "Rocket Launcher", "Satchel Charge",    "Shotgun",      "Snark",
    "Tripmine"};

std::vector<std::string> TickedWeapons(const SettingsTexts& texts) {
    std::vector<std::string> ticked;
    for (std::size_t i = 0; i < texts.weapons.size(); ++i) {
        if (texts.weapons[i]) ticked.emplace_back(kWeaponNames[i]);
    }
    return ticked;
}

// The state a user left: odd totals, a typed seed and name, other preview choices.
SettingsTexts UsersTexts() {
    SettingsTexts texts;
    // No preset uses 7, 77 or 55, so a box that a preset failed to set stands out.
    texts.monster_boxes.fill("7");
    texts.monster_boxes[0] = "77";
    texts.frequency_box = "55";
    texts.seed_specified = true;
    texts.seed_text = "42";
    texts.name_specified = false;
    texts.map_name = "mine";
    texts.console_preview = true;
    texts.notepad_preview = false;
    return texts;
}

// Valid only for texts that began as UsersTexts and had none of these six fields changed by the
// test itself.
void ExpectChoicesKept(const SettingsTexts& texts) {
    const SettingsTexts before = UsersTexts();
    EXPECT_EQ(texts.seed_specified, before.seed_specified);
    EXPECT_EQ(texts.seed_text, before.seed_text);
    EXPECT_EQ(texts.name_specified, before.name_specified);
    EXPECT_EQ(texts.map_name, before.map_name);
    EXPECT_EQ(texts.console_preview, before.console_preview);
    EXPECT_EQ(texts.notepad_preview, before.notepad_preview);
}

TEST(PresetsTest, DefaultSetsItsTableAndTicksEveryWeapon) {
    SettingsTexts texts = UsersTexts();
    ApplyPreset(PresetKind::Default, texts);
    const std::array<std::string, kMonsterBoxCount> expected = {
        "100", "10", "30", "20", "2", "10", "20", "30", "40", "5", "0", "0", "5", "30"};
    EXPECT_EQ(texts.monster_boxes, expected);
    EXPECT_EQ(texts.frequency_box, "100");
    EXPECT_EQ(TickedWeapons(texts).size(), 13u);
    ExpectChoicesKept(texts);
}

TEST(PresetsTest, RealisticTicksExactlyEightWeapons) {
    SettingsTexts texts = UsersTexts();
    // Starting with every weapon ticked makes the preset prove that it clears the other five, not
    // just that it ticks eight.
    texts.weapons.fill(true);
    ApplyPreset(PresetKind::Realistic, texts);
    const std::vector<std::string> expected = {
        ".357 Magnum",  "9mm AR Machinegun", "9mm Handgun",    "Crossbow",
        "Hand Grenade", "Rocket Launcher",   "Satchel Charge", "Shotgun"};
    EXPECT_EQ(TickedWeapons(texts), expected);
    const std::array<std::string, kMonsterBoxCount> monsters = {
        "100", "0", "0", "0", "5", "0", "0", "0", "100", "15", "0", "0", "10", "0"};
    EXPECT_EQ(texts.monster_boxes, monsters);
    EXPECT_EQ(texts.frequency_box, "100");
    ExpectChoicesKept(texts);
}

TEST(PresetsTest, NothingKeepsTheTwoTotals) {
    SettingsTexts texts = UsersTexts();
    texts.weapons.fill(true);
    ApplyPreset(PresetKind::Nothing, texts);
    EXPECT_EQ(texts.monster_boxes[0], "77");
    EXPECT_EQ(texts.frequency_box, "55");
    // Starts at 1 because box 0 is the monster total, which this preset keeps along with the
    // frequency.
    for (std::size_t i = 1; i < texts.monster_boxes.size(); ++i) {
        EXPECT_EQ(texts.monster_boxes[i], "0") << i;  // the two disabled boxes too
    }
    EXPECT_TRUE(TickedWeapons(texts).empty());
    ExpectChoicesKept(texts);
}

}  // namespace
}  // namespace qlix
