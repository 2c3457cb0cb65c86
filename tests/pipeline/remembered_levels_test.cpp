// SPDX-License-Identifier: GPL-3.0-or-later
// The window's memory over a restart: the map waiting in the program folder and its compiled
// level in the game.
#include "frontend/pipeline/remembered_levels.h"

#include <gtest/gtest.h>

#include "frontend/pipeline/compiled_level.h"
#include "level_bytes.h"
#include "pipeline_fakes.h"

namespace qlix {
namespace {

using testing_support::FakeFiles;

QByteArray CompleteLevel() { return testing_support::LevelBytes(); }

// A whole map made from the seed `seed`.
QByteArray Map(const QByteArray& seed = "42") {
    return "{\r\n\"classname\" \"worldspawn\"\r\n\"chaptertitle\" \"Seed: " + seed + "\"\r\n}\r\n";
}

// A whole preview: the name, the seed, 64 picture lines of 64 cells.
QByteArray Preview(const QByteArray& name) {
    QByteArray bytes = name + "\r\nseed: 42\r\n";
    for (int row = 0; row < 64; ++row) bytes += QByteArray(64, '#') + "\r\n";
    return bytes;
}

class RememberedLevelsTest : public testing::Test {
protected:
    RememberedLevels Find() { return FindRememberedLevels(Platform::Posix, "/q", "/hl", files); }
    FakeFiles files;
};

TEST_F(RememberedLevelsTest, TheWaitingMapAndItsCompiledLevelAreShownAgain) {
    files.files["/q/map_prev.txt"] = Preview("quellix.map");
    files.files["/q/quellix.map"] = Map();
    files.times["/q/quellix.map"] = files.now.addSecs(-60);
    files.files["/hl/valve/maps/quellix.bsp"] = CompleteLevel();
    RememberedLevels found = Find();
    EXPECT_EQ(found.generated_map, QStringLiteral("quellix.map"));
    EXPECT_EQ(found.compiled_level, QStringLiteral("quellix.bsp"));

    // A level compiled from an earlier map of that name is not this map's.
    files.times["/hl/valve/maps/quellix.bsp"] = files.now.addSecs(-120);
    found = Find();
    EXPECT_EQ(found.generated_map, QStringLiteral("quellix.map"));
    EXPECT_TRUE(found.compiled_level.isEmpty());
    // An unfinished level is nothing to play.
    files.files["/hl/valve/maps/quellix.bsp"] = CompleteLevel().left(100);
    files.times["/hl/valve/maps/quellix.bsp"] = files.now;
    EXPECT_TRUE(Find().compiled_level.isEmpty());
}

TEST_F(RememberedLevelsTest, NothingWaitsWithoutAFinishedMapOfAPlainName) {
    EXPECT_TRUE(Find().generated_map.isEmpty());
    files.files["/q/map_prev.txt"] = "quellix.map\r\nseed: 4";  // a preview cut short
    files.files["/q/quellix.map"] = Map();
    EXPECT_TRUE(Find().generated_map.isEmpty());
    files.files["/q/map_prev.txt"] = Preview("quellix.map");
    EXPECT_EQ(Find().generated_map, QStringLiteral("quellix.map"));
    files.files["/q/quellix.map"] = "{\r\n\"classname\" \"worldspawn\"\r\n{\r\n( 0 0 0 )";
    EXPECT_TRUE(Find().generated_map.isEmpty());
    files.files["/q/map_prev.txt"] = Preview("../elsewhere.map");
    files.files["/q/../elsewhere.map"] = Map();
    EXPECT_TRUE(Find().generated_map.isEmpty());
}

// A run killed between putting its map and its preview into place leaves one file of each run:
// the map is not offered with another level's picture.
TEST_F(RememberedLevelsTest, AMapIsOfferedOnlyWithItsOwnPreview) {
    files.files["/q/map_prev.txt"] = Preview("quellix.map");
    files.files["/q/quellix.map"] = Map("77");
    EXPECT_TRUE(Find().generated_map.isEmpty());
    // A map without its seed (an older or a hand-made one) has no picture of its own either.
    files.files["/q/quellix.map"] = "{\r\n\"classname\" \"worldspawn\"\r\n}\r\n";
    EXPECT_TRUE(Find().generated_map.isEmpty());
    files.files["/q/quellix.map"] = Map("42");
    EXPECT_EQ(Find().generated_map, QStringLiteral("quellix.map"));
}

}  // namespace
}  // namespace qlix
