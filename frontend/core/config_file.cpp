// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/config_file.h"

#include <QFile>
#include <QStringList>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

constexpr qsizetype kMostIgnoredSize = 8;
const QByteArray kUtf8Mark = QByteArrayLiteral("\xef\xbb\xbf");

}  // namespace

Folders ParseConfigBytes(const QByteArray& bytes) {
    Folders folders;
    if (bytes.size() <= kMostIgnoredSize) return folders;
    // Folder names: whatever bytes they hold come back unchanged when the file is written.
    // A file from another editor may end its lines with LF alone, or end with a line end.
    QStringList lines =
        (bytes.startsWith(kUtf8Mark) ? QString::fromUtf8(bytes.mid(kUtf8Mark.size()))
                                     : FromFileNameBytes(bytes))
            .split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    folders.game_dir = lines.front();
    if (lines.size() > 1) folders.tools_dir = lines.back();
    return folders;
}

QByteArray ConfigBytes(const Folders& folders) {
    const QString text = folders.game_dir + QStringLiteral("\r\n") + folders.tools_dir;
    const QByteArray bytes = ToFileNameBytes(text);
    if (FromFileNameBytes(bytes) == text) return bytes;
    // A letter the code page has no form for (Ł in C:\Gry\Łuk on a Western system) would
    // come back as another letter and name another folder: such a file is UTF-8, marked so.
    return kUtf8Mark + text.toUtf8();
}

Folders ReadConfigFile(const QString& files_dir) {
    const QString path = JoinPath(HostPlatform(), files_dir, kConfigFileName);
    EnsureFileExists(path);
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes ? ParseConfigBytes(*bytes) : Folders{};
}

bool ConfigBytesReadable(const QByteArray& bytes) {
    if (bytes.contains('\0')) return false;
    QByteArray text = bytes;
    // One closing line end is forgiven: two lines that both end in LF count one here and pass,
    // while a third line makes it two.
    if (text.endsWith('\n')) text.chop(1);
    return text.count('\n') <= 1;
}

LoadedConfig LoadConfigFile(const QString& files_dir) {
    const QString path = JoinPath(HostPlatform(), files_dir, kConfigFileName);
    LoadedConfig loaded;
    const OwnFile own = ReadOwnFile(path, kConfigFileName);
    if (own.missing) {
        EnsureFileExists(path);
        return loaded;
    }
    if (own.problem) {
        loaded.problem = own.problem;
        loaded.may_write_over = own.may_write_over;
        return loaded;
    }
    if (ConfigBytesReadable(own.bytes)) {
        loaded.folders = ParseConfigBytes(own.bytes);
        return loaded;
    }
    loaded.folders = ParseConfigBytes(own.bytes);
    const std::optional<QString> backup_failure = KeepBackup(path);
    loaded.may_write_over = !backup_failure.has_value();
    loaded.problem = kConfigFileName + QStringLiteral(" could not be read as Quellix writes it. ") +
                     KeptBackupText(kConfigFileName, backup_failure);
    return loaded;
}

Folders FoldersToKeep(const Folders& read, const Folders& now, FolderChoices chosen) {
    Folders kept = now;
    // If "/mnt/hl" was read and the folder is empty now, "/mnt/hl" is kept. If the player emptied
    // it in Settings, the empty name is written.
    if (!chosen.game_chosen && now.game_dir.isEmpty()) kept.game_dir = read.game_dir;
    if (!chosen.tools_chosen && now.tools_dir.isEmpty()) kept.tools_dir = read.tools_dir;
    return kept;
}

std::optional<QString> SaveConfigFile(const QString& files_dir, const Folders& folders) {
    const std::optional<QString> reason =
        SaveWholeFile(JoinPath(HostPlatform(), files_dir, kConfigFileName), ConfigBytes(folders));
    if (!reason) return std::nullopt;
    return SaveFailureText(kConfigFileName, *reason);
}

bool WriteConfigFile(const QString& files_dir, const Folders& folders) {
    return WriteWholeFile(JoinPath(HostPlatform(), files_dir, kConfigFileName),
                          ConfigBytes(folders));
}

}  // namespace qlix
