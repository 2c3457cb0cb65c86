#include "frontend/core/folders.h"

#include <QDir>
#include <QFileInfo>

namespace qlix {
namespace {

// The first candidate that holds the program; empty when none does. Every candidate is
// tested, as the lists are short and the tests touch nothing.
QString FirstFolderHolding(const QStringList& candidates, const QString& program,
                           FolderStyle style) {
    QString found;
    for (const QString& candidate : candidates) {
        if (SuperFileExists(JoinFolder(candidate, program, style), style) && found.isEmpty()) {
            found = candidate;
        }
    }
    return found;
}

// Makes the folder valid from the search list when it is not; true when it is valid.
bool CheckFolder(QString& folder, const QStringList& candidates, const QString& program,
                 FolderStyle style) {
    if (SuperFileExists(JoinFolder(folder, program, style), style)) return true;
    const QString found = FirstFolderHolding(candidates, program, style);
    if (found.isEmpty()) return false;
    folder = found;
    return true;
}

}  // namespace

QString GameExecutableName(FolderStyle style) {
    return style == FolderStyle::Drives ? QStringLiteral("hl.exe") : QStringLiteral("hl_linux");
}

QString ToolsExecutableName(FolderStyle style) {
    return style == FolderStyle::Drives ? QStringLiteral("hlcsg.exe") : QStringLiteral("hlcsg");
}

QString JoinFolder(const QString& folder, const QString& name, FolderStyle style) {
    return folder + (style == FolderStyle::Drives ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

bool SuperFileExists(const QString& path, FolderStyle style) {
    if (path.size() <= 2) return false;
    qsizetype separator = -1;
    if (style == FolderStyle::Drives) {
        if (!path[0].isLetter() || !QDir(path.left(1) + QStringLiteral(":/")).exists()) {
            return false;
        }
        separator = path.lastIndexOf(QLatin1Char('\\'));
    } else {
        if (path[0] != QLatin1Char('/')) return false;
        separator = path.lastIndexOf(QLatin1Char('/'));
    }
    if (separator < 0) return false;
    // A file in the root has the root as its folder.
    QString folder = path.left(separator);
    if (style == FolderStyle::Posix && folder.isEmpty()) folder = QStringLiteral("/");
    if (style == FolderStyle::Drives && folder.size() == 2) folder += QLatin1Char('\\');
    if (!QFileInfo(folder).isDir()) return false;
    return QFileInfo(path).isFile();
}

bool FolderHoldsGame(const QString& folder, FolderStyle style) {
    return SuperFileExists(JoinFolder(folder, GameExecutableName(style), style), style);
}

bool FolderHoldsTools(const QString& folder, FolderStyle style) {
    return SuperFileExists(JoinFolder(folder, ToolsExecutableName(style), style), style);
}

QStringList GameSearchList(const SearchPlaces& places) {
    if (places.style == FolderStyle::Posix) {
        const QString library = QStringLiteral("/steamapps/common/Half-Life");
        return {
            places.home_dir + QStringLiteral("/.steam/steam") + library,
            places.home_dir + QStringLiteral("/.local/share/Steam") + library,
            places.home_dir +
                QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam") + library,
            places.program_dir,
        };
    }
    const QString drive = places.program_dir.left(1);
    return {
        drive + QStringLiteral(":\\sierra\\half-life"),
        drive + QStringLiteral(":\\sierra\\halflife"),
        drive + QStringLiteral(":\\half-life"),
        drive + QStringLiteral(":\\halflife"),
        drive + QStringLiteral(":\\games\\half-life"),
        drive + QStringLiteral(":\\games\\halflife"),
        drive + QStringLiteral(":\\games\\sierra\\half-life"),
        drive + QStringLiteral(":\\games\\sierra\\halflife"),
        places.program_dir,
    };
}

QStringList ToolsSearchList(const SearchPlaces& places) {
    if (places.style == FolderStyle::Posix) {
        return places.posix_tool_dirs + QStringList{places.program_dir};
    }
    const QString drive = places.program_dir.left(1);
    return {
        drive + QStringLiteral(":\\program files\\worldcraft"),
        drive + QStringLiteral(":\\program files\\worldcraft3"),
        drive + QStringLiteral(":\\worldcraft"),
        drive + QStringLiteral(":\\zhlt"),
        drive + QStringLiteral(":\\program files\\zhlt"),
        places.program_dir,
    };
}

bool MakeSure(Folders& folders, const SearchPlaces& places, MakeSureUi& ui) {
    const bool game_valid = CheckFolder(folders.gameDIR, GameSearchList(places),
                                        GameExecutableName(places.style), places.style);
    const bool tools_valid = CheckFolder(folders.zhltDIR, ToolsSearchList(places),
                                         ToolsExecutableName(places.style), places.style);
    if (!tools_valid) {
        if (!game_valid) {
            ui.ShowMessage(kBothFoldersMissing);
            folders.zhltDIR.clear();
            folders.gameDIR.clear();
        } else {
            ui.ShowMessage(kToolsFolderMissing);
            folders.zhltDIR.clear();
        }
        ui.OpenSettingsDialog();
        return false;
    }
    if (!game_valid) {
        ui.ShowMessage(kGameFolderMissing);
        folders.gameDIR.clear();
        ui.OpenSettingsDialog();
        return false;
    }
    return true;
}

}  // namespace qlix
