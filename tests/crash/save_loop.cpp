// SPDX-License-Identifier: GPL-3.0-or-later
// The window's saves for tools/crash_test.sh: dofile.txt, config.txt and compile_profile.txt
// written through the same writers the window uses, so that a kill at any moment can be
// judged by what is left.
//
//   qlix_save_loop write a|b FOLDER   saves version a or b of the three files once
//   qlix_save_loop loop a|b FOLDER    saves a, b, a, ... (or b, a, ...) until it is killed
//   qlix_save_loop offered FOLDER     prints the generated map the window would offer there
//                                     (nothing when none), as it finds one on its start

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <string>

#include "frontend/core/compile_profile.h"
#include "frontend/core/config_file.h"
#include "frontend/core/text_files.h"
#include "frontend/pipeline/disk_files.h"
#include "frontend/pipeline/remembered_levels.h"
#include "settings/frontend_dofile.h"

namespace qlix {
namespace {

constexpr char kUsage[] =
    "usage: qlix_save_loop write a|b FOLDER | loop a|b FOLDER | offered FOLDER\n";

// Two versions that differ in every file, and in length, so that a torn file is neither.
bool SaveVersion(const QString& folder, bool second) {
    SettingsTexts settings;
    settings.map_name = second ? "second_level_name" : "first";
    settings.seed_text = second ? "987654321" : "12";
    const QString game =
        second ? QStringLiteral("/games/other/Half-Life") : QStringLiteral("/games/half-life");
    const std::string dofile =
        DoFileText(settings, ToFileNameBytes(game).toStdString(), HostPlatform());
    const bool saved_dofile =
        !SaveWholeFile(JoinPath(HostPlatform(), folder, QStringLiteral("dofile.txt")),
                       QByteArray::fromStdString(dofile))
             .has_value();
    const Folders folders{game, second ? QStringLiteral("/opt/compile/tools/longer/name")
                                       : QStringLiteral("/usr/bin")};
    const bool saved_config = !SaveConfigFile(folder, folders).has_value();
    const bool saved_profile =
        WriteCompileProfile(folder, second ? CompileProfile::Final : CompileProfile::Quick);
    return saved_dofile && saved_config && saved_profile;
}

int Run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string version = argc == 4 ? argv[2] : "";
    if ((mode == "write" || mode == "loop") && (version == "a" || version == "b")) {
        const QString folder = QString::fromLocal8Bit(argv[3]);
        if (mode == "write") return SaveVersion(folder, version == "b") ? 0 : 1;
        for (bool second = version == "b";; second = !second) {
            if (!SaveVersion(folder, second)) return 1;
        }
    }
    if (mode == "offered" && argc == 3) {
        DiskFiles files;
        const QString map =
            FindGeneratedMap(HostPlatform(), QString::fromLocal8Bit(argv[2]), files);
        if (!map.isEmpty()) std::printf("%s\n", map.toLocal8Bit().constData());
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace
}  // namespace qlix

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    return qlix::Run(argc, argv);
}
