// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/pipeline_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "stand_ins.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

using testing_support::PlannedArguments;
using testing_support::PlannedShellArguments;

// The four tools' lines in a batch: each program, then the arguments the plan gives it.
QStringList BatchToolLines(const QStringList& programs, const QString& base,
                           CompileProfile profile = CompileProfile::Normal) {
    // The index picks both the program and its planned arguments, so programs must hold at least
    // four names in the order csg, bsp, vis, rad. Another order would pair a tool with a different
    // tool's options.
    QStringList lines;
    for (int i = 0; i < 4; ++i) lines << programs[i] + u' ' + PlannedArguments(i, base, profile);
    return lines;
}
// The order matches the tool index that PlannedArguments and PlannedShellArguments take. These are
// also the names CompileBatLines writes when a CompileFolders has no tool set assigned.
const QStringList kClassicTools{"hlcsg", "hlbsp", "hlvis", "hlrad"};

// compile.sh's line for a tool up to its failure branch.
QString ShellToolStart(const QString& program, int tool, const QString& base) {
    // The program is put between single quotes as it is, without escaping, so this helper suits
    // only paths that hold no single quote. The text ends after the || so that a caller can append
    // the failure branch or compare just the start of a line.
    return u'\'' + program + QStringLiteral("' ") + PlannedShellArguments(tool, base) +
           QStringLiteral(" || ");
}

// The folders are given in the order game, tools, program. The tools folder has a blank in its
// name, so a line that lost its quotes would no longer match.
const CompileFolders kWindowsFolders{QStringLiteral("C:\\Sierra\\Half-Life"),
                                     QStringLiteral("C:\\Program Files\\zhlt"),
                                     QStringLiteral("C:\\Games\\Quellix")};

// The order of the lines matters: the map is copied while the batch is still in the program
// folder, the tools run in their own folder, and the batch returns before it deletes batch.tmp.
// The nul in the third line is the batch idiom for asking whether a folder exists.
TEST(CompileBat, HasTheTwelveLinesForTheFoldersAndTheName) {
    // The four empty entries keep the places of the tool lines, so an index here is the same index
    // in the batch.
    const QStringList expected = {
        "@echo off",
        "copy quellix.map \"C:\\Program Files\\zhlt\"",
        "if not exist \"C:\\Sierra\\Half-Life\\valve\\maps\\nul\" md "
        "\"C:\\Sierra\\Half-Life\\valve\\maps\"",
        "cd /d \"C:\\Program Files\\zhlt\"",
        "",
        "",
        "",
        "",  // the tools' lines, below
        "copy quellix.bsp \"C:\\Sierra\\Half-Life\\valve\\maps\"",
        "del quellix.rad",
        "cd /d \"C:\\Games\\Quellix\"",
        "del batch.tmp",
    };
    const QStringList lines = CompileBatLines(QStringLiteral("quellix"), kWindowsFolders);
    // An assertion instead of an expectation, because the loop below indexes all twelve lines and
    // must not run on a shorter list.
    ASSERT_EQ(lines.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Indexes 4 to 7 are the tool lines, compared after the loop against the plan.
        if (i < 4 || i >= 8) {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(lines.mid(4, 4), BatchToolLines(kClassicTools, QStringLiteral("quellix")));
}

TEST(CompileBat, FoldersWithAPercentSignAreNotExpandedByTheBatch) {
    // In a batch file %PATH% would be replaced by the variable's value and a lone % would be
    // dropped, even inside quotes. Doubling it gives one literal percent sign, so 100% HL is
    // written as 100%% HL.
    const CompileFolders folders{QStringLiteral("D:\\100% HL"), QStringLiteral("D:\\%PATH%"),
                                 QStringLiteral("D:\\Q & A")};
    const QStringList lines = CompileBatLines(QStringLiteral("m"), folders);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], QStringLiteral("copy m.map \"D:\\%%PATH%%\""));
    EXPECT_EQ(lines[2], QStringLiteral("if not exist \"D:\\100%% HL\\valve\\maps\\nul\" md "
                                       "\"D:\\100%% HL\\valve\\maps\""));
    EXPECT_EQ(lines[3], QStringLiteral("cd /d \"D:\\%%PATH%%\""));
    EXPECT_EQ(lines[8], QStringLiteral("copy m.bsp \"D:\\100%% HL\\valve\\maps\""));
    // An ampersand separates commands only outside quotes, so it is left single, unlike the
    // percent sign.
    EXPECT_EQ(lines[10], QStringLiteral("cd /d \"D:\\Q & A\""));
}

TEST(CompileBat, JoinsItsLinesWithCrLfAndNoLineEndAfterTheLast) {
    const QString text = CompileBatText(QStringLiteral("gen1234"), kWindowsFolders);
    EXPECT_TRUE(text.startsWith(QStringLiteral("@echo off\r\ncopy gen1234.map ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"\r\ndel batch.tmp")));
    // Twelve lines have eleven joints. The next check counts the bare line feeds too: the same
    // number means that none stands without its carriage return.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 11);
    EXPECT_EQ(text.count(u'\n'), 11);
}

// The other builds of the tools: the batch names the set the folder holds, options unchanged.
TEST(CompileBat, NamesTheToolsOfTheSetFound) {
    // A copy of the shared folders in which only the tool set changes, so a difference in the
    // batch can come from nothing else.
    CompileFolders folders = kWindowsFolders;
    folders.tools = kToolSets[2];
    QStringList lines = CompileBatLines(QStringLiteral("quellix"), folders);
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.mid(4, 4), BatchToolLines({"sdHLCSG", "sdHLBSP", "sdHLVIS", "sdHLRAD"},
                                              QStringLiteral("quellix")));
    // The same object is reused with the second set, whose names carry the _x64 ending.
    folders.tools = kToolSets[1];
    lines = CompileBatLines(QStringLiteral("quellix"), folders);
    EXPECT_EQ(lines.mid(4, 4), BatchToolLines({"hlcsg_x64", "hlbsp_x64", "hlvis_x64", "hlrad_x64"},
                                              QStringLiteral("quellix")));
    // Every other line is the classic batch's.
    const QStringList classic = CompileBatLines(QStringLiteral("quellix"), kWindowsFolders);
    // At this point lines holds the batch of the _x64 set; the four lines before the tools and all
    // lines after them must match the classic ones.
    EXPECT_EQ(lines.mid(0, 4), classic.mid(0, 4));
    EXPECT_EQ(lines.mid(8), classic.mid(8));
}

TEST(CompileSh, NamesTheToolsOfTheSetFound) {
    CompileFolders folders{"/games/hl", "/home/u/.local/bin", "/home/u/quellix"};
    folders.tools = kToolSets[2];
    // The script ends with a line feed, so split leaves an empty last entry. The tool lines are
    // entries 6 to 9, after the shebang, the change of folder, the map copy, the maps folder
    // check, the second change of folder and the removal of the old failure record.
    const QStringList lines =
        CompileShText(QStringLiteral("m"), folders, CompileWorkDir(folders.files_dir)).split(u'\n');
    // Guards the highest index read below, 6 + 3 = 9.
    ASSERT_GT(lines.size(), 9);
    const QStringList programs{"sdHLCSG", "sdHLBSP", "sdHLVIS", "sdHLRAD"};
    QStringList expected;
    for (int i = 0; i < 4; ++i) {
        expected << ShellToolStart("/home/u/.local/bin/" + programs[i], i, QStringLiteral("m"));
    }
    // Only the start is compared, because each line goes on with its failure branch, which the
    // line-for-line test of the script covers.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[6 + i].startsWith(expected[i])) << lines[6 + i].toStdString();
    }
}

// Only the two tools whose thoroughness the profile chooses get other options.
TEST(CompileBat, TheProfilesChangeOnlyTheLinesOfVisAndRad) {
    const QStringList normal = CompileBatLines(QStringLiteral("quellix"), kWindowsFolders);
    // Leaving out the profile must mean Normal.
    EXPECT_EQ(CompileBatLines(QStringLiteral("quellix"), kWindowsFolders, CompileProfile::Normal),
              normal);
    const QStringList quick =
        CompileBatLines(QStringLiteral("quellix"), kWindowsFolders, CompileProfile::Quick);
    const QStringList final_lines =
        CompileBatLines(QStringLiteral("quellix"), kWindowsFolders, CompileProfile::Final);
    // The lines are the plan's for the profile (which the plan's test pins), and they differ.
    for (const auto& [lines, profile] :
         {std::pair{quick, CompileProfile::Quick}, std::pair{final_lines, CompileProfile::Final}}) {
        EXPECT_EQ(lines.mid(4, 4),
                  BatchToolLines(kClassicTools, QStringLiteral("quellix"), profile));
        // Without these two checks the test would pass even if the plan gave every profile the
        // same options, since the comparison above takes its expected text from that plan.
        EXPECT_NE(lines[6], normal[6]);
        EXPECT_NE(lines[7], normal[7]);
    }
    for (const QStringList& lines : {quick, final_lines}) {
        // The first six lines include those of csg and bsp at indexes 4 and 5, so this also holds
        // these two tools to the same options in every profile.
        EXPECT_EQ(lines.mid(0, 6), normal.mid(0, 6));
        EXPECT_EQ(lines.mid(8), normal.mid(8));
    }
}

TEST(CompileSh, TheFailedToolRecordNamesTheToolAndItsStatus) {
    // This is the form the script's failure branch writes with printf: the tool's name, a blank,
    // its exit status and a line feed.
    const std::optional<FailedToolRecord> record = ParseFailedTool("sdHLRAD 1\n");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tool, QStringLiteral("sdHLRAD"));
    EXPECT_EQ(record->status, 1);
    // An empty record, one without a status and one whose status is not a number all give no
    // result, so a caller never gets a half-filled record.
    EXPECT_FALSE(ParseFailedTool(""));
    EXPECT_FALSE(ParseFailedTool("hlrad"));
    EXPECT_FALSE(ParseFailedTool("hlrad one"));
}

TEST(LightFile, IsNamedAfterTheMapAndHoldsOneLineWithoutLineEnd) {
    EXPECT_EQ(LightFileName(QStringLiteral("quellix")), QStringLiteral("quellix.rad"));
    EXPECT_EQ(LightFileText(), QStringLiteral("LITEPANEL1      240 250 220 4000"));
}

TEST(TempBat, IsEchoOffAndTheStartCommand) {
    EXPECT_EQ(TempBatText(OpenDocumentCommand(QStringLiteral("map_prev.txt"))),
              QStringLiteral("@echo off\r\nstart map_prev.txt"));
    EXPECT_EQ(TempBatText(OpenDocumentCommand(QStringLiteral("help.txt"))),
              QStringLiteral("@echo off\r\nstart help.txt"));
}

// The settings of the seed, name and preview choices, the rest as the window starts.
SettingsTexts Choices(bool seed_specified, const char* seed, bool name_specified, const char* name,
                      bool console_preview) {
    SettingsTexts settings;
    settings.seed_specified = seed_specified;
    // The seed and the name are stored even when their choice is off, as in a window that keeps a
    // typed text. This lets the tests show that such a text is ignored.
    settings.seed_text = seed;
    settings.name_specified = name_specified;
    settings.map_name = name;
    settings.console_preview = console_preview;
    return settings;
}

TEST(CommandLines, GeneratorAndGameAsWindowsStartsThem) {
    // The program and its arguments, joined as Windows shows the command line.
    const auto line = [](const QString& program, const QStringList& arguments) {
        // No quoting is added, so the joined text is unambiguous only for arguments without
        // blanks, such as those used here.
        return (QStringList(program) + arguments).join(u' ');
    };
    // The seed text 1234 is present but not chosen, so the generator gets 0 in its place.
    EXPECT_EQ(line(GeneratorProgramName(Platform::Windows),
                   GeneratorArguments(Choices(false, "1234", true, "quellix", true))),
              QStringLiteral("qlix_gen.exe 0 quellix.map preview"));
    // Here the second 0 stands in the place of the name, which is not chosen, and the preview word
    // is left out altogether instead of being replaced.
    EXPECT_EQ(line(GeneratorProgramName(Platform::Windows),
                   GeneratorArguments(Choices(true, "1234", false, "quellix", false))),
              QStringLiteral("qlix_gen.exe 1234 0"));
    EXPECT_EQ(line(WindowsGameProgram(QStringLiteral("C:\\Sierra\\Half-Life")),
                   GameArguments(QStringLiteral("quellix"))),
              QStringLiteral("C:\\Sierra\\Half-Life\\hl.exe -console +map quellix"));
    EXPECT_EQ(WindowsGameProgram(QStringLiteral("C:\\HL")), QStringLiteral("C:\\HL\\hl.exe"));
    EXPECT_EQ(GameArguments(QStringLiteral("quellix")),
              QStringList({"-console", "+map", "quellix"}));
    // There are two candidates on this side, and their order is part of the result: hl.sh comes
    // before hl_linux.
    EXPECT_EQ(PosixGamePrograms(QStringLiteral("/hl")), QStringList({"/hl/hl.sh", "/hl/hl_linux"}));
}

// Shared by the map name and the seed suites, as both clean-ups turn one text into another.
struct CleanCase {
    // Read as UTF-8, and also handed to NameByMember to name the test case.
    const char* typed;
    const char* cleaned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CleanCase. Without it a failing case would be reported less readably than as typed and cleaned
// text.
void PrintTo(const CleanCase& c, std::ostream* out) {
    *out << '"' << c.typed << "\" -> \"" << c.cleaned << '"';
}

class MapNameCleanUp : public testing::TestWithParam<CleanCase> {};

TEST_P(MapNameCleanUp, GivesTheNameTheGeneratorGets) {
    EXPECT_EQ(CleanMapName(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().cleaned));
}

// The cases fix how the steps combine. For " my map " the outer blanks go first and the rest is
// cut at the inner blank, which leaves my; cutting first would leave nothing. For "a%b%c ^d" the
// percent signs go and the cut at the blank leaves abc. When no character remains, the result is
// the default name quellix, so a caller never gets an empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, MapNameCleanUp,
    testing::Values(CleanCase{"quellix", "quellix"}, CleanCase{" my map ", "my"},
                    CleanCase{"x.map", "x.map"}, CleanCase{"a&b", "ab"},
                    CleanCase{"&|<>^%\"", "quellix"}, CleanCase{"", "quellix"},
                    CleanCase{"     ", "quellix"}, CleanCase{"a%b%c ^d", "abc"},
                    CleanCase{"\"quoted\"", "quoted"},
                    // Tabs are not blanks here, but like every control character
                    // they would break the compile lines: removed.
                    CleanCase{"a\tb", "ab"},
                    // A name never points into another folder.
                    CleanCase{"../up", "..up"}, CleanCase{"C:\\maps\\x", "Cmapsx"},
                    // 27 characters stay whole; a longer name is cut to them.
                    CleanCase{"abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxyz0"},
                    CleanCase{"abcdefghijklmnopqrstuvwxyz0123456789",
                              "abcdefghijklmnopqrstuvwxyz0"},
                    // Removed characters do not count towards the limit.
                    CleanCase{"&&&&&abcdefghijklmnopqrstuvwxyz0", "abcdefghijklmnopqrstuvwxyz0"},
                    // cmd splits "copy a=b.map" at = ; and , as at blanks.
                    CleanCase{"a=b", "ab"}, CleanCase{"x;y,z", "xyz"}, CleanCase{"=;,", "quellix"},
                    // and its copy joins the files around a +: "copy a+b.map" took the file a.
                    CleanCase{"a+b", "ab"}, CleanCase{"+++", "quellix"},
                    // A leading minus would reach every tool as an option; inside it stays.
                    CleanCase{"-h", "h"}, CleanCase{"--x-y", "x-y"}, CleanCase{"&-z", "z"},
                    CleanCase{"---", "quellix"}),
    test::NameByMember<&CleanCase::typed>());

// The parameterized cases are registered under the Names/ prefix, so a plain test can use the same
// suite name beside them.
TEST(MapNameCleanUp, NeverCutsASurrogatePairInTwo) {
    // 26 letters, then a character outside the basic plane (two UTF-16 units).
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyz") + QString::fromUtf8("😀x");
    // The limit is 27 UTF-16 units and the emoji takes units 27 and 28. A plain cut would keep
    // only its first half, so the whole character is dropped and 26 letters remain.
    EXPECT_EQ(CleanMapName(typed), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
}

// Unlike a map name, a seed has no default and is not checked for being a number: blanks alone
// give an empty text, and 12a passes unchanged.
class SeedCleanUp : public testing::TestWithParam<CleanCase> {};

TEST_P(SeedCleanUp, TrimsAndCutsAtTheFirstInnerBlank) {
    EXPECT_EQ(CleanSeedText(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().cleaned));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeedCleanUp,
                         testing::Values(CleanCase{"1234", "1234"}, CleanCase{"  12 34 ", "12"},
                                         CleanCase{"   ", ""}, CleanCase{"0", "0"},
                                         CleanCase{"12a", "12a"}, CleanCase{"-5", "-5"}),
                         test::NameByMember<&CleanCase::typed>());

TEST(GeneratorArguments, FollowTheSeedNameAndPreviewChoices) {
    // Arguments go by position: seed, name, then the optional preview word. That is why a seed or
    // a name that is not chosen needs a 0 to hold its place.
    EXPECT_EQ(GeneratorArguments(Choices(false, "42", true, "quellix", false)),
              QStringList({"0", "quellix.map"}));
    EXPECT_EQ(GeneratorArguments(Choices(true, "42", true, "quellix", true)),
              QStringList({"42", "quellix.map", "preview"}));
    // The first 0 is the typed seed and the second marks the missing name. A typed 0 therefore
    // reaches the generator just as no chosen seed does.
    EXPECT_EQ(GeneratorArguments(Choices(true, "0", false, "quellix", false)),
              QStringList({"0", "0"}));
}

TEST(StatusNames, LoseTheirExtensionOnlyWhenANameIsLeft) {
    EXPECT_EQ(WithoutExtension(QStringLiteral("quellix.map")), QStringLiteral("quellix"));
    EXPECT_EQ(WithoutExtension(QStringLiteral("x.bsp")), QStringLiteral("x"));
    // Removing the extension would leave an empty name, which is reported as no value and not as
    // an empty string. Texts too short to hold a name and an extension get the same answer.
    EXPECT_EQ(WithoutExtension(QStringLiteral(".map")), std::nullopt);
    EXPECT_EQ(WithoutExtension(QStringLiteral("ab")), std::nullopt);
    EXPECT_EQ(WithoutExtension(QString()), std::nullopt);
}

TEST(ShellQuote, MakesOneWordOfAnyText) {
    EXPECT_EQ(ShellQuote(QStringLiteral("abc")), QStringLiteral("'abc'"));
    // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
    // quote is added and the quoting is opened again: 'it' then \' then 's'.
    EXPECT_EQ(ShellQuote(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    // Empty text must still give a word; without the quotes the argument would vanish and the
    // later ones would move up.
    EXPECT_EQ(ShellQuote(QString()), QStringLiteral("''"));
    // Inside single quotes the shell expands nothing, so dollar signs, backquotes and double
    // quotes need no treatment of their own.
    EXPECT_EQ(ShellQuote(QStringLiteral("$(x) `y` \"z\"")), QStringLiteral("'$(x) `y` \"z\"'"));
}

TEST(CompileSh, WorksInAFolderInsideTheProgramFolder) {
    EXPECT_EQ(CompileWorkDir(QStringLiteral("/home/u/quellix")),
              QStringLiteral("/home/u/quellix/compile"));
}

// compile.sh's four tool lines for quellix with the tools in /usr/bin: each stops the script
// when its tool fails.
QString ToolFailureLines() {
    QString lines;
    for (int i = 0; i < 4; ++i) {
        const QString tool = kClassicTools[i];
        // The order inside the branch matters. The status is saved first, because the next command
        // would overwrite $?. The record is written before the cd, so it lands in the work folder.
        // The script then ends with 1 whatever the tool returned, so the tool's own status is
        // found only in the record.
        lines += ShellToolStart("/usr/bin/" + tool, i, QStringLiteral("quellix")) +
                 QStringLiteral("{ status=$?; printf '%s %s\\n' '") + tool +
                 QStringLiteral(
                     "' \"$status\" > 'failed_tool.txt'; cd -- '/home/u/quellix'; "
                     "rm -f -- batch.tmp; exit 1; }\n");
    }
    return lines;
}

TEST(CompileSh, DoesWhatTheBatchDoesLineForLineInTheWorkFolder) {
    const CompileFolders folders{"/games/hl", "/usr/bin", "/home/u/quellix"};
    // The first cd ends the script when it fails, since the relative names after it would
    // otherwise be looked up in the wrong folder. The old failed_tool.txt is removed before the
    // first tool, so a record found after a run belongs to that run.
    EXPECT_EQ(CompileShText(QStringLiteral("quellix"), folders,
                            QStringLiteral("/home/u/quellix/compile")),
              QStringLiteral("#!/bin/sh\n"
                             "cd -- '/home/u/quellix' || exit 1\n"
                             "cp -- 'quellix.map' '/home/u/quellix/compile'\n"
                             "[ -d '/games/hl/valve/maps' ] || mkdir -p -- '/games/hl/valve/maps'\n"
                             "cd -- '/home/u/quellix/compile'\n"
                             "rm -f -- 'failed_tool.txt'\n") +
                  ToolFailureLines() +
                  QStringLiteral("cp -- 'quellix.bsp' '/games/hl/valve/maps'\n"
                                 "rm -f -- 'quellix.rad'\n"
                                 "cd -- '/home/u/quellix'\n"
                                 "rm -f -- batch.tmp\n"));
}

// The name becomes the test's name, and hlcsg_line is the expected start of the first tool's line,
// with its quoting and its argument but without the failure branch.
struct ToolPathCase {
    const char* name;
    const char* tools_dir;
    const char* hlcsg_line;
    // Lets GoogleTest print the case by its name in a failure message.
    friend std::ostream& operator<<(std::ostream& out, const ToolPathCase& c) {
        return out << c.name;
    }
};

class CompileShTools : public testing::TestWithParam<ToolPathCase> {};

TEST_P(CompileShTools, RunsEachToolByItsFullPathAsOneWord) {
    const CompileFolders folders{"/games/hl", QString::fromUtf8(GetParam().tools_dir),
                                 "/home/u/quellix"};
    const QStringList lines =
        CompileShText(QStringLiteral("m"), folders, CompileWorkDir(folders.files_dir)).split(u'\n');
    ASSERT_GT(lines.size(), 6);
    // Entry 6 is the line of hlcsg, the first tool. Including the || in the comparison proves that
    // nothing follows the quoted map name.
    EXPECT_TRUE(lines[6].startsWith(QString::fromUtf8(GetParam().hlcsg_line) + " || "))
        << lines[6].toStdString();
}

// The script runs its tools from the compile folder, where a relative path such as zhlt would not
// be found. It is therefore completed from the program folder to /home/u/quellix/zhlt.
INSTANTIATE_TEST_SUITE_P(
    Folders, CompileShTools,
    testing::Values(ToolPathCase{"Installed", "/usr/local/bin", "'/usr/local/bin/hlcsg' 'm'"},
                    ToolPathCase{"QuoteAndBlank", "/opt/Bob's zhlt",
                                 "'/opt/Bob'\\''s zhlt/hlcsg' 'm'"},
                    // Typed without its leading /: it counts from the program folder, as cd did.
                    ToolPathCase{"Relative", "zhlt", "'/home/u/quellix/zhlt/hlcsg' 'm'"}),
    [](const testing::TestParamInfo<ToolPathCase>& param_info) {
        // GoogleTest accepts only letters, digits and underscores here, so each case carries a
        // plain name instead of using its folder.
        return std::string(param_info.param.name);
    });

TEST(ReadablePreview, PictureBytesBecomeUtf8AndNulABlank) {
    // The length is passed because the literal holds a NUL, at which the constructor would
    // otherwise stop. It counts 13 bytes for the first line, 10 for the second and 6 for the last.
    // Byte 0xDB becomes U+2588, 0xB0 becomes U+2591, the NUL becomes a blank and each CR LF
    // becomes a single LF.
    EXPECT_EQ(ReadablePreview(QByteArray("quellix.map\r\nseed: 42\r\n\xdb\xb0\x00/\r\n", 29)),
              QByteArray("quellix.map\nseed: 42\n\u2588\u2591 /\n"));
}

TEST(TempSh, OpensTheDocumentWithXdgOpen) {
    EXPECT_EQ(TempShText(QStringLiteral("map_prev.txt")),
              QStringLiteral("#!/bin/sh\nxdg-open 'map_prev.txt'\n"));
}

// Returns nothing because the ASSERT macros need a void function. A failed open marks the test as
// failed and leaves only this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Adds the owner's execute right to the rights the file already has. The script starts the
    // tools directly by path, which fails without it.
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one when the contents are
    // compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs compile.sh for real with folder names a shell would otherwise take apart.
TEST(CompileSh, KeepsFoldersWithShellCharactersWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "compile.sh is the Linux batch, and Windows folder names cannot hold \" or `; "
                    "compile.bat's folders are run through cmd.exe in WindowsEndToEnd";
#endif
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // If the script left this name unquoted, or put it in double quotes, the shell would run touch
    // and create a file named pwned, which the last checks look for. The quote, the blank and the
    // semicolon would break the path apart in other ways.
    const QString base = root.path() + QStringLiteral("/it's $(touch pwned) a;b");
    const CompileFolders folders{base + QStringLiteral("/game `x`"),
                                 base + QStringLiteral("/tools \"q\""),
                                 base + QStringLiteral("/prog & co")};
    for (const QString& dir : {folders.game_dir, folders.tools_dir, folders.files_dir}) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    const QString work_dir = CompileWorkDir(folders.files_dir);
    // The script only changes into the work folder and does not create it, so it has to exist
    // before the run.
    ASSERT_TRUE(QDir().mkpath(work_dir));
    // Each tool records how it was started, in the folder it compiles in; hlbsp writes the
    // .bsp it is asked for.
    const QByteArray record = "echo \"$0 $*\" >> calls.txt\n";
    for (const char* tool : {"hlcsg", "hlvis", "hlrad"}) {
        WriteFile(folders.tools_dir + u'/' + QLatin1String(tool), "#!/bin/sh\n" + record, true);
    }
    WriteFile(folders.tools_dir + QStringLiteral("/hlbsp"),
              "#!/bin/sh\n" + record + "printf bsp > \"$1.bsp\"\n", true);
    // Placed here only so that its removal by the script can be checked afterwards.
    WriteFile(work_dir + QStringLiteral("/m.rad"), LightFileText().toLocal8Bit());
    WriteFile(folders.files_dir + QStringLiteral("/m.map"), "map");
    WriteFile(folders.files_dir + QStringLiteral("/batch.tmp"), "");
    WriteFile(folders.files_dir + QStringLiteral("/compile.sh"),
              CompileShText(QStringLiteral("m"), folders, work_dir).toLocal8Bit());

    QProcess shell;
    shell.setWorkingDirectory(root.path());  // the script finds the program folder itself
    shell.start(QStringLiteral("/bin/sh"), {folders.files_dir + QStringLiteral("/compile.sh")});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    EXPECT_EQ(ReadFile(work_dir + QStringLiteral("/m.map")), "map");
    const QByteArray tools = folders.tools_dir.toLocal8Bit();
    // Built in the order of the plan, so the comparison covers the order of the tools, their paths
    // and their arguments at once.
    QByteArray calls;
    for (int i = 0; i < 4; ++i) {
        calls += tools + '/' + kClassicTools[i].toLatin1() + ' ' +
                 PlannedArguments(i, QStringLiteral("m")).toLocal8Bit() + '\n';
    }
    EXPECT_EQ(ReadFile(work_dir + QStringLiteral("/calls.txt")), calls);
    // The test created only the game folder itself, so this also proves that the script made
    // valve/maps.
    EXPECT_EQ(ReadFile(folders.game_dir + QStringLiteral("/valve/maps/m.bsp")), "bsp");
    EXPECT_FALSE(QFile::exists(work_dir + QStringLiteral("/m.rad")));
    // The batch copies the map into the tools folder, whereas the script leaves that folder
    // untouched and compiles in the work folder.
    EXPECT_FALSE(QFile::exists(folders.tools_dir + QStringLiteral("/m.map")));
    EXPECT_FALSE(QFile::exists(folders.files_dir + QStringLiteral("/batch.tmp")));
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("/pwned")));
}

// A tool that fails stops the script: nothing after it runs and nothing reaches the game.
TEST(CompileSh, StopsAtTheFirstFailingToolAndCopiesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "compile.sh is the Linux batch";
#endif
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const CompileFolders folders{root.path() + QStringLiteral("/game"),
                                 root.path() + QStringLiteral("/tools"),
                                 root.path() + QStringLiteral("/prog")};
    const QString maps = folders.game_dir + QStringLiteral("/valve/maps");
    // Here the maps folder is made in advance, because it must hold an older .bsp before the
    // script runs.
    for (const QString& dir : {maps, folders.tools_dir, folders.files_dir}) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    const QString work_dir = CompileWorkDir(folders.files_dir);
    ASSERT_TRUE(QDir().mkpath(work_dir));
    const QByteArray record = "echo \"$0\" >> calls.txt\n";
    for (const char* tool : {"hlcsg", "hlvis"}) {
        WriteFile(folders.tools_dir + u'/' + QLatin1String(tool), "#!/bin/sh\n" + record, true);
    }
    // The compiled file differs from the one already in the game, so a wrong copy would show as
    // new instead of good.
    WriteFile(folders.tools_dir + QStringLiteral("/hlbsp"),
              "#!/bin/sh\n" + record + "printf new > \"$1.bsp\"\n", true);
    // The last tool is the one that fails, when a finished .bsp already lies in the work folder
    // and only the copy to the game is still to come. Status 3 differs from the script's own 1, so
    // the two cannot be confused.
    WriteFile(folders.tools_dir + QStringLiteral("/hlrad"),
              "#!/bin/sh\n" + record + "echo 'Error: LEAK'\nexit 3\n", true);
    WriteFile(maps + QStringLiteral("/m.bsp"), "good");
    // Its content differs from what this run must write, so a record that was left in place or
    // appended to would be noticed.
    WriteFile(work_dir + QStringLiteral("/failed_tool.txt"), "hlcsg 1\n");  // an earlier run's
    WriteFile(folders.files_dir + QStringLiteral("/m.map"), "map");
    WriteFile(folders.files_dir + QStringLiteral("/batch.tmp"), "");
    WriteFile(folders.files_dir + QStringLiteral("/compile.sh"),
              CompileShText(QStringLiteral("m"), folders, work_dir).toLocal8Bit());

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {folders.files_dir + QStringLiteral("/compile.sh")});
    ASSERT_TRUE(shell.waitForFinished(30000));
    // The caller learns of the failure from the exit code; which tool it was stands in the record
    // checked below.
    EXPECT_NE(shell.exitCode(), 0);
    const QByteArray tools = folders.tools_dir.toLocal8Bit();
    EXPECT_EQ(ReadFile(work_dir + QStringLiteral("/calls.txt")),
              tools + "/hlcsg\n" + tools + "/hlbsp\n" + tools + "/hlvis\n" + tools + "/hlrad\n");
    EXPECT_EQ(ReadFile(maps + QStringLiteral("/m.bsp")), "good");
    EXPECT_EQ(ReadFile(work_dir + QStringLiteral("/failed_tool.txt")), "hlrad 3\n");
    // The failure branch has to remove batch.tmp itself, because the script ends before reaching
    // its last line, which does so after a successful run.
    EXPECT_FALSE(QFile::exists(folders.files_dir + QStringLiteral("/batch.tmp")));
}

}  // namespace
}  // namespace qlix
