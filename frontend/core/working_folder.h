// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the front end keeps its files (dofile.txt, config.txt, map_prev.txt, the level, the
// scripts and the compile folder): the program folder, as it always has, unless Quellix is
// installed into the system, whose program folder is not the user's to write.

#include <QString>

namespace qlix {

struct WorkingFolder {
    QString files_dir;    // every file of the front end and the generator's output
    QString install_dir;  // where qlix_gen is installed
    QString shipped_dir;  // where the shipped dofile.txt and help.txt lie
};

// The shipped files of a system install, relative to its program folder (bin).
inline const QString kSystemDataFromPrograms = QStringLiteral("../share/quellix");

// The uninstaller the Windows installer puts beside the programs: a folder holding it was
// installed for every user (Program Files), whatever its permissions say under wine.
inline const QString kInstallerUninstaller = QStringLiteral("Uninstall.exe");

// Whether a file can be made in the folder now, tried for real: permission bits say nothing
// of a read-only mount, and nothing stops root.
bool FolderIsWritable(const QString& dir);

// The program folder when it is a portable folder (no system install's shared data beside
// it, no installer's uninstaller in it) that the user can write to. Otherwise data_dir (the user's
// data folder for the program), created when missing and given the shipped dofile.txt when it has
// none yet; the program folder again when there is no data folder. Folders have slashes.
WorkingFolder ChooseWorkingFolder(const QString& program_dir, const QString& data_dir);

}  // namespace qlix
