// SPDX-License-Identifier: GPL-3.0-or-later
// The compile profile kept beside config.txt.
#include "frontend/core/compile_profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "frontend/core/config_file.h"

namespace qlix {
namespace {

// Checks that a profile's name survives the trip through its stored bytes, that the default
// profile gives fixed tool options, and that the choice lives apart from the folders. Parsing
// ignores white space around a name but not its case, and it falls back to Normal instead of
// failing.
TEST(CompileProfile, NormalIsTheDefaultForAnythingButAProfilesName) {
    EXPECT_EQ(ParseCompileProfile("Quick\r\n"), CompileProfile::Quick);
    EXPECT_EQ(ParseCompileProfile(" Final\n"), CompileProfile::Final);
    EXPECT_EQ(ParseCompileProfile("Normal"), CompileProfile::Normal);
    EXPECT_EQ(ParseCompileProfile(""), CompileProfile::Normal);
    EXPECT_EQ(ParseCompileProfile("quick"), CompileProfile::Normal);
    // The explicit length of 6 keeps the zero byte and the letters after it. Without it the array
    // would end at "Qu" and the embedded zero would go untested.
    EXPECT_EQ(ParseCompileProfile(QByteArray("Qu\0ick", 6)), CompileProfile::Normal);
    for (const CompileProfile profile : kCompileProfiles) {
        EXPECT_EQ(ParseCompileProfile(CompileProfileBytes(profile)), profile);
        EXPECT_EQ(CompileProfileNamed(CompileProfileName(profile)), profile);
    }
}

// The normal profile is the compile as it always was.
TEST(CompileProfile, NormalGivesOnlyRadItsTwoBounces) {
    const ToolOptions normal = CompileProfileOptions(CompileProfile::Normal);
    EXPECT_STREQ(normal.csg, "");
    EXPECT_STREQ(normal.bsp, "");
    EXPECT_STREQ(normal.vis, "");
    EXPECT_STREQ(normal.rad, "-bounce 2");
}

TEST(CompileProfile, IsKeptInItsOwnFileAndConfigTxtStaysTwoLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing has been written yet, so this is the first start: a missing profile reads as Normal.
    EXPECT_EQ(ReadCompileProfile(dir.path()), CompileProfile::Normal);
    Folders folders;
    folders.game_dir = QStringLiteral("/games/hl");
    folders.tools_dir = QStringLiteral("/usr/bin");
    ASSERT_TRUE(WriteConfigFile(dir.path(), folders));
    ASSERT_TRUE(WriteCompileProfile(dir.path(), CompileProfile::Quick));
    EXPECT_EQ(ReadCompileProfile(dir.path()), CompileProfile::Quick);
    EXPECT_EQ(ReadConfigFile(dir.path()), folders);
    QFile config(dir.path() + QStringLiteral("/config.txt"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    // A profile written into config.txt would show up here as additional bytes.
    EXPECT_EQ(config.readAll(), QByteArray("/games/hl\r\n/usr/bin"));
}

}  // namespace
}  // namespace qlix
