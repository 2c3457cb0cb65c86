// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/cell_entities.h"

#include "generator/entities/entity_groups.h"
#include "generator/entities/entity_text.h"
#include "generator/entities/movable_crates.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

// Appends the entities of one map cell to the output text, driven by the level's grid layers.
// WriteCellEntities handles the feature first, then the navigation node, then the occupant, and a
// layer with nothing to say adds nothing. For the occupant, WriteOccupant looks up the class name
// here, takes an empty name as "no entity", and gets the height from StandingHeight. Random values
// come from the one source in the pass, so adding, dropping or reordering a draw changes what
// later draws receive. The names returned are views of string literals and never expire.
std::string_view OccupantClassName(Code occupant) {
    switch (occupant) {
        case WEAPON_357:
            return "weapon_357";
        case WEAPON_9MMAR:
            return "weapon_9mmAR";
        case WEAPON_9MMHANDGUN:
            return "weapon_9mmhandgun";
        case WEAPON_CROSSBOW:
            return "weapon_crossbow";
        case WEAPON_EGON:
            return "weapon_egon";
        case WEAPON_GAUSS:
            return "weapon_gauss";
        case WEAPON_HANDGRENADE:
            return "weapon_handgrenade";
        case WEAPON_HORNETGUN:
            return "weapon_hornetgun";
        case WEAPON_RPG:
            return "weapon_rpg";
        case WEAPON_SATCHEL:
            return "weapon_satchel";
        case WEAPON_SHOTGUN:
            return "weapon_shotgun";
        case WEAPON_SNARK:
            return "weapon_snark";
        case WEAPON_TRIPMINE:
            return "weapon_tripmine";
        case AMMO_357:
            return "ammo_357";
        case AMMO_9MM:
            return "ammo_9mmAR";
        case AMMO_CROSSBOW:
            return "ammo_crossbow";
        case AMMO_GAUSS:
            return "ammo_gaussclip";
        case AMMO_RPG:
            return "ammo_rpgclip";
        case AMMO_BUCKSHOT:
            return "ammo_buckshot";
        case MONSTER_HUMAN_ASSASSIN:
            return "monster_human_assassin";
        case MONSTER_BARNACLE:
            return "monster_barnacle";
        case MONSTER_HEADCRAB:
            return "monster_headcrab";
        case MONSTER_ALIEN_GRUNT:
            return "monster_alien_grunt";
        case MONSTER_HUMAN_GRUNT:
            return "monster_human_grunt";
        case MONSTER_HOUNDEYE:
            return "monster_houndeye";
        case MONSTER_MINITURRET:
            return "monster_sentry";
        case MONSTER_BULLCHICKEN:
            return "monster_bullchicken";
        case MONSTER_BARNEY:
            return "monster_barney";
        case MONSTER_ALIEN_SLAVE:
            return "monster_alien_slave";
        case MONSTER_ZOMBIE:
            return "monster_zombie";
        default:
            return {};
    }
}

// The crate is tested before the layout, so a low crate in a corridor gives 64, not 48 and not the
// sum. Other features do not raise the height.
int StandingHeight(const Level& level, int row, int col) {
    if (level.features.at(row, col) == CRATE_LOW) return 64;
    const Code structure = level.layout.at(row, col);
    if (structure == CORRIDOR_H || structure == CORRIDOR_V || structure == JUNCTION) return 48;
    return 0;
}

namespace {

// The value of a human grunt's "weapons" key: 8 or 10 one time in three, else 1, 3 or 5.
int HumanGruntWeapons(Random& random) {
    // The remainder favours the first value: draws of 0, 1 and 2 give 8, 10 and 8.
    if (random.Draw(3) == 1) return 8 + 2 * (random.Draw(3) % 2);
    // Draws of 0 to 3 give 1, 3, 5 and 1, so 1 comes up twice as often as 3 or 5.
    return 1 + 2 * (random.Draw(4) % 3);
}

void WriteOccupant(EntityPass& pass, std::string& out, int row, int col) {
    const Code occupant = pass.level.occupants.at(row, col);
    std::string_view class_name = OccupantClassName(occupant);
    // Leaves before any draw, so empty cells and the extra cells of large monsters use up no
    // random numbers.
    if (class_name.empty()) return;

    int weapons = 0;
    // The draw sits behind the code test, so only this ammunition spends one on its class.
    if (occupant == AMMO_9MM && pass.random.Draw(2) == 1) class_name = "ammo_9mmclip";
    if (occupant == MONSTER_HUMAN_GRUNT) weapons = HumanGruntWeapons(pass.random);
    // Drawn for every occupant that gets written, after the draws for its kind.
    const int angle = pass.random.Draw(360);

    int x = CellCentreX(col);
    int y = CellCentreY(row);
    int z = StandingHeight(pass.level, row, col);
    if (occupant == MONSTER_BARNACLE) z = 192;  // hangs from the ceiling
    // Half a cell further is the corner shared by four cells. For column 32 the centre is x = 32,
    // and adding 32 gives 64, the border with column 33. The height is still that of the
    // occupant's own cell.
    if (occupant == MONSTER_ALIEN_GRUNT || occupant == MONSTER_BULLCHICKEN) {
        // The centre of the two-by-two area that reaches north and east of the cell.
        x += 32;
        y += 32;
    }

    BeginEntity(out);
    WriteKeyValue(out, "classname", class_name);
    if (occupant == MONSTER_MINITURRET) {
        // The name ends in the zone number, as in "sentry7", so turrets of one zone share it and
        // answer to the same trigger.
        std::string name = "sentry";
        AppendInteger(name, AsSigned(pass.level.zone_id.at(row, col)));
        WriteKeyValue(out, "targetname", name);
    }
    WriteKeyValue(out, "rendercolor", "0 0 0");
    if (occupant == MONSTER_HUMAN_GRUNT) WriteKeyValue(out, "weapons", weapons);
    WriteKeyValue(out, "angles", NumberTriple(0, angle, 0));
    WriteOrigin(out, x, y, z);
    EndEntity(out);
}

}  // namespace

void WriteCellEntities(EntityPass& pass, std::string& out, int row, int col) {
    switch (pass.level.features.at(row, col)) {
        case START:
            WriteStartGroup(out, pass.random, row, col);
            break;
        case LEVEL_END:
            WriteEndGroup(out, row, col);
            break;
        // The upper crate is written first, so it takes its draws, and its breakable name if it
        // needs one, before the lower crate does.
        case LOOSE_STACK:
            WriteLooseCrate(pass, out, row, col, 64);
            WriteLooseCrate(pass, out, row, col, 0);
            break;
        case LOOSE_CRATE:
            WriteLooseCrate(pass, out, row, col, 0);
            break;
        // The static crate codes also end up here: they produce no entity in this pass.
        default:
            break;
    }

    if (pass.level.nodes.at(row, col) == NODE) {
        BeginEntity(out);
        WriteKeyValue(out, "classname", "info_node");
        WriteOrigin(out, CellCentreX(col), CellCentreY(row), 8);
        EndEntity(out);
    }

    WriteOccupant(pass, out, row, col);
}

}  // namespace qlix
