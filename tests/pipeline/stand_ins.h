// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the compile tools and the game, made by the tests as small shell scripts.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/pipeline/compile_plan.h"
#include "level_bytes.h"
#include "process_test_support.h"

namespace qlix::testing_support {

// Each tool appends its call, as the path it was started by and its arguments, to calls.txt
// in the folder it compiles in. hlbsp writes the .bsp it is asked for, from the .map that must
// lie there: a level without visibility and light, then "compiled " and the map's first bytes;
// hlvis adds the visibility, hlrad the light (each rewrites the header) and copies the light
// file it finds there. Nothing is written beside the tools, which may lie in a folder nobody
// can write to.
inline const QByteArray kRecordCall = "echo \"$0 $*\" >> calls.txt\n";

// What the compile's plan gives a tool (0 to 3: hlcsg to hlrad) before the map's name, its
// options joined by blanks: tests that see a tool's line take its options from here, and only
// the plan's own test pins them, so that a new option changes that test alone.
inline QString PlannedOptions(int tool, CompileProfile profile = CompileProfile::Normal) {
    CompileFolders folders;
    folders.files_dir = QStringLiteral("/q");
    const std::optional<CompilePlan> plan =
        PlanCompile(Platform::Posix, QStringLiteral("m.map"), folders, profile);
    if (!plan) return QString();
    QStringList options = ToolSteps(*plan)[static_cast<std::size_t>(tool)]->arguments;
    options.removeLast();
    return options.join(u' ');
}

// A tool's arguments as a batch line and the stand-ins' calls.txt show them: its options, then
// the map's name.
inline QString PlannedArguments(int tool, const QString& base,
                                CompileProfile profile = CompileProfile::Normal) {
    const QString options = PlannedOptions(tool, profile);
    return options.isEmpty() ? base : options + u' ' + base;
}

// The same as compile.sh writes them: the map's name single-quoted.
inline QString PlannedShellArguments(int tool, const QString& base,
                                     CompileProfile profile = CompileProfile::Normal) {
    return PlannedArguments(tool, QStringLiteral("'") + base + u'\'', profile);
}

// The last argument: the map's base name.
inline const QByteArray kBaseName = "for base; do :; done\n";

// Replaces the header of "$base.bsp" by this level's, keeping what follows it.
inline QByteArray RewriteHeader(bool visibility, bool light) {
    return "[ -f \"$base.bsp\" ] && { printf " +
           ShellPrintfFormat(LevelBytes(visibility, light).left(kBspHeaderBytes)) + "; tail -c +" +
           QByteArray::number(kBspHeaderBytes + 1) +
           " \"$base.bsp\"; } > \"$base.new\" && mv \"$base.new\" \"$base.bsp\"\n";
}

inline void MakeStandInTools(const QString& tools_dir) {
    WriteExecutable(tools_dir + QStringLiteral("/hlcsg"), "#!/bin/sh\n" + kRecordCall);
    WriteExecutable(tools_dir + QStringLiteral("/hlbsp"),
                    "#!/bin/sh\n" + kRecordCall + kBaseName + "[ -f \"$base.map\" ] && { printf " +
                        ShellPrintfFormat(LevelBytes(false, false)) +
                        "; printf 'compiled '; head -c 64 \"$base.map\"; } > \"$base.bsp\"\n");
    WriteExecutable(tools_dir + QStringLiteral("/hlvis"),
                    "#!/bin/sh\n" + kRecordCall + kBaseName + RewriteHeader(true, false));
    WriteExecutable(tools_dir + QStringLiteral("/hlrad"),
                    "#!/bin/sh\n" + kRecordCall + kBaseName +
                        "cat \"$base.rad\" > light_seen.txt\n" + RewriteHeader(true, true));
}

// What the stand-in hlbsp wrote after the level's lumps.
inline QByteArray AfterTheLevel(const QByteArray& bsp) { return bsp.mid(kLevelBytes); }

// The game writes its folder and arguments beside itself.
inline void MakeStandInGame(const QString& game_dir) {
    WriteExecutable(
        game_dir + QStringLiteral("/hl.sh"),
        "#!/bin/sh\n"
        "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/args.part\"\n"
        "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/game_args.txt\"\n");
}

}  // namespace qlix::testing_support
