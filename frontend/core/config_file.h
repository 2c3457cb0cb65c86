#pragma once
// config.txt in the program folder: the game folder, CR LF, the compile-tools folder.

#include <QByteArray>
#include <QString>

#include "frontend/core/folders.h"

namespace qlix {

inline const QString kConfigFileName = QStringLiteral("config.txt");

// The folders a config.txt of these bytes names. A file of 8 bytes or less names none; the
// game folder is the first line, the tools folder the last line when there are two or more.
// Lines end in CR LF or LF alone, and a line end after the last line is no further line.
Folders ParseConfigBytes(const QByteArray& bytes);

// The file's bytes: the game folder, CR LF, the tools folder, no line end after it.
QByteArray ConfigBytes(const Folders& folders);

// Reads config.txt from the program folder, creating it empty when it is missing; a file that
// cannot be read names no folders.
Folders ReadConfigFile(const QString& program_dir);

// Writes config.txt whole; false when it could not be written.
bool WriteConfigFile(const QString& program_dir, const Folders& folders);

}  // namespace qlix
