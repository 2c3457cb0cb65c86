// SPDX-License-Identifier: GPL-3.0-or-later
// The compile profiles dialog: the options shown and edited, refused with a word, restored to
// the shipped ones, and saved beside config.txt from the File menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include "fake_prompts.h"
#include "frontend/app/compile_profiles_dialog.h"
#include "frontend/app/main_window.h"
#include "frontend/core/processors.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// Drives the compile profiles dialog through its widgets, first alone and then from the main
// window's command. Widgets are found by object name, and the problem label is read after edits to
// see whether the options are accepted. In the dialog tests, accept() and the finished signal show
// whether OK goes through, while Table() gives the edited result. The last test replaces the
// prompts with FakePrompts, whose hook plays the player, and then looks at the file that is left.
QLabel* ProblemLabel(const QDialog& dialog) {
    return dialog.findChild<QLabel*>(object_names::kProfileProblemLabel);
}

// The whole label text must match, not a part of it. So "Quellix adds -high" is not satisfied by
// the longer label that also holds -threads.
bool ShowsText(const QDialog& dialog, const QString& text) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) return true;
    }
    return false;
}

TEST(CompileProfilesDialog, ShowsEachProfilesOptionsAndWhatQuellixAdds) {
    CompileOptionsTable table = ShippedOptionsTable();
    table[CompileProfile::Final][CompileTool::Rad] = "-extra -bounce 4";
    // The thread arguments are made for 48 processors, which is where the 48 in the expected label
    // comes from.
    CompileProfilesDialog dialog(table, kToolSets[2], ToolThreadArguments(Platform::Posix, 48),
                                 std::nullopt);
    for (const CompileProfile profile : kCompileProfiles) {
        for (const CompileTool tool : kCompileTools) {
            // The lookup uses the name built from profile and tool, so a box under a wrong name
            // fails here even if it shows the right text.
            QLineEdit* box =
                dialog.findChild<QLineEdit*>(object_names::ProfileOptionsBox(profile, tool));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), table[profile][tool]);
        }
    }
    // Two different labels are expected: one for a tool that takes a thread count and one for a
    // tool that gets just -high.
    EXPECT_TRUE(ShowsText(dialog, "Quellix adds -threads 48 -high"));
    EXPECT_TRUE(ShowsText(dialog, "Quellix adds -high"));
    // The tab index is compared with the enum value, so the tabs must stay in the order of
    // CompileProfile.
    EXPECT_EQ(dialog.findChild<QTabWidget*>(object_names::kProfileTabs)->currentIndex(),
              static_cast<int>(CompileProfile::Normal));
    EXPECT_TRUE(ProblemLabel(dialog)->text().isEmpty());
}

TEST(CompileProfilesDialog, RefusesOptionsThatWouldBreakTheBatchSayingWhy) {
    CompileProfilesDialog dialog(ShippedOptionsTable(), kClassicToolSet, {}, std::nullopt);
    // Counts how often the dialog really closes; accept() on refused options must leave it at
    // zero.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.OptionsBox(CompileProfile::Quick, CompileTool::Vis)->setText("-fast & del x");
    // The label is read right after setText with no event loop in between, so the check has to run
    // directly on the edit. Its text starts with the profile and the tool to point at the box.
    EXPECT_TRUE(ProblemLabel(dialog)->text().startsWith("Quick hlvis: "))
        << ProblemLabel(dialog)->text().toStdString();
    EXPECT_TRUE(ProblemLabel(dialog)->text().contains("\"&\""));
    dialog.accept();
    EXPECT_EQ(finished.count(), 0);
    // The dialog opens on Normal, so seeing Quick here means the tab with the refused line was
    // brought forward.
    EXPECT_EQ(dialog.findChild<QTabWidget*>(object_names::kProfileTabs)->currentIndex(),
              static_cast<int>(CompileProfile::Quick));

    dialog.OptionsBox(CompileProfile::Quick, CompileTool::Vis)->setText("-threads 8");
    EXPECT_TRUE(ProblemLabel(dialog)->text().contains("-threads"));
    dialog.OptionsBox(CompileProfile::Quick, CompileTool::Vis)->setText("-fast -chart");
    // A valid line clears the earlier problem, and accept() then closes the dialog exactly once.
    EXPECT_TRUE(ProblemLabel(dialog)->text().isEmpty());
    dialog.accept();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(dialog.Table()[CompileProfile::Quick][CompileTool::Vis], "-fast -chart");
}

TEST(CompileProfilesDialog, RestoresOnlyTheProfileOnShow) {
    CompileOptionsTable table = ShippedOptionsTable();
    table[CompileProfile::Final][CompileTool::Vis] = "";
    // A second change, in a profile that is not on show; if the button restored everything, this
    // would become "-fast -bounce 1".
    table[CompileProfile::Quick][CompileTool::Rad] = "-fast";
    CompileProfilesDialog dialog(table, kClassicToolSet, {}, std::nullopt);
    dialog.findChild<QTabWidget*>(object_names::kProfileTabs)
        ->setCurrentIndex(static_cast<int>(CompileProfile::Final));
    dialog.findChild<QPushButton*>(object_names::kRestoreShippedButton)->click();
    // Both the table and the box are checked, since restoring one without the other would show
    // options that differ from those saved.
    EXPECT_EQ(dialog.Table()[CompileProfile::Final], ShippedProfileOptions(CompileProfile::Final));
    EXPECT_EQ(dialog.OptionsBox(CompileProfile::Final, CompileTool::Vis)->text(), "-full");
    EXPECT_EQ(dialog.Table()[CompileProfile::Quick][CompileTool::Rad], "-fast");
}

// The last constructor argument is the problem found while loading; it is shown before any edit,
// although the shipped options themselves are fine.
TEST(CompileProfilesDialog, SaysWhyTheSavedOptionsWereNotUsed) {
    CompileProfilesDialog dialog(ShippedOptionsTable(), kClassicToolSet, {},
                                 QStringLiteral("compile_options.txt could not be read"));
    EXPECT_EQ(ProblemLabel(dialog)->text(), "compile_options.txt could not be read");
}

// From the File menu: the window gives the dialog its processor count and saves what OK
// leaves; Cancel saves nothing.
TEST(CompileProfilesDialog, TheFileMenuOpensItAndOkSavesBesideConfigTxt) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Declared before the window, which is given a pointer to it, so that it is destroyed after
    // the window.
    FakePrompts prompts;
    MainWindowEnvironment environment;
    // Both folders point into the temporary one, so the test does not depend on the user's own
    // settings.
    environment.files_dir = root.path();
    environment.home_dir = root.path();
    environment.posix_tool_dirs = {};
    environment.prompts = &prompts;
    // A fixed count makes the -threads text the same on every machine.
    environment.processor_count = [] { return 48; };
    MainWindow window(environment);
    QAction* command = window.findChild<QAction*>(object_names::kCompileProfilesCommand);
    ASSERT_NE(command, nullptr);
    const QString saved = root.filePath("compile_options.txt");

    bool shows_threads = false;
    // This first hook edits a box but never accepts, which stands for Cancel: the edit must not
    // reach the disk.
    prompts.on_dialog = [&](QDialog& dialog) {
        // Either wording will do, since whether -high is added is not what this test is about.
        shows_threads = ShowsText(dialog, "Quellix adds -threads 48") ||
                        ShowsText(dialog, "Quellix adds -threads 48 -high");
        // The cast is unchecked and relies on the command opening this dialog; the name is
        // compared after the trigger returns.
        static_cast<CompileProfilesDialog&>(dialog)
            .OptionsBox(CompileProfile::Final, CompileTool::Rad)
            ->setText("-extra -bounce 4");
    };
    command->trigger();
    EXPECT_EQ(prompts.dialogs, std::vector<QString>{object_names::kCompileProfilesDialog});
    EXPECT_TRUE(shows_threads);
    EXPECT_FALSE(QFile::exists(saved));

    // The same edit again, now accepted, so the difference in outcome comes from OK alone.
    prompts.on_dialog = [](QDialog& dialog) {
        static_cast<CompileProfilesDialog&>(dialog)
            .OptionsBox(CompileProfile::Final, CompileTool::Rad)
            ->setText("-extra -bounce 4");
        dialog.accept();
    };
    command->trigger();
    // Just the changed line is written, and a missing file shows up as "<missing>" in the failure
    // text.
    EXPECT_EQ(ReadWholeFile(saved).value_or("<missing>"), "Final rad: -extra -bounce 4\r\n");
    EXPECT_EQ(LoadCompileOptions(root.path()).table[CompileProfile::Final][CompileTool::Rad],
              "-extra -bounce 4");
    // Neither cancelling nor a successful save may put up a message.
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace qlix
