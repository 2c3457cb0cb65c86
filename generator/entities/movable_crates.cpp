// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/movable_crates.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "generator/entities/entity_text.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

namespace {

// Writes one loose crate as a brush entity, either pushable or breakable. WriteLooseCrate opens
// the block, rolls the kind, lets PushableKeys or BreakableKeys write the key lines, then adds the
// box and closes the block. A pushable crate's content comes from ChooseCrateContent, which
// follows the table's member pointers into the settings at the time of the roll. The draws share
// the run's random source, so their order matters.
struct CrateSupply {
    std::int32_t DoFileSettings::*setting;
    int item;
};

// What a content roll of draw(12) gives: the weapon's supply item while its setting is not 0.
constexpr std::array<CrateSupply, 12> kCrateSupplies = {{
    {&DoFileSettings::weapon_357, 13},
    {&DoFileSettings::weapon_9mmAR, 6},
    {&DoFileSettings::weapon_9mmAR, 7},
    {&DoFileSettings::weapon_9mmhandgun, 4},
    {&DoFileSettings::weapon_crossbow, 11},
    {&DoFileSettings::weapon_egon, 16},
    {&DoFileSettings::weapon_gauss, 16},
    {&DoFileSettings::weapon_rpg, 15},
    {&DoFileSettings::weapon_shotgun, 9},
    {&DoFileSettings::weapon_handgrenade, 17},
    {&DoFileSettings::weapon_tripmine, 18},
    {&DoFileSettings::weapon_satchel, 19},
}};

// The number of textures must match the Draw(3) that picks one.
constexpr std::array<const char*, 3> kBreakableTextures = {"BCRATE09A", "BCRATE09B", "BCRATE09C"};

}  // namespace

int ChooseCrateContent(const DoFileSettings& settings, Random& random) {
    // The cap means at most half of the pushable crates hold something: 100 of 200 rolls. A
    // frequency of 50 gives a quarter, and 0 or less gives none.
    const int frequency = std::min(settings.weaponfrequency, 100);
    if (random.Draw(200) >= frequency) return 0;
    // Half of the filled crates get item 1 or 2, whatever the weapon settings say.
    if (random.Draw(2) == 1) return random.Draw(2) + 1;
    // The bound of the draw is the table's length. A row whose setting is 0 leaves the crate
    // empty; there is no second roll.
    const CrateSupply& supply = kCrateSupplies[static_cast<std::size_t>(random.Draw(12))];
    // A weapon taken out of play (-1) still supplies crates; only 0 keeps it out.
    return settings.*supply.setting != 0 ? supply.item : 0;
}

void PushableKeys(std::string& out, const DoFileSettings& settings, Random& random) {
    const int content = ChooseCrateContent(settings, random);
    WriteKeyValue(out, "classname", "func_pushable");
    WriteKeyValue(out, "spawnflags", "128");
    WriteKeyValue(out, "health", "25");
    WriteKeyValue(out, "material", "1");
    WriteKeyValue(out, "explosion", "1");
    WriteKeyValue(out, "rendercolor", "0 0 0");
    WriteKeyValue(out, "size", "2");
    WriteKeyValue(out, "friction", "180");
    WriteKeyValue(out, "buoyancy", "30");
    WriteKeyValue(out, "spawnobject", content);
}

// The shooter and the explosion carry the name as targetname and the breakable has it as target,
// so breaking the crate sets off both.
void BreakableKeys(std::string& out, int name, int x, int y, int z) {
    WriteKeyValue(out, "classname", "env_explosion");
    WriteKeyValue(out, "targetname", name);
    WriteKeyValue(out, "iMagnitude", "150");
    WriteOrigin(out, x, y, z);
    // Ends the block that the caller opened; the func_breakable block begun further down stays
    // open for the caller's brush.
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "env_shooter");
    WriteKeyValue(out, "targetname", name);
    WriteKeyValue(out, "m_iGibs", "10");
    WriteKeyValue(out, "m_flVelocity", "400");
    WriteKeyValue(out, "m_flVariance", "0.55");
    WriteKeyValue(out, "m_flGibLife", "1");
    WriteKeyValue(out, "rendercolor", "0 0 0");
    WriteKeyValue(out, "shootmodel", "models/woodgibs.mdl");
    WriteKeyValue(out, "shootsounds", "1");
    WriteKeyValue(out, "scale", "100");
    WriteKeyValue(out, "angles", "-90 0 0");
    WriteOrigin(out, x, y, z);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "func_breakable");
    WriteKeyValue(out, "health", "30");
    WriteKeyValue(out, "material", "1");
    WriteKeyValue(out, "target", name);
    WriteKeyValue(out, "rendercolor", "0 0 0");
}

void WriteLooseCrate(EntityPass& pass, std::string& out, int row, int col, int floor) {
    // One unit in from the cell's edges, so neighbouring crates never touch.
    Box box;
    // Column 32 starts at x = 0, so its crate spans 1 to 63 and the next one starts at 65.
    box.x1 = CellWestX(col) + 1;
    box.x2 = box.x1 + 62;
    box.y1 = CellSouthY(row) + 1;
    box.y2 = box.y1 + 62;
    // The height has no inset: a stack fills 0 to 64 and 64 to 128, the upper crate resting on the
    // lower.
    box.z1 = floor;
    box.z2 = floor + 64;

    BeginEntity(out);
    if (pass.random.Draw(10) == 0) {
        BreakableKeys(out, pass.next_breakable, CellCentreX(col), CellCentreY(row), floor + 32);
        // Raised only after the three entities have taken the number, so they agree and the next
        // breakable crate gets a fresh one.
        ++pass.next_breakable;
        WriteBoxBrush(out, box, kBreakableTextures[static_cast<std::size_t>(pass.random.Draw(3))]);
    } else {
        // Spends one draw if the crate stays empty at the first roll, otherwise three.
        PushableKeys(out, pass.settings, pass.random);
        WriteBoxBrush(out, box, "BCRATE02");
    }
    EndEntity(out);
}

}  // namespace qlix
