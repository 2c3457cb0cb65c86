// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's setup and the main window over it, as each platform has them, for the window
// tests that run the real programs.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <memory>

#include "frontend/app/main_window.h"
#include "frontend/app/prompts.h"
#include "frontend/core/paths.h"
#include "pipeline_test_programs.h"
#include "test_paths.h"
#include "tests/pipeline/process_test_support.h"
#include "tests/pipeline/stand_ins.h"
#include "tests/pipeline/windows_stand_ins.h"

namespace qlix::testing_support {

struct PlayerFolders {
    QString files_dir;
    QString game_dir;
    QString tools_dir;
    QString home_dir;  // empty on Windows
};

// Below root, with the platform's separators: the program folder with the real generator and
// the shipped settings, the game and the compile tools as stand-ins (shell scripts on Linux,
// the stand-in program on Windows), and a config.txt naming both folders. The tools folder's
// name has a blank (the Windows folders all have).
inline void MakePlayerFolders(Platform platform, const QString& root, PlayerFolders& folders) {
    if (platform == Platform::Windows) {
#ifdef _WIN32
        WindowsPlayerFolders windows;
        ASSERT_NO_FATAL_FAILURE(MakeWindowsPlayerFolders(root, windows));
        folders = {windows.files_dir, windows.game_dir, windows.tools_dir, QString()};
#else
        FAIL() << "the Windows stand-ins are built on Windows only";
#endif
        return;
    }
    folders.files_dir = root + QStringLiteral("/Quellix");
    folders.game_dir = root + QStringLiteral("/Half-Life");
    folders.tools_dir = root + QStringLiteral("/zhlt tools");
    folders.home_dir = root + QStringLiteral("/home");
    for (const QString& dir :
         {folders.files_dir, folders.game_dir, folders.tools_dir, folders.home_dir}) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH), folders.files_dir + "/qlix_gen"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE), folders.files_dir + "/dofile.txt"));
    MakeStandInTools(folders.tools_dir);
    MakeStandInGame(folders.game_dir);
    // What EnsureFolders looks for; hl.sh starts the game.
    WriteBytes(folders.game_dir + "/hl_linux", "");
    WriteBytes(folders.files_dir + "/config.txt",
               (folders.game_dir + "\r\n" + folders.tools_dir).toLocal8Bit());
}

// The main window over the player's folders, with the real process start, loaded and shown.
inline std::unique_ptr<MainWindow> OpenPlayersWindow(Platform platform,
                                                     const PlayerFolders& folders,
                                                     WindowPrompts& prompts) {
    MainWindowEnvironment environment;
    environment.files_dir = folders.files_dir;
    environment.home_dir = folders.home_dir;
    environment.platform = platform;
    environment.posix_tool_dirs = {};
    environment.prompts = &prompts;
    auto window = std::make_unique<MainWindow>(environment);
    window->Load();
    window->show();
    return window;
}

}  // namespace qlix::testing_support
