// SPDX-License-Identifier: GPL-3.0-or-later
// The compile's plan per platform and profile: its steps in order with the files each makes,
// keeps or judges, its tools' lines, and the script rendered from it; and a compile written
// as text and read back.

#include "frontend/pipeline/compile_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "frontend/core/processors.h"
#include "tests/support/case_names.h"

namespace qlix {
namespace {

// PrintTo calls this to put a readable name on a step when a comparison fails. The switch has no
// default branch, so a compiler that checks enum switches can point out a kind added to
// CompileStepKind and left out here.
const char* KindName(CompileStepKind kind) {
    switch (kind) {
        case CompileStepKind::MakeWorkFolder:
            return "MakeWorkFolder";
        case CompileStepKind::SetWadLine:
            return "SetWadLine";
        case CompileStepKind::KeepPreview:
            return "KeepPreview";
        case CompileStepKind::WriteLightFile:
            return "WriteLightFile";
        case CompileStepKind::KeepGameLevel:
            return "KeepGameLevel";
        case CompileStepKind::PlaceMarker:
            return "PlaceMarker";
        case CompileStepKind::WriteScript:
            return "WriteScript";
        case CompileStepKind::StartScript:
            return "StartScript";
        case CompileStepKind::RunTool:
            return "RunTool";
        case CompileStepKind::CopyIntoGame:
            return "CopyIntoGame";
        case CompileStepKind::JudgeLevel:
            return "JudgeLevel";
        case CompileStepKind::JudgeCopy:
            return "JudgeCopy";
        case CompileStepKind::KeepInLibrary:
            return "KeepInLibrary";
    }
    // Reached only by a value that is none of the kinds above, such as a number cast to the enum;
    // without it the function would run off its end, which is undefined for one that returns a
    // value.
    return "?";
}

}  // namespace

// A step as a failure shows it.
void PrintTo(const CompileStep& step, std::ostream* out) {
    *out << KindName(step.kind) << " file '" << step.file.toStdString() << "' source '"
         << step.source.toStdString() << "' " << step.program.toStdString() << " ["
         << step.arguments.join(u' ').toStdString() << "]";
}

// A compile as a failure shows it: its text.
void PrintTo(const Compile& compile, std::ostream* out) {
    *out << CompileText(compile).toStdString();
}

namespace {

// Builds an expected step that works on files. The tool, program and arguments keep their
// defaults, so comparing it with a planned step also checks that the plan put no command on it. A
// kind that reads from nowhere, such as PlaceMarker, leaves the source out.
CompileStep Files(CompileStepKind kind, const char* file, const char* source = "") {
    CompileStep step;
    step.kind = kind;
    step.file = QString::fromUtf8(file);
    step.source = QString::fromUtf8(source);
    return step;
}

// Builds an expected RunTool step. The tool is the bare name, while the program is what the script
// starts: "hlcsg" on Windows, where the batch first changes into the tools folder, and
// "/opt/zhlt/hlcsg" on Posix, where the script works in another folder. The file and source stay
// at their defaults.
CompileStep Tool(const char* tool, const char* program, QStringList arguments) {
    CompileStep step;
    step.kind = CompileStepKind::RunTool;
    step.tool = QString::fromLatin1(tool);
    step.program = QString::fromUtf8(program);
    step.arguments = std::move(arguments);
    return step;
}

// One row of the table. ExpectedSteps takes the argument lists as the steps' arguments and
// ExpectedScript renders the same lists as command lines, so a changed option is edited in one
// place for both.
struct PlanCase {
    const char* name;
    Platform platform;
    CompileProfile profile;
    // The arguments of hlvis and hlrad (hlcsg and hlbsp get the map's name only).
    QStringList vis;
    // The map's name must come last in both lists: the Posix script's expected line takes the last
    // entry off by position and quotes it, and an empty list would leave it nothing to take.
    QStringList rad;
};

// googletest finds this through the namespace of PlanCase and shows the case by its name;
// otherwise it would dump the bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

// The tools lie on another drive than the game and the program's files, so the expected batch
// needs cd /d: a plain cd does not change the current drive. The tool names are left at their
// default, which the table expects to be hlcsg, hlbsp, hlvis and hlrad.
const CompileFolders kWindows = [] {
    CompileFolders folders;
    folders.game_dir = QStringLiteral("C:\\Sierra\\Half-Life");
    folders.tools_dir = QStringLiteral("D:\\zhlt");
    folders.files_dir = QStringLiteral("C:\\Quellix");
    return folders;
}();

// Three folders with no common parent below the root, so a path built from the wrong one shows up
// in the comparison.
const CompileFolders kPosix = [] {
    CompileFolders folders;
    folders.game_dir = QStringLiteral("/games/hl");
    folders.tools_dir = QStringLiteral("/opt/zhlt");
    folders.files_dir = QStringLiteral("/home/u/quellix");
    return folders;
}();

// Spells the paths out as literals instead of joining them from the folders, so a mistake in how
// the plan joins paths cannot repeat itself here. The order counts: the game's level is kept and
// the marker placed before the script starts, because the script overwrites that level and deletes
// the marker as its last act.
std::vector<CompileStep> ExpectedSteps(const PlanCase& c) {
    const QStringList map{QStringLiteral("quellix")};
    // On Windows the tools compile in their own folder: the light file is written to D:\zhlt and
    // the built level is judged and copied from there. That makes 15 steps, with no work folder to
    // create.
    if (c.platform == Platform::Windows) {
        const char* game = "C:\\Sierra\\Half-Life\\valve\\maps\\quellix.bsp";
        return {
            Files(CompileStepKind::SetWadLine, "C:\\Quellix\\quellix.map",
                  "C:\\Quellix\\quellix.map"),
            Files(CompileStepKind::KeepPreview, "C:\\Quellix\\compiled_prev.txt",
                  "C:\\Quellix\\map_prev.txt"),
            Files(CompileStepKind::WriteLightFile, "D:\\zhlt\\quellix.rad"),
            Files(CompileStepKind::KeepGameLevel, "C:\\Quellix\\previous_level.bsp", game),
            Files(CompileStepKind::PlaceMarker, "C:\\Quellix\\batch.tmp"),
            Files(CompileStepKind::WriteScript, "C:\\Quellix\\compile.bat"),
            Files(CompileStepKind::StartScript, "C:\\Quellix\\compile.bat"),
            Tool("hlcsg", "hlcsg", map),
            Tool("hlbsp", "hlbsp", map),
            Tool("hlvis", "hlvis", c.vis),
            Tool("hlrad", "hlrad", c.rad),
            Files(CompileStepKind::CopyIntoGame, game, "D:\\zhlt\\quellix.bsp"),
            Files(CompileStepKind::JudgeLevel, "D:\\zhlt\\quellix.bsp"),
            Files(CompileStepKind::JudgeCopy, game),
            Files(CompileStepKind::KeepInLibrary, "C:\\Quellix\\levels", "D:\\zhlt\\quellix.bsp")};
    }
    // On Posix the compile happens in a folder of its own below the program's files, and nothing
    // is written into /opt/zhlt. Making that folder is the extra first step, 16 in all, since the
    // light file and the script's copy of the map go into it.
    const char* game = "/games/hl/valve/maps/quellix.bsp";
    return {Files(CompileStepKind::MakeWorkFolder, "/home/u/quellix/compile"),
            Files(CompileStepKind::SetWadLine, "/home/u/quellix/quellix.map",
                  "/home/u/quellix/quellix.map"),
            Files(CompileStepKind::KeepPreview, "/home/u/quellix/compiled_prev.txt",
                  "/home/u/quellix/map_prev.txt"),
            Files(CompileStepKind::WriteLightFile, "/home/u/quellix/compile/quellix.rad"),
            Files(CompileStepKind::KeepGameLevel, "/home/u/quellix/previous_level.bsp", game),
            Files(CompileStepKind::PlaceMarker, "/home/u/quellix/batch.tmp"),
            Files(CompileStepKind::WriteScript, "/home/u/quellix/compile.sh"),
            Files(CompileStepKind::StartScript, "/home/u/quellix/compile.sh"),
            Tool("hlcsg", "/opt/zhlt/hlcsg", map),
            Tool("hlbsp", "/opt/zhlt/hlbsp", map),
            Tool("hlvis", "/opt/zhlt/hlvis", c.vis),
            Tool("hlrad", "/opt/zhlt/hlrad", c.rad),
            Files(CompileStepKind::CopyIntoGame, game, "/home/u/quellix/compile/quellix.bsp"),
            Files(CompileStepKind::JudgeLevel, "/home/u/quellix/compile/quellix.bsp"),
            Files(CompileStepKind::JudgeCopy, game),
            Files(CompileStepKind::KeepInLibrary, "/home/u/quellix/levels",
                  "/home/u/quellix/compile/quellix.bsp")};
}

// The script as the plan's platform runs it, with the tools' lines of the case.
QString ExpectedScript(const PlanCase& c) {
    // The batch copies the map while still in the program's folder, where the bare name
    // quellix.map is found, and returns there at the end so that del batch.tmp hits the right
    // marker. It tests no tool's result, so the level is copied whatever the tools did; the
    // judging steps come after it. Lines end in CR LF, with none after the last.
    if (c.platform == Platform::Windows) {
        return QStringLiteral(
                   "@echo off\r\n"
                   "copy quellix.map \"D:\\zhlt\"\r\n"
                   "if not exist \"C:\\Sierra\\Half-Life\\valve\\maps\\nul\" md "
                   "\"C:\\Sierra\\Half-Life\\valve\\maps\"\r\n"
                   "cd /d \"D:\\zhlt\"\r\n"
                   "hlcsg quellix\r\n"
                   "hlbsp quellix\r\n"
                   "hlvis ") +
               c.vis.join(u' ') + QStringLiteral("\r\nhlrad ") + c.rad.join(u' ') +
               QStringLiteral(
                   "\r\n"
                   "copy quellix.bsp \"C:\\Sierra\\Half-Life\\valve\\maps\"\r\n"
                   "del quellix.rad\r\n"
                   "cd /d \"C:\\Quellix\"\r\n"
                   "del batch.tmp");
    }
    // Expected line of one tool. If the tool fails, the script writes its name and exit status,
    // for example "hlrad 1", into failed_tool.txt in the work folder, goes back to remove the
    // marker and exits, so later tools and the copy do not run. The status is saved first because
    // the next command would overwrite $?.
    const auto line = [](const char* tool, const QStringList& arguments) {
        QStringList options = arguments;
        // Splits off the map's name, which the script quotes while the options stand bare:
        // {"-bounce", "2", "quellix"} becomes '/opt/zhlt/hlrad' -bounce 2 'quellix'.
        options.removeLast();
        QString text = QStringLiteral("'/opt/zhlt/") + QString::fromLatin1(tool) + u'\'';
        // With the map's name as the only argument there are no options, and the blank is left out
        // too: '/opt/zhlt/hlcsg' 'quellix' has a single blank between its parts.
        if (!options.isEmpty()) text += u' ' + options.join(u' ');
        return text + QStringLiteral(" 'quellix' || { status=$?; printf '%s %s\\n' '") +
               QString::fromLatin1(tool) +
               QStringLiteral(
                   "' \"$status\" > 'failed_tool.txt'; cd -- '/home/u/quellix'; rm -f -- "
                   "batch.tmp; exit 1; }\n");
    };
    // The old failed_tool.txt is removed before the first tool runs, so a record found after the
    // script is this run's. The marker goes last, after the copy into the game, because its
    // absence is taken as the end of the compile.
    return QStringLiteral(
               "#!/bin/sh\n"
               "cd -- '/home/u/quellix' || exit 1\n"
               "cp -- 'quellix.map' '/home/u/quellix/compile'\n"
               "[ -d '/games/hl/valve/maps' ] || mkdir -p -- '/games/hl/valve/maps'\n"
               "cd -- '/home/u/quellix/compile'\n"
               "rm -f -- 'failed_tool.txt'\n") +
           line("hlcsg", {"quellix"}) + line("hlbsp", {"quellix"}) + line("hlvis", c.vis) +
           line("hlrad", c.rad) +
           QStringLiteral(
               "cp -- 'quellix.bsp' '/games/hl/valve/maps'\n"
               "rm -f -- 'quellix.rad'\n"
               "cd -- '/home/u/quellix'\n"
               "rm -f -- batch.tmp\n");
}

class PlanTable : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, StepsFilesAndScript) {
    const PlanCase& c = GetParam();
    const CompileFolders& folders = c.platform == Platform::Windows ? kWindows : kPosix;
    // No thread arguments and no edited options are passed, so the table's lists hold just the
    // profile's shipped options and the map's name.
    const std::optional<CompilePlan> plan =
        PlanCompile(c.platform, QStringLiteral("quellix.map"), folders, c.profile);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->base, QStringLiteral("quellix"));
    EXPECT_EQ(CompiledLevelName(*plan), QStringLiteral("quellix.bsp"));
    const std::vector<CompileStep> expected = ExpectedSteps(c);
    // Must stop the test on a difference: the loop below indexes the plan's steps by the expected
    // count.
    ASSERT_EQ(plan->steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plan->steps[i], expected[i]) << "step " << i;
    }
    EXPECT_EQ(CompileScriptText(*plan), ExpectedScript(c));
    // The runner does the steps around the script; the tools and the copy are the script's.
    for (const CompileStep& step : plan->steps) {
        // Comparing two truth values catches both mistakes: a step of the runner placed in the
        // script, and a tool or the copy left out of it.
        const bool in_script =
            step.kind == CompileStepKind::RunTool || step.kind == CompileStepKind::CopyIntoGame;
        EXPECT_EQ(PlaceOf(step.kind) == StepPlace::InScript, in_script);
    }
}

// The argument lists of a profile are the same on both platforms; what differs is the folders, the
// program paths and the script around them.
INSTANTIATE_TEST_SUITE_P(Plans, PlanTable,
                         testing::Values(PlanCase{"WindowsQuick",
                                                  Platform::Windows,
                                                  CompileProfile::Quick,
                                                  {"-fast", "quellix"},
                                                  {"-fast", "-bounce", "1", "quellix"}},
                                         PlanCase{"WindowsNormal",
                                                  Platform::Windows,
                                                  CompileProfile::Normal,
                                                  {"quellix"},
                                                  {"-bounce", "2", "quellix"}},
                                         PlanCase{"WindowsFinal",
                                                  Platform::Windows,
                                                  CompileProfile::Final,
                                                  {"-full", "quellix"},
                                                  {"-extra", "-bounce", "2", "quellix"}},
                                         PlanCase{"PosixQuick",
                                                  Platform::Posix,
                                                  CompileProfile::Quick,
                                                  {"-fast", "quellix"},
                                                  {"-fast", "-bounce", "1", "quellix"}},
                                         PlanCase{"PosixNormal",
                                                  Platform::Posix,
                                                  CompileProfile::Normal,
                                                  {"quellix"},
                                                  {"-bounce", "2", "quellix"}},
                                         PlanCase{"PosixFinal",
                                                  Platform::Posix,
                                                  CompileProfile::Final,
                                                  {"-full", "quellix"},
                                                  {"-extra", "-bounce", "2", "quellix"}}),
                         test::NameByField());

// Quellix's own arguments go before the profile's options, and the player's edited options
// replace the shipped ones.
TEST(Plan, ToolsGetTheThreadCountBeforeTheProfilesOptions) {
    CompileOptionsTable edited = ShippedOptionsTable();
    // Only RAD's options of the Normal profile change, so the other three tools show what Quellix
    // adds by itself. The one string must come out as three arguments: -bounce, 4 and -low.
    edited[CompileProfile::Normal][CompileTool::Rad] = QStringLiteral("-bounce 4 -low");
    const std::optional<CompilePlan> posix =
        PlanCompile(Platform::Posix, QStringLiteral("quellix.map"), kPosix, CompileProfile::Normal,
                    ToolThreadArguments(Platform::Posix, 15), edited);
    ASSERT_TRUE(posix);
    std::vector<QStringList> arguments;
    for (const CompileStep* tool : ToolSteps(*posix)) arguments.push_back(tool->arguments);
    // In the order the tools run. BSP gets -high but no thread count. RAD's line shows the whole
    // order: Quellix's arguments, the player's options, the map's name; -high and -low both stay.
    EXPECT_EQ(arguments, (std::vector<QStringList>{
                             {"-threads", "15", "-high", "quellix"},
                             {"-high", "quellix"},
                             {"-threads", "15", "-high", "quellix"},
                             {"-threads", "15", "-high", "-bounce", "4", "-low", "quellix"}}));
    EXPECT_TRUE(CompileScriptText(*posix).contains(
        QStringLiteral("'/opt/zhlt/hlvis' -threads 15 -high 'quellix' ||")));

    // Windows: the tools count the processors themselves up to 32; above, they are told.
    const auto bat = [](int processors) {
        // The plan is dereferenced unchecked because ASSERT_TRUE cannot be used in a lambda that
        // returns a value; the name and folders are ones the table above already gets a plan for.
        return CompileBatLinesOf(*PlanCompile(Platform::Windows, QStringLiteral("quellix.map"),
                                              kWindows, CompileProfile::Normal,
                                              ToolThreadArguments(Platform::Windows, processors)));
    };
    // With 32 processors the batch must equal one planned without any thread arguments, line for
    // line.
    EXPECT_EQ(bat(32),
              CompileBatLinesOf(*PlanCompile(Platform::Windows, QStringLiteral("quellix.map"),
                                             kWindows, CompileProfile::Normal)));
    // Here contains looks for a whole line, not a part of one, so the hlbsp line below also proves
    // that BSP is given no -threads.
    const QStringList many = bat(48);
    EXPECT_TRUE(many.contains(QStringLiteral("hlcsg -threads 48 quellix")));
    EXPECT_TRUE(many.contains(QStringLiteral("hlbsp quellix")));
    EXPECT_TRUE(many.contains(QStringLiteral("hlvis -threads 48 quellix")));
    EXPECT_TRUE(many.contains(QStringLiteral("hlrad -threads 48 -bounce 2 quellix")));
}

// The base is the map's file name without its extension, and the level and light file are named
// after it. An empty name and ".map" both leave it empty, and PlanCompile then returns no plan.
TEST(Plan, NoPlanForABoxWithoutAName) {
    EXPECT_FALSE(PlanCompile(Platform::Windows, QString(), kWindows, CompileProfile::Normal));
    EXPECT_FALSE(
        PlanCompile(Platform::Posix, QStringLiteral(".map"), kPosix, CompileProfile::Normal));
}

// The tools the folder holds are the ones the plan runs, by their own names.
TEST(Plan, RunsTheToolSetTheFolderHolds) {
    CompileFolders folders = kPosix;
    // The names stand in the order CSG, BSP, VIS, RAD, and their mixed case must survive, since
    // file names on Posix usually tell case apart.
    folders.tools = {"sdHLCSG", "sdHLBSP", "sdHLVIS", "sdHLRAD"};
    const std::optional<CompilePlan> plan =
        PlanCompile(Platform::Posix, QStringLiteral("m.map"), folders, CompileProfile::Normal);
    ASSERT_TRUE(plan);
    QStringList programs;
    for (const CompileStep* tool : ToolSteps(*plan)) programs << tool->program;
    EXPECT_EQ(programs, QStringList({"/opt/zhlt/sdHLCSG", "/opt/zhlt/sdHLBSP", "/opt/zhlt/sdHLVIS",
                                     "/opt/zhlt/sdHLRAD"}));
    // The prefix ends in its separator, so prefix and tool name joined directly give the program's
    // path.
    EXPECT_EQ(plan->tools_prefix, QStringLiteral("/opt/zhlt/"));
}

// Everything the next window needs of a compile comes back from its text, also folders with
// blanks, quotes, line ends, % and letters beyond ASCII.
TEST(CompileText, ReadsBackWhatItWrote) {
    for (const Platform platform : {Platform::Windows, Platform::Posix}) {
        CompileFolders folders = platform == Platform::Windows ? kWindows : kPosix;
        // The text is read by lines, so the line end inside this folder's name must be written in
        // another form or it would cut the value in two.
        folders.game_dir += QStringLiteral(" M\u00fcller's \"100%\"\nhl");
        const std::optional<CompilePlan> plan =
            PlanCompile(platform, QStringLiteral("quellix.map"), folders, CompileProfile::Final);
        ASSERT_TRUE(plan);
        Compile compile{*plan, {}, std::nullopt};
        // The values are set apart from one another where possible, so that a field lost or
        // swapped on the way makes the comparison fail.
        compile.progress.steps_done = 8;
        compile.progress.step = 8;
        // A quarter has an exact binary form, as do the timing's fractions below, so the
        // comparison does not depend on rounding.
        compile.progress.step_fraction = 0.25;
        compile.progress.delay_ticks = 3;
        compile.progress.pid = 4242;
        // Larger than 32 bits can hold, which shows that the position in the log is not narrowed.
        compile.progress.log_start = 123456789012;
        compile.progress.marker_placed = true;
        compile.progress.kept_level = QStringLiteral("C:\\Quellix\\previous_level.bsp");
        // The 123 milliseconds at the end would be lost if the time were written in whole seconds.
        compile.progress.started = QDateTime::fromMSecsSinceEpoch(1767268800123);
        compile.progress.previous_level = QStringLiteral("older.bsp");
        compile.progress.tools_begun = 3;
        compile.progress.bar = 500;
        compile.progress.clicked_ms = 1767268800000;
        compile.progress.timing = {CompileProfile::Final,
                                   15,
                                   482133,
                                   PerTool<double>{{0.5, 0.25, 1.125, 9.75}},
                                   {1767268800000, 1767268800500}};
        EXPECT_EQ(ParseCompile(CompileText(compile)), compile);

        compile.outcome =
            CompileOutcome{CompileEnd::Failed, true, QStringLiteral("hlrad"), 1767268813000};
        // The second round turns the optional values about: the outcome is now there, while these
        // three are missing and must come back missing, not as zero. The first round had it the
        // other way.
        compile.progress.step_fraction.reset();
        compile.progress.tools_begun.reset();
        compile.progress.started.reset();
        EXPECT_EQ(ParseCompile(CompileText(compile)), compile);
    }
}

TEST(CompileText, RefusesWhatItDidNotWrite) {
    const std::optional<CompilePlan> plan = PlanCompile(
        Platform::Windows, QStringLiteral("quellix.map"), kWindows, CompileProfile::Normal);
    ASSERT_TRUE(plan);
    const QByteArray text = CompileText(Compile{*plan, {}, std::nullopt});
    EXPECT_FALSE(ParseCompile(QByteArray()));
    EXPECT_FALSE(ParseCompile("quellix-compile 2\n"));
    // Cuts the text just before its first step line: the fields alone, without steps, are no
    // compile.
    EXPECT_FALSE(ParseCompile(text.left(text.indexOf("\nstep "))));  // the fields only
    QByteArray not_a_number = text;
    not_a_number.replace("\npid =0\n", "\npid =forty-two\n");
    // replace leaves the text as it is when it finds no match. Without this check, a change in how
    // the pid is written would make the refusal below about an unaltered text.
    ASSERT_NE(not_a_number, text);
    EXPECT_FALSE(ParseCompile(not_a_number));
    // Adds one bad line to text that CompileText wrote, so a single line is enough to refuse the
    // whole.
    EXPECT_FALSE(ParseCompile(text + "step 99 = = = =\n"));
    EXPECT_FALSE(ParseCompile(text + "map quellix.map\n"));  // a value without its mark
}

}  // namespace
}  // namespace qlix
