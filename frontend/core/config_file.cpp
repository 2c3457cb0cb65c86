#include "frontend/core/config_file.h"

#include <QStringList>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

constexpr qsizetype kMostIgnoredSize = 8;

}  // namespace

Folders ParseConfigBytes(const QByteArray& bytes) {
    Folders folders;
    if (bytes.size() <= kMostIgnoredSize) return folders;
    // Folder names: whatever bytes they hold come back unchanged when the file is written.
    // A file from another editor may end its lines with LF alone, or end with a line end.
    QStringList lines = FromFileNameBytes(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    folders.game_dir = lines.front();
    if (lines.size() > 1) folders.tools_dir = lines.back();
    return folders;
}

QByteArray ConfigBytes(const Folders& folders) {
    return ToFileNameBytes(folders.game_dir + QStringLiteral("\r\n") + folders.tools_dir);
}

Folders ReadConfigFile(const QString& program_dir) {
    const QString path = JoinPath(HostPlatform(), program_dir, kConfigFileName);
    EnsureFileExists(path);
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes ? ParseConfigBytes(*bytes) : Folders{};
}

bool WriteConfigFile(const QString& program_dir, const Folders& folders) {
    return WriteWholeFile(JoinPath(HostPlatform(), program_dir, kConfigFileName),
                          ConfigBytes(folders));
}

}  // namespace qlix
