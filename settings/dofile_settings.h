// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 28 generation settings of dofile.txt, named by their keys, in file order.

#include <array>
#include <cstdint>
#include <string_view>

namespace qlix {

// Holds one run's generation settings and the table that ties each to its line in dofile.txt.
// Position alone decides which line belongs to which setting: ReadDoFileText walks kSettingKeys
// and stores each parsed line through the entry's member pointer, while DoFileText walks the same
// table for the key it writes after each value. Reordering the table therefore changes the file
// format, whereas reordering these fields does not.
struct DoFileSettings {
    // The zeros last only until a read: ReadDoFileText assigns every field, and a line that does
    // not start with a digit gives -1, not 0.
    std::int32_t monsterlimit = 0;
    std::int32_t monster_alien_grunt = 0;
    std::int32_t monster_alien_slave = 0;
    std::int32_t monster_barnacle = 0;
    std::int32_t monster_barney = 0;
    std::int32_t monster_bullchicken = 0;
    std::int32_t monster_headcrab = 0;
    std::int32_t monster_houndeye = 0;
    std::int32_t monster_human_grunt = 0;
    std::int32_t monster_human_assassin = 0;
    std::int32_t monster_ichthyosaur = 0;
    std::int32_t monster_leech = 0;
    std::int32_t monster_miniturret = 0;
    std::int32_t monster_zombie = 0;
    std::int32_t weaponfrequency = 0;
    std::int32_t weapon_357 = 0;
    std::int32_t weapon_9mmAR = 0;
    std::int32_t weapon_9mmhandgun = 0;
    std::int32_t weapon_crossbow = 0;
    std::int32_t weapon_egon = 0;
    std::int32_t weapon_gauss = 0;
    std::int32_t weapon_handgrenade = 0;
    std::int32_t weapon_hornetgun = 0;
    std::int32_t weapon_rpg = 0;
    std::int32_t weapon_satchel = 0;
    std::int32_t weapon_shotgun = 0;
    std::int32_t weapon_snark = 0;
    // Read last, so -1 here is what sets DoFileContent::damaged; an entry added after it in
    // kSettingKeys would need that test moved.
    std::int32_t weapon_tripmine = 0;

    bool operator==(const DoFileSettings&) const = default;
};

// 1 + 13 + 1 + 13. With fewer entries than this the table still compiles, but ends in null member
// pointers that ReadDoFileText would write through.
constexpr int kSettingCount = 28;
constexpr int kMonsterKindCount = 13;
// DoFileText finds weapon i at index kMonsterBoxCount + 1 + i, so the weapons take 15 to 27.
constexpr int kWeaponCount = 13;

struct SettingKey {
    // Only written, as a trailing remark; the readers never match it against the file.
    std::string_view key;
    std::int32_t DoFileSettings::*field;
};

// File order: monsterlimit, the 13 monster kinds, weaponfrequency, the 13 weapons.
constexpr std::array<SettingKey, kSettingCount> kSettingKeys = {{
    {"monsterlimit", &DoFileSettings::monsterlimit},
    {"monster_alien_grunt", &DoFileSettings::monster_alien_grunt},
    {"monster_alien_slave", &DoFileSettings::monster_alien_slave},
    {"monster_barnacle", &DoFileSettings::monster_barnacle},
    {"monster_barney", &DoFileSettings::monster_barney},
    {"monster_bullchicken", &DoFileSettings::monster_bullchicken},
    {"monster_headcrab", &DoFileSettings::monster_headcrab},
    {"monster_houndeye", &DoFileSettings::monster_houndeye},
    {"monster_human_grunt", &DoFileSettings::monster_human_grunt},
    {"monster_human_assassin", &DoFileSettings::monster_human_assassin},
    {"monster_ichthyosaur", &DoFileSettings::monster_ichthyosaur},
    {"monster_leech", &DoFileSettings::monster_leech},
    {"monster_miniturret", &DoFileSettings::monster_miniturret},
    {"monster_zombie", &DoFileSettings::monster_zombie},
    {"weaponfrequency", &DoFileSettings::weaponfrequency},
    {"weapon_357", &DoFileSettings::weapon_357},
    {"weapon_9mmAR", &DoFileSettings::weapon_9mmAR},
    {"weapon_9mmhandgun", &DoFileSettings::weapon_9mmhandgun},
    {"weapon_crossbow", &DoFileSettings::weapon_crossbow},
    {"weapon_egon", &DoFileSettings::weapon_egon},
    {"weapon_gauss", &DoFileSettings::weapon_gauss},
    {"weapon_handgrenade", &DoFileSettings::weapon_handgrenade},
    {"weapon_hornetgun", &DoFileSettings::weapon_hornetgun},
    {"weapon_rpg", &DoFileSettings::weapon_rpg},
    {"weapon_satchel", &DoFileSettings::weapon_satchel},
    {"weapon_shotgun", &DoFileSettings::weapon_shotgun},
    {"weapon_snark", &DoFileSettings::weapon_snark},
    {"weapon_tripmine", &DoFileSettings::weapon_tripmine},
}};

}  // namespace qlix
