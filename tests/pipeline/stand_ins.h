#pragma once
// Stand-ins for the compile tools and the game: small shell scripts made by the tests, or on
// Windows one program copied under the tools' and the game's names.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "pipeline_test_programs.h"
#include "process_test_support.h"
#include "test_paths.h"

namespace qlix::testing_support {

// Each tool appends its call, as the path it was started by and its arguments, to calls.txt
// in the folder it compiles in; hlbsp also writes the .bsp it is asked for, from the .map that
// must lie there, and hlrad copies the light file it finds there. Nothing is written beside
// the tools, which may lie in a folder nobody can write to.
inline const QByteArray kRecordCall = "echo \"$0 $*\" >> calls.txt\n";

inline void MakeStandInTools(const QString& tools_dir) {
  WriteExecutable(tools_dir + QStringLiteral("/hlcsg"), "#!/bin/sh\n" + kRecordCall);
  WriteExecutable(tools_dir + QStringLiteral("/hlbsp"),
                  "#!/bin/sh\n" + kRecordCall +
                      "[ -f \"$1.map\" ] && printf 'compiled ' > \"$1.bsp\" && "
                      "cat \"$1.map\" | head -c 64 >> \"$1.bsp\"\n");
  WriteExecutable(tools_dir + QStringLiteral("/hlvis"), "#!/bin/sh\n" + kRecordCall);
  WriteExecutable(tools_dir + QStringLiteral("/hlrad"),
                  "#!/bin/sh\n" + kRecordCall + "cat \"$3.rad\" > light_seen.txt\n");
}

// The game writes its folder and arguments beside itself.
inline void MakeStandInGame(const QString& game_dir) {
  WriteExecutable(game_dir + QStringLiteral("/hl.sh"),
                  "#!/bin/sh\n"
                  "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/args.part\"\n"
                  "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/game_args.txt\"\n");
}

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
  QString program_dir;
  QString game_dir;
  QString tools_dir;
};

inline void MakeWindowsPlayerFolders(const QString& root, WindowsPlayerFolders& folders) {
  const QString base = QDir::toNativeSeparators(root);
  folders.program_dir = base + QStringLiteral("\\Quellix 1.0");
  folders.game_dir = base + QStringLiteral("\\Sierra\\Half-Life");
  folders.tools_dir = base + QStringLiteral("\\Zoner tools");
  for (const QString& dir : {folders.program_dir, folders.game_dir, folders.tools_dir}) {
    ASSERT_TRUE(QDir().mkpath(dir));
  }
  ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_GEN_PROGRAM_PATH),
                          folders.program_dir + QStringLiteral("\\qlix_gen.exe")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QLIX_DEFAULT_DOFILE),
                          folders.program_dir + QStringLiteral("\\dofile.txt")));
  ASSERT_NO_FATAL_FAILURE(CopyWindowsStandIns(folders.tools_dir, folders.game_dir));
  WriteBytes(folders.program_dir + QStringLiteral("\\config.txt"),
             (folders.game_dir + QStringLiteral("\r\n") + folders.tools_dir).toLocal8Bit());
}
#endif

}  // namespace qlix::testing_support
