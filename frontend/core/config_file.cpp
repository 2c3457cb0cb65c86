#include "frontend/core/config_file.h"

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
    const QString text = FromFileNameBytes(bytes);
    const QString line_end = QStringLiteral("\r\n");
    const qsizetype first = text.indexOf(line_end);
    if (first > 0) folders.game_dir = text.left(first);
    const qsizetype last = text.lastIndexOf(line_end);
    if (last >= 0) folders.tools_dir = text.mid(last + line_end.size());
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
