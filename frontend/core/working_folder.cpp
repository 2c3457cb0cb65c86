// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/working_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

const QString kShippedSettings = QStringLiteral("dofile.txt");

}  // namespace

bool FolderIsWritable(const QString& dir) {
    if (!QFileInfo(dir).isDir()) return false;
    QTemporaryFile probe(
        JoinPath(HostPlatform(), dir, QStringLiteral(".quellix-write-test-XXXXXX")));
    return probe.open();
}

WorkingFolder ChooseWorkingFolder(const QString& program_dir, const QString& data_dir) {
    const QString system_data =
        QDir::cleanPath(JoinPath(HostPlatform(), program_dir, kSystemDataFromPrograms));
    const bool system_install =
        QFileInfo::exists(JoinPath(HostPlatform(), system_data, kShippedSettings));
    const bool installed =
        QFileInfo::exists(JoinPath(HostPlatform(), program_dir, kInstallerUninstaller));
    if (!system_install && !installed && FolderIsWritable(program_dir)) {
        return {program_dir, program_dir, program_dir};
    }
    const QString shipped = system_install ? system_data : program_dir;
    // Without a data folder (no home to put it in) the program folder it is: its files then
    // fail to be written each with its message, rather than landing in the root.
    if (data_dir.isEmpty()) return {program_dir, program_dir, shipped};
    // A folder that cannot be made, or a copy that fails, shows later as the files that
    // cannot be written, each with its message.
    QDir().mkpath(data_dir);
    const QString settings = JoinPath(HostPlatform(), data_dir, kShippedSettings);
    if (!QFileInfo::exists(settings)) {
        if (const auto bytes = ReadWholeFile(JoinPath(HostPlatform(), shipped, kShippedSettings))) {
            WriteWholeFile(settings, *bytes);
        }
    }
    return {data_dir, program_dir, shipped};
}

}  // namespace qlix
