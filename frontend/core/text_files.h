// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes for the front end's own files (dofile.txt, config.txt), and the
// conversion between the window's texts and the bytes on disk: the platform's single-byte
// code page on Windows, the locale's encoding elsewhere.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

namespace qlix {

QByteArray ToFileBytes(const QString& text);
QString FromFileBytes(const QByteArray& bytes);
std::string ToFileString(const QString& text);
QString FromFileString(const std::string& bytes);

// Folder names in the file-name encoding, so that every name reads back to the bytes it came
// from. Where names are UTF-8, a byte that is not part of valid UTF-8 is held as the lone
// surrogate U+DC00 + byte, and written back as that byte. Elsewhere as ToFileBytes.
QByteArray ToFileNameBytes(const QString& name);
QString FromFileNameBytes(const QByteArray& bytes);

// Creates an empty file when none exists; false when that failed.
bool EnsureFileExists(const QString& path);
// The whole file; nothing when it cannot be read. A FIFO or a device of that name is not
// read (nothing), so nothing waits for a writer.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// The most that config.txt or dofile.txt can hold as the front end writes them: two folders,
// the settings and two boxes are a few kilobytes.
inline constexpr std::size_t kMostOwnFileBytes = 1024 * 1024;

// One of the front end's own files as read at the start.
struct OwnFile {
    QByteArray bytes;
    bool missing = false;  // there is none: the defaults hold, and nothing is said
    // What the user is told when the file could not be read as it is: larger than the front
    // end ever writes it (it is then moved aside as NAME.bak, unread), not a regular file, or
    // a disk that failed. Its bytes are then empty.
    std::optional<QString> problem;
    // False when the file was neither read nor moved aside: it must not be written over at
    // the close.
    bool may_write_over = true;
};
OwnFile ReadOwnFile(const QString& path, const QString& file_name,
                    std::size_t most_bytes = kMostOwnFileBytes);
// The path as the system's file functions take it, in the bytes of ToFileNameBytes.
std::filesystem::path NativePath(const QString& path);

// Creates or replaces the file with exactly these bytes. Nothing when it did; otherwise why
// not, in words ("No space left on device"), and the old file is kept whole: the bytes go to a
// temporary file beside it, which replaces it only once written, flushed and closed.
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes);
// The message when one of the front end's own files could not be saved: "Could not save
// dofile.txt: No space left on device".
QString SaveFailureText(const QString& file_name, const QString& reason);

// Copies the file to the same name with ".bak" added, replacing an older copy. Nothing when
// the copy is made; otherwise why not.
std::optional<QString> KeepBackup(const QString& path);

// What the user is told of a file that could not be read as the front end's own: it was kept
// as NAME.bak (or could not be, and why), so writing it anew loses nothing.
QString KeptBackupText(const QString& file_name, const std::optional<QString>& backup_failure);

// SaveWholeFile without the reason: false when the file could not be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace qlix
