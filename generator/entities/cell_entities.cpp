#include "generator/entities/cell_entities.h"

#include "generator/entities/entity_groups.h"
#include "generator/entities/entity_text.h"
#include "generator/entities/movable_crates.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

std::string_view OccupantClassName(Code occupant) {
    switch (occupant) {
        case 'A':
            return "weapon_357";
        case 'M':
            return "weapon_9mmAR";
        case 'P':
            return "weapon_9mmhandgun";
        case 'C':
            return "weapon_crossbow";
        case 'E':
            return "weapon_egon";
        case 'U':
            return "weapon_gauss";
        case 'G':
            return "weapon_handgrenade";
        case 'H':
            return "weapon_hornetgun";
        case 'R':
            return "weapon_rpg";
        case 'L':
            return "weapon_satchel";
        case 'S':
            return "weapon_shotgun";
        case 'K':
            return "weapon_snark";
        case 'T':
            return "weapon_tripmine";
        case '1':
            return "ammo_357";
        case '2':
            return "ammo_9mmAR";
        case '3':
            return "ammo_crossbow";
        case '4':
            return "ammo_gaussclip";
        case '5':
            return "ammo_rpgclip";
        case '6':
            return "ammo_buckshot";
        case 'a':
            return "monster_human_assassin";
        case 'b':
            return "monster_barnacle";
        case 'c':
            return "monster_headcrab";
        case 'f':
            return "monster_alien_grunt";
        case 'g':
            return "monster_human_grunt";
        case 'h':
            return "monster_houndeye";
        case 'm':
            return "monster_sentry";
        case 'q':
            return "monster_bullchicken";
        case 'r':
            return "monster_barney";
        case 's':
            return "monster_alien_slave";
        case 'z':
            return "monster_zombie";
        default:
            return {};
    }
}

int StandingHeight(const Level& level, int row, int col) {
    if (level.features.at(row, col) == CRATE_LOW) return 64;
    const Code structure = level.reach.at(row, col);
    if (structure == CORRIDOR_H || structure == CORRIDOR_V || structure == JUNCTION) return 48;
    return 0;
}

namespace {

// The value of a human grunt's "weapons" key: 8 or 10 one time in three, else 1, 3 or 5.
int HumanGruntWeapons(Random& random) {
    if (random.Draw(3) == 1) return 8 + 2 * (random.Draw(3) % 2);
    return 1 + 2 * (random.Draw(4) % 3);
}

void WriteOccupant(RunState& run, std::string& out, int row, int col) {
    const Code occupant = run.level.occupants.at(row, col);
    std::string_view class_name = OccupantClassName(occupant);
    if (class_name.empty()) return;

    int weapons = 0;
    if (occupant == '2' && run.random.Draw(2) == 1) class_name = "ammo_9mmclip";
    if (occupant == 'g') weapons = HumanGruntWeapons(run.random);
    const int angle = run.random.Draw(360);

    int x = CellCentreX(col);
    int y = CellCentreY(row);
    int z = StandingHeight(run.level, row, col);
    if (occupant == 'b') z = 192;  // hangs from the ceiling
    if (occupant == 'f' || occupant == 'q') {
        // The centre of the two-by-two area that reaches north and east of the cell.
        x += 32;
        y += 32;
    }

    BeginEntity(out);
    WriteKeyValue(out, "classname", class_name);
    if (occupant == 'm') {
        std::string name = "sentry";
        AppendInteger(name, AsSigned(run.level.zone_id.at(row, col)));
        WriteKeyValue(out, "targetname", name);
    }
    WriteKeyValue(out, "rendercolor", "0 0 0");
    if (occupant == 'g') WriteKeyValue(out, "weapons", weapons);
    WriteKeyValue(out, "angles", NumberTriple(0, angle, 0));
    WriteOrigin(out, x, y, z);
    EndEntity(out);
}

}  // namespace

void WriteCellEntities(RunState& run, std::string& out, int row, int col) {
    switch (run.level.features.at(row, col)) {
        case START:
            WriteStartGroup(out, run.random, row, col);
            break;
        case LEVEL_END:
            WriteEndGroup(out, row, col);
            break;
        case LOOSE_STACK:
            WriteLooseCrate(run, out, row, col, 64);
            WriteLooseCrate(run, out, row, col, 0);
            break;
        case LOOSE_CRATE:
            WriteLooseCrate(run, out, row, col, 0);
            break;
        default:
            break;
    }

    if (run.level.nodes.at(row, col) == NODE) {
        BeginEntity(out);
        WriteKeyValue(out, "classname", "info_node");
        WriteOrigin(out, CellCentreX(col), CellCentreY(row), 8);
        EndEntity(out);
    }

    WriteOccupant(run, out, row, col);
}

}  // namespace qlix
