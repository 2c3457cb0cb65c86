// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's texts per platform and the folder browser's OK and Cancel.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "fake_prompts.h"
#include "frontend/app/folder_browser.h"
#include "frontend/app/settings_dialog.h"

namespace qlix {
namespace {

// Checks what the settings dialog and the folder browser show a user and hand back. The first test
// calls the text function directly with a platform and an optional tool set, so both platforms'
// wording is checked on either host. The other two build real widgets, find their parts by object
// name and drive them without an event loop.
TEST(SettingsTexts, WindowsKeepsItsTextsAndLinuxNamesHlLinuxAndTheToolsFound) {
    const SettingsDialogLabels windows = SettingsDialogTexts(Platform::Windows, std::nullopt);
    EXPECT_EQ(windows.game_label, QStringLiteral("Game Directory: (location of HL.EXE)"));
    EXPECT_EQ(windows.tools_label, QStringLiteral("Compile Directory: (location of ZHLT)"));
    EXPECT_EQ(windows.postscript, QStringLiteral("P.S. Get the one labelled win32 installer."));

    // The third entry of the tool table is the set whose names begin with sdHL, so the labels must
    // follow the set passed in and not a fixed name.
    const SettingsDialogLabels linux_texts = SettingsDialogTexts(Platform::Posix, kToolSets[2]);
    EXPECT_EQ(linux_texts.game_label, QStringLiteral("Game Directory: (location of hl_linux)"));
    EXPECT_EQ(linux_texts.tools_label, QStringLiteral("Compile Directory: (location of sdHLCSG)"));
    EXPECT_TRUE(
        linux_texts.get_tools.contains(QStringLiteral("sdHLCSG, sdHLBSP, sdHLVIS, sdHLRAD")));
    EXPECT_TRUE(linux_texts.get_tools.endsWith(kToolsDownloadPage));
    // None of the Windows wording may leak into the Linux texts, whichever label it would land in.
    for (const QString& text : {linux_texts.game_label, linux_texts.tools_label,
                                linux_texts.get_tools, linux_texts.postscript}) {
        EXPECT_FALSE(text.contains(QStringLiteral("HL.EXE"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("ZHLT"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("win32"))) << text.toStdString();
    }
    // With no set found the label falls back to hlcsg.
    EXPECT_EQ(SettingsDialogTexts(Platform::Posix, std::nullopt).tools_label,
              QStringLiteral("Compile Directory: (location of hlcsg)"));
}

TEST(SettingsTexts, TheCompileLabelFollowsTheFolderTyped) {
    if (HostPlatform() != Platform::Posix) GTEST_SKIP() << "Windows keeps its own label";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // An empty file is enough, because a tool set is recognised by file name alone.
    QFile tool(root.path() + QStringLiteral("/sdHLCSG"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    Folders folders;
    FakePrompts prompts;
    SettingsDialog dialog(folders, Platform::Posix, root.path(), prompts);
    auto* label2 = dialog.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->text(), QStringLiteral("Compile Directory: (location of hlcsg)"));
    // setText emits its change signal before it returns, so the label can be read on the next
    // line.
    dialog.ToolsFolderBox()->setText(root.path());
    EXPECT_EQ(label2->text(), QStringLiteral("Compile Directory: (location of sdHLCSG)"));
}

TEST(FolderBrowser, OkTakesTheFolderShownAndCancelTakesNothing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/empty");
    ASSERT_TRUE(QDir().mkpath(folder));
    const Platform style = HostPlatform();
    // The browser hands back the folder in the platform's own form, so on Windows the expected
    // text needs backslashes.
    const QString stored = style == Platform::Windows ? QDir::toNativeSeparators(folder) : folder;
    {
        FolderBrowser browser(true, style, folder);
        auto* ok = browser.findChild<QPushButton*>(QStringLiteral("cmdChoose"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        // click() runs the connected slots at once, so the result is set although the dialog was
        // never shown.
        ok->click();
        EXPECT_EQ(browser.result(), QDialog::Accepted);
        EXPECT_EQ(browser.FoundFolder(), stored);
    }
    {
        FolderBrowser browser(true, style, folder);
        // The object names don't match the captions: cmdOK is the Cancel button and cmdChoose the
        // OK button. A lookup by the apparent name would press the wrong one.
        auto* cancel = browser.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        EXPECT_EQ(browser.result(), QDialog::Rejected);
        EXPECT_TRUE(browser.FoundFolder().isEmpty());
    }
}

}  // namespace
}  // namespace qlix
