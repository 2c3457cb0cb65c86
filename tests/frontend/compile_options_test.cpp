// SPDX-License-Identifier: GPL-3.0-or-later
// The profiles' options as the player edits them, and their file beside config.txt.
#include "frontend/core/compile_options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/case_names.h"

namespace qlix {
namespace {

struct OptionsCase {
    const char* name;
    QString options;
    bool refused;
};

class OptionsLines : public ::testing::TestWithParam<OptionsCase> {};

// Every refused line says why; every accepted one goes into the batch and the script as the
// player typed it.
TEST_P(OptionsLines, AreRefusedWhereTheyWouldBreakTheBatchOrScript) {
    const OptionsCase& c = GetParam();
    const std::optional<QString> problem = OptionsProblem(c.options);
    // On an unexpected refusal the reason is printed, which tells which rule caught the line.
    EXPECT_EQ(problem.has_value(), c.refused) << problem.value_or(QString()).toStdString();
    if (problem) {
        // A refusal needs words, since an empty reason would leave the player with nothing to act
        // on.
        EXPECT_FALSE(problem->isEmpty());
    }
}

// The thread option is matched as a whole word in any case: "-THREADS 4" is refused, "-nothreads"
// passes. The length limit is inclusive, so kMaxOptionsLength characters pass and one more is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Typed, OptionsLines,
    ::testing::Values(
        OptionsCase{"empty", "", false}, OptionsCase{"shipped rad", "-extra -bounce 2", false},
        OptionsCase{"decimals and paths", "-gamma 0.55 -wadcfgfile cfg/wad.cfg", false},
        OptionsCase{"plus and at", "-dscale +2 @x", false},
        OptionsCase{"ampersand", "-fast & del x", true}, OptionsCase{"pipe", "-fast | x", true},
        OptionsCase{"less", "<in", true}, OptionsCase{"greater", ">out", true},
        OptionsCase{"caret", "^", true}, OptionsCase{"percent", "%PATH%", true},
        OptionsCase{"double quote", "\"-fast\"", true},
        OptionsCase{"single quote", "'-fast'", true}, OptionsCase{"backquote", "`id`", true},
        OptionsCase{"dollar", "$HOME", true}, OptionsCase{"semicolon", "-fast; rm x", true},
        OptionsCase{"backslash", "-wadinclude c:\\wads", true},
        OptionsCase{"line feed", "-fast\nrm x", true},
        OptionsCase{"carriage return", "-fast\r", true}, OptionsCase{"tab", "-fast\t-v", true},
        OptionsCase{"glob", "-wadinclude *", true}, OptionsCase{"hash", "#", true},
        OptionsCase{"parenthesis", "(x)", true}, OptionsCase{"equals", "a=b", true},
        OptionsCase{"not ascii", QString::fromUtf8("-wadinclude \xC3\xA9"), true},
        OptionsCase{"threads", "-threads 4", true},
        OptionsCase{"threads in capitals", "-THREADS 4", true},
        OptionsCase{"threads later", "-fast -threads 4", true},
        OptionsCase{"a word holding threads", "-nothreads", false},
        OptionsCase{"longest allowed", QString(kMaxOptionsLength, u'x'), false},
        OptionsCase{"too long", QString(kMaxOptionsLength + 1, u'x'), true}),
    test::NameByField{});

// The entries follow the order of the tools, with VIS third and RAD fourth. Since saved files hold
// differences from this table, changing a shipped line also changes what an untouched profile
// compiles with.
TEST(CompileOptions, TheShippedTableIsTheProfilesAsTheyAlwaysWere) {
    const CompileOptionsTable shipped = ShippedOptionsTable();
    EXPECT_EQ(shipped[CompileProfile::Normal], (ProfileOptions{{"", "", "", "-bounce 2"}}));
    EXPECT_EQ(shipped[CompileProfile::Quick],
              (ProfileOptions{{"", "", "-fast", "-fast -bounce 1"}}));
    EXPECT_EQ(shipped[CompileProfile::Final],
              (ProfileOptions{{"", "", "-full", "-extra -bounce 2"}}));
}

TEST(CompileOptions, TheCompileTakesTheEditedOptionsAsWords) {
    CompileOptionsTable table = ShippedOptionsTable();
    // The extra spaces at both ends and between words must vanish; a plain split on spaces would
    // pass empty arguments to the tool.
    table[CompileProfile::Final][CompileTool::Rad] = "  -extra   -bounce 4 ";
    const ToolArguments final_options = CompileProfileOptions(table, CompileProfile::Final);
    EXPECT_EQ(final_options[CompileTool::Rad], (QStringList{"-extra", "-bounce", "4"}));
    // Editing one tool's line leaves the profile's other tools at their shipped options.
    EXPECT_EQ(final_options[CompileTool::Vis], QStringList{"-full"});
    EXPECT_TRUE(final_options[CompileTool::Csg].isEmpty());
    // The edit to Final must not leak into Normal.
    EXPECT_EQ(CompileProfileOptions(table, CompileProfile::Normal)[CompileTool::Rad],
              (QStringList{"-bounce", "2"}));
}

// Only what the player changed is kept, so an untouched profile follows the shipped one.
TEST(CompileOptions, TheFileHoldsTheChangedLinesAndReadsBack) {
    CompileOptionsTable table = ShippedOptionsTable();
    // A table equal to the shipped one produces no bytes at all.
    EXPECT_EQ(CompileOptionsBytes(table), QByteArray());
    // Cleared on purpose, where the shipped line is "-fast". It has to be written as "Quick vis:"
    // with nothing after the colon, because a line left out would read back as "-fast".
    table[CompileProfile::Quick][CompileTool::Vis] = "";
    table[CompileProfile::Final][CompileTool::Rad] = "-extra -bounce 4";
    const QByteArray bytes = CompileOptionsBytes(table);
    EXPECT_EQ(bytes, QByteArray("Quick vis:\r\nFinal rad: -extra -bounce 4\r\n"));
    const ReadOptions read = ParseCompileOptions(bytes);
    EXPECT_FALSE(read.problem.has_value());
    EXPECT_EQ(read.table, table);
    // Line ends as an editor may leave them.
    EXPECT_EQ(ParseCompileOptions("Quick vis:\nFinal rad: -extra -bounce 4").table, table);
}

// Holds raw bytes rather than text, so that a case can contain a NUL or bytes that are not valid
// text.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
};

class DamagedOptionsFile : public ::testing::TestWithParam<DamagedCase> {};

// A problem must come with the complete shipped table and name the line at fault, so the reader
// can find it in the file.
TEST_P(DamagedOptionsFile, GivesTheShippedOptionsAndSaysWhich) {
    const ReadOptions read = ParseCompileOptions(GetParam().bytes);
    EXPECT_EQ(read.table, ShippedOptionsTable());
    ASSERT_TRUE(read.problem.has_value());
    EXPECT_TRUE(read.problem->startsWith("line ")) << read.problem->toStdString();
}

// The NUL case gives its length, 19, explicitly: 14 bytes before the NUL, the NUL itself, then
// "st" and CR LF. Without it QByteArray would stop at the NUL and the case would test a plain
// line. "twice" repeats a profile and tool with two valid lines, so the repetition itself is the
// damage.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedOptionsFile,
    ::testing::Values(DamagedCase{"no colon", "Quick vis -fast\r\n"},
                      DamagedCase{"unknown profile", "Slow vis: -full\r\n"},
                      DamagedCase{"unknown tool", "Quick ripent: -x\r\n"},
                      DamagedCase{"three names", "Quick vis rad: -x\r\n"},
                      DamagedCase{"refused option", "Final rad: -extra & x\r\n"},
                      DamagedCase{"threads", "Normal rad: -threads 99\r\n"},
                      DamagedCase{"nul byte", QByteArray("Quick vis: -fa\0st\r\n", 19)},
                      DamagedCase{"twice", "Quick vis: -fast\r\nQuick vis:\r\n"},
                      DamagedCase{"binary", "\x89PNG\r\n\x1a\n"}),
    test::NameByField{});

TEST(CompileOptions, AreKeptBesideConfigTxt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file is the normal state before the first save: it gives the shipped table without
    // a problem, and loading must not create the file.
    const ReadOptions missing = LoadCompileOptions(dir.path());
    EXPECT_EQ(missing.table, ShippedOptionsTable());
    EXPECT_FALSE(missing.problem.has_value());
    EXPECT_FALSE(QFile::exists(dir.filePath("compile_options.txt")));

    CompileOptionsTable table = ShippedOptionsTable();
    table[CompileProfile::Normal][CompileTool::Csg] = "-nowadtextures";
    // An empty result means the save succeeded; a value would be the error.
    EXPECT_FALSE(SaveCompileOptions(dir.path(), table).has_value());
    const ReadOptions saved = LoadCompileOptions(dir.path());
    EXPECT_EQ(saved.table, table);
    EXPECT_FALSE(saved.problem.has_value());
}

// A damaged file is never lost: it is kept as .bak before anything can write over it.
TEST(CompileOptions, ADamagedFileIsKeptAndTheProfilesAreShipped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first line is valid alone and differs from the shipped "-extra -bounce 2". Getting the
    // shipped table back therefore shows that good lines are not kept from a file with a bad one.
    const QByteArray damaged("Final rad: -extra\r\nFinal rad: \"x\"\r\n");
    QFile file(dir.filePath("compile_options.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    // Closed before loading so that the bytes are on disk and not in QFile's buffer.
    file.close();
    const ReadOptions read = LoadCompileOptions(dir.path());
    EXPECT_EQ(read.table, ShippedOptionsTable());
    ASSERT_TRUE(read.problem.has_value());
    // The message names the backup, so the player learns where the old lines went.
    EXPECT_TRUE(read.problem->contains("compile_options.txt.bak")) << read.problem->toStdString();
    QFile backup(dir.filePath("compile_options.txt.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The copy must match byte for byte, including the line that was refused.
    EXPECT_EQ(backup.readAll(), damaged);
}

}  // namespace
}  // namespace qlix
