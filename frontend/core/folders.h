// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game and compile-tools folders: how a folder is recognised, where the front end looks
// for them, and EnsureFolders, which checks them before every action.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/core/paths.h"
#include "frontend/core/tool_sets.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// The tools are named for every set Quellix takes, Zoner's and SDHLT alike.
inline const QString kBothFoldersMissing = QStringLiteral(
    "Please specify locations of Half-Life executable and the map compile tools (Zoner's HL "
    "Tools or SDHLT).");
inline const QString kToolsFolderMissing =
    QStringLiteral("Please specify location of the map compile tools (Zoner's HL Tools or SDHLT).");
inline const QString kGameFolderMissing =
    QStringLiteral("Please specify location of Half-Life executable.");

// hl.exe on Windows; elsewhere the game's own executable hl_linux (its launcher hl.sh only
// starts that one).
QString GameExecutableName(Platform platform);
// The classic compile tool: hlcsg.exe on Windows, hlcsg elsewhere.
QString ToolsExecutableName(Platform platform);

// Whether the file exists, asking the drive and the folder first so that an absent or
// not-ready drive is never asked for the file. False for paths of two characters or less,
// for a path whose first character names no drive (Windows) or that does not start at the
// root (Posix), and when the folder before the last separator does not exist.
bool SuperFileExists(const QString& path, Platform platform);

bool FolderHoldsGame(const QString& folder, Platform platform);
// Whether the folder holds one of the compile-tool sets of kToolSets.
bool FolderHoldsTools(const QString& folder, Platform platform);
// The first set of kToolSets the folder holds; nothing when it holds none.
std::optional<ToolSet> ToolSetInFolder(const QString& folder, Platform platform);

// The library folders a Steam libraryfolders.vdf of these bytes lists, in file order: the
// "path" of each numbered entry, or (older files) the value of each numbered key. Nothing when
// the text is damaged (an open quote or brace, a brace too many, a key without a value).
std::optional<QStringList> SteamLibraryFolders(const QByteArray& vdf);

struct SearchPlaces {
    QString program_dir;  // the folder holding the program
    QString home_dir;     // the user's home (Posix only)
    Platform platform = HostPlatform();
    // Where the compile tools are installed system-wide (Posix only).
    QStringList posix_tool_dirs{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
};

// The candidates for the game folder, in the order they are tried. Windows: eight folders on
// the program's drive, the program folder, then Steam's Half-Life folder on the program's
// drive and on C:. Posix: the Half-Life folder of the Steam installs in the user's home
// (native and Flatpak Steam), then of every library their libraryfolders.vdf lists (a damaged
// file is passed over), then the program folder.
QStringList GameSearchList(const SearchPlaces& places);
// The candidates for the compile-tools folder. Windows: five folders on the program's drive,
// then the program folder. Posix: ~/.local/bin, posix_tool_dirs, then the program folder.
QStringList ToolsSearchList(const SearchPlaces& places);

// The longest folder name the game and the tools can reach files in on Windows: MAX_PATH (260)
// less room for "\valve\maps\", a map name of 31 characters and ".bsp".
inline constexpr qsizetype kMostWindowsFolderLength = 200;

// Why the folder cannot be used, when it cannot: a double quote or a line break in its name
// would end the level's wad line and the compile script's quoted names early; on Windows a
// name longer than kMostWindowsFolderLength leaves no room for the files in it. `what` names
// the folder for the user ("game folder"). Nothing for a usable name.
std::optional<QString> UnusableFolderName(const QString& folder, const QString& what,
                                          Platform platform = HostPlatform());

// Why a folder chosen in Settings cannot be the game folder (`tools` false) or the compile
// tools folder: it does not exist, or it holds no game or no tool set. Nothing for an empty
// box, which EnsureFolders searches for, and for a folder that holds its program.
std::optional<QString> MissingProgramProblem(const QString& folder, bool tools, Platform platform);

// What EnsureFolders needs from the window: an OK message box and the modal settings dialog,
// which stores its two boxes into the folders when it closes.
class EnsureFoldersUi {
public:
    virtual ~EnsureFoldersUi() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void OpenSettingsDialog() = 0;
};

// The game folder (holding the game's program) and the compile-tools folder.
struct Folders {
    QString game_dir;
    QString tools_dir;
    bool operator==(const Folders&) const = default;
};

// True when both folders hold their programs, after searching the lists for a folder that
// does not: the first candidate that holds the program replaces it. Otherwise tells the user
// which folders are missing, empties them, opens the settings dialog and returns false.
bool EnsureFolders(Folders& folders, const SearchPlaces& places, EnsureFoldersUi& ui);

}  // namespace qlix
