// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows stand-ins for the compile tools and the game: one program copied under their
// names.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "pipeline_test_programs.h"
#include "process_test_support.h"
#include "test_paths.h"

namespace qlix::testing_support {

#ifdef _WIN32
// hlcsg.exe, hlbsp.exe, hlvis.exe and hlrad.exe in tools_dir, hl.exe in game_dir: what each
// does follows from its name (tests/pipeline/stand_in.cpp).
inline void CopyWindowsStandIns(const QString& tools_dir, const QString& game_dir) {
    const QString stand_in = QStringLiteral(QLIX_STAND_IN_PATH);
    for (const char* tool : {"hlcsg", "hlbsp", "hlvis", "hlrad"}) {
        ASSERT_TRUE(QFile::copy(stand_in, tools_dir + u'\\' + QString::fromLatin1(tool) + ".exe"));
    }
    ASSERT_TRUE(QFile::copy(stand_in, game_dir + QStringLiteral("\\hl.exe")));
}

// A Windows player's setup in folders with blanks below root: the program folder with the real
// generator and the shipped settings, the game and the tools as stand-ins, and a config.txt
// naming both folders.
struct WindowsPlayerFolders {
    QString files_dir;
    QString game_dir;
    QString tools_dir;
};

inline void MakeWindowsPlayerFolders(const QString& root, WindowsPlayerFolders& folders) {
    const QString base = QDir::toNativeSeparators(root);
    folders.files_dir = base + QStringLiteral("\\Quellix 1.0");
    folders.game_dir = base + QStringLiteral("\\Sierra\\Half-Life");
    folders.tools_dir = base + QStringLiteral("\\Zoner tools");
    for (const QString& dir : {folders.files_dir, folders.game_dir, folders.tools_dir}) {
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH),
                            folders.files_dir + QStringLiteral("\\qlix_gen.exe")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE),
                            folders.files_dir + QStringLiteral("\\dofile.txt")));
    ASSERT_NO_FATAL_FAILURE(CopyWindowsStandIns(folders.tools_dir, folders.game_dir));
    WriteBytes(folders.files_dir + QStringLiteral("\\config.txt"),
               (folders.game_dir + QStringLiteral("\r\n") + folders.tools_dir).toLocal8Bit());
}
#endif

}  // namespace qlix::testing_support
