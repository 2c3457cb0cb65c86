#pragma once
// Stand-ins for the compile tools and the game, made by the tests as small shell scripts.

#include <QByteArray>
#include <QString>

#include "process_test_support.h"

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
    WriteExecutable(
        game_dir + QStringLiteral("/hl.sh"),
        "#!/bin/sh\n"
        "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/args.part\"\n"
        "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/game_args.txt\"\n");
}

}  // namespace qlix::testing_support
