// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/entity_groups.h"

#include "generator/entities/entity_text.h"
#include "generator/mapwriter/map_writer.h"

namespace qlix {

// Appends two fixed sets of entities, one for the start cell and one for the exit cell, as
// complete blocks placed on the cell's centre at various heights. Only the sun varies, through the
// two draws made before anything is written. The pieces of the exit set are tied together purely
// by their targetname strings, so a name must be changed everywhere at once.
void WriteStartGroup(std::string& out, Random& random, int row, int col) {
    const int x = CellCentreX(col);
    const int y = CellCentreY(row);
    // The pitch is drawn before the angle although its line comes after it.
    const int pitch = -30 - random.Draw(50);
    // With draws of 0 to 49 the pitch lies between -30 and -79, so the sun is never near the
    // horizon.
    const int angle = random.Draw(360);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "info_player_start");
    WriteKeyValue(out, "angles", "0 0 0");
    WriteOrigin(out, x, y, 48);
    EndEntity(out);

    // Crowbar and suit share the player's origin, so they are picked up on spawning.
    BeginEntity(out);
    WriteKeyValue(out, "classname", "weapon_crowbar");
    WriteOrigin(out, x, y, 48);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "item_suit");
    WriteKeyValue(out, "spawnflags", "1");
    WriteOrigin(out, x, y, 48);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "light_environment");
    // Only the compass direction goes in here; the slope has its own "pitch" key.
    WriteKeyValue(out, "angles", NumberTriple(0, angle, 0));
    WriteKeyValue(out, "_light", "255 255 255 80");
    WriteKeyValue(out, "pitch", pitch);
    WriteOrigin(out, x, y, 128);
    EndEntity(out);
}

void WriteEndGroup(std::string& out, int row, int col) {
    const int x = CellCentreX(col);
    const int y = CellCentreY(row);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "env_sprite");
    WriteKeyValue(out, "renderamt", "100");
    WriteKeyValue(out, "framerate", "10.0");
    WriteKeyValue(out, "model", "sprites/tele1.spr");
    WriteKeyValue(out, "scale", "1");
    WriteKeyValue(out, "rendermode", "5");
    WriteOrigin(out, x, y, 48);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "multi_manager");
    WriteKeyValue(out, "targetname", "end_man");
    // In a multi_manager such keys are target names and their values delays in seconds: fade_out
    // fires at once, quit_to_menu one second later.
    WriteKeyValue(out, "fade_out", "0");
    WriteKeyValue(out, "quit_to_menu", "1");
    WriteOrigin(out, x, y, 96);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "env_fade");
    // The fade takes one second, the same as the delay before quit_to_menu, and the hold time
    // keeps the screen covered after that.
    WriteKeyValue(out, "duration", "1");
    WriteKeyValue(out, "renderamt", "255");
    WriteKeyValue(out, "rendercolor", "84 91 34");
    WriteKeyValue(out, "targetname", "fade_out");
    WriteKeyValue(out, "holdtime", "20");
    WriteOrigin(out, x, y, 80);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "env_funnel");
    // Sharing the fade's name makes the funnel, and the sound below, start at the same moment.
    WriteKeyValue(out, "targetname", "fade_out");
    WriteKeyValue(out, "spawnflags", "1");
    WriteOrigin(out, x, y, 48);
    EndEntity(out);

    BeginEntity(out);
    WriteKeyValue(out, "classname", "ambient_generic");
    WriteKeyValue(out, "spawnflags", "56");
    WriteKeyValue(out, "health", "10");
    WriteKeyValue(out, "message", "debris/beamstart1.wav");
    WriteKeyValue(out, "targetname", "fade_out");
    WriteKeyValue(out, "pitch", "125");
    WriteKeyValue(out, "pitchstart", "125");
    WriteOrigin(out, x, y, 64);
    EndEntity(out);
}

}  // namespace qlix
