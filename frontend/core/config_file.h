// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// config.txt in the program folder: the game folder, CR LF, the compile-tools folder.

#include <QByteArray>
#include <QString>
#include <optional>

#include "frontend/core/folders.h"

namespace qlix {

inline const QString kConfigFileName = QStringLiteral("config.txt");

// The folders a config.txt of these bytes names. A file of 8 bytes or less names none; the
// game folder is the first line, the tools folder the last line when there are two or more.
// Lines end in CR LF or LF alone, and a line end after the last line is no further line.
Folders ParseConfigBytes(const QByteArray& bytes);

// The file's bytes: the game folder, CR LF, the tools folder, no line end after it. In the
// file-name encoding; where a folder holds a letter that encoding cannot hold, UTF-8 after the
// byte-order mark, which ParseConfigBytes reads back.
QByteArray ConfigBytes(const Folders& folders);

// Whether config.txt's bytes read as the front end's own: at most two lines, no NUL byte.
bool ConfigBytesReadable(const QByteArray& bytes);

// Reads config.txt from the program folder, creating it empty when it is missing; a file that
// cannot be read names no folders.
Folders ReadConfigFile(const QString& files_dir);

// config.txt as the window reads it at its start.
struct LoadedConfig {
    Folders folders;
    // Set when the file could not be read as the front end's own: what the user is told. The
    // file was then kept as config.txt.bak, or, where that failed, must not be written over.
    std::optional<QString> problem;
    bool may_write_over = true;
};
LoadedConfig LoadConfigFile(const QString& files_dir);

// The folders config.txt gets at the close. A folder the player chose in Settings is written
// as chosen; one that EnsureFolders emptied because it does not exist now (an unmounted drive)
// keeps what config.txt held.
struct FolderChoices {
    bool game_chosen = false;
    bool tools_chosen = false;
};
Folders FoldersToKeep(const Folders& read, const Folders& now, FolderChoices chosen);

// Writes config.txt whole; false when it could not be written.
bool WriteConfigFile(const QString& files_dir, const Folders& folders);
// The same with why it could not be written: "Could not save config.txt: ...".
std::optional<QString> SaveConfigFile(const QString& files_dir, const Folders& folders);

}  // namespace qlix
