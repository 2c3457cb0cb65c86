// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/entities/entity_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "entity_test_support.h"

namespace qlix {
namespace {

using test::Crlf;
using test::ExpectedDraws;
using test::Fill;

// Cell (10, 20): centre x 20 * 64 - 2016 = -736, y 10 * 64 - 2016 = -1376.

TEST(StartGroup, WritesFourEntitiesWithThePitchDrawnBeforeTheAngle) {
    constexpr std::uint32_t kSeed = 777;
    Random random(kSeed);
    std::string out;
    WriteStartGroup(out, random, 10, 20);

    ExpectedDraws draws{kSeed};
    // draw(50) gives 0 to 49, so the pitch runs from -30 down to -79.
    const int pitch = -30 - draws.Draw(50);
    const int angle = draws.Draw(360);
    // The text shows the angle before the pitch, the reverse of the draw order. The numbers for
    // Fill follow the text, so the angle comes first in the list.
    EXPECT_EQ(out, Fill(Crlf(R"(
{
"classname" "info_player_start"
"angles" "0 0 0"
"origin" "-736 -1376 48"
}
{
"classname" "weapon_crowbar"
"origin" "-736 -1376 48"
}
{
"classname" "item_suit"
"spawnflags" "1"
"origin" "-736 -1376 48"
}
{
"classname" "light_environment"
"angles" "0 @ 0"
"_light" "255 255 255 80"
"pitch" "@"
"origin" "-736 -1376 128"
}
)"),
                        {angle, pitch}));
    EXPECT_EQ(random.state(), draws.state) << "exactly two draws";
}

TEST(StartGroup, SunPitchStaysBetweenMinus79AndMinus30) {
    // Both start values lie outside the possible range on the far side, so the first pitch
    // replaces them.
    int lowest = 0;
    int highest = -1000;
    for (std::uint32_t seed = 1; seed <= 500; ++seed) {
        Random random(seed);
        std::string out;
        WriteStartGroup(out, random, 1, 1);
        // The search text is 9 characters long, so the position lands on the minus sign. std::stoi
        // then stops by itself at the closing quote.
        const std::size_t at = out.find("\"pitch\" \"") + 9;
        const int pitch = std::stoi(out.substr(at));
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    // Equality, not just a bound, requires that the 500 seeds reach both ends of the range.
    EXPECT_EQ(lowest, -79);
    EXPECT_EQ(highest, -30);
}

TEST(EndGroup, WritesTheFixedEndSequenceWithoutDraws) {
    Random random(99);
    std::string out;
    WriteEndGroup(out, 10, 20);
    // In a multi_manager the extra keys name what it fires and their values are delays. At 0
    // end_man fires fade_out, a name shared by the fade, the funnel and the sound, and at 1 it
    // fires quit_to_menu.
    EXPECT_EQ(out, Crlf(R"(
{
"classname" "env_sprite"
"renderamt" "100"
"framerate" "10.0"
"model" "sprites/tele1.spr"
"scale" "1"
"rendermode" "5"
"origin" "-736 -1376 48"
}
{
"classname" "multi_manager"
"targetname" "end_man"
"fade_out" "0"
"quit_to_menu" "1"
"origin" "-736 -1376 96"
}
{
"classname" "env_fade"
"duration" "1"
"renderamt" "255"
"rendercolor" "84 91 34"
"targetname" "fade_out"
"holdtime" "20"
"origin" "-736 -1376 80"
}
{
"classname" "env_funnel"
"targetname" "fade_out"
"spawnflags" "1"
"origin" "-736 -1376 48"
}
{
"classname" "ambient_generic"
"spawnflags" "56"
"health" "10"
"message" "debris/beamstart1.wav"
"targetname" "fade_out"
"pitch" "125"
"pitchstart" "125"
"origin" "-736 -1376 64"
}
)"));
    EXPECT_EQ(random.state(), 99u);
}

}  // namespace
}  // namespace qlix
