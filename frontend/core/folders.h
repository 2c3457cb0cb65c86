#pragma once
// The game and compile-tools folders: how a folder is recognised, where the front end looks
// for them, and MakeSure, which checks them before every action.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/core/tool_sets.h"
#include "settings/frontend_dofile.h"

namespace qlix {

inline const QString kBothFoldersMissing =
    QStringLiteral("Please specify locations of Half-Life executable and Zoner's HL Tools.");
inline const QString kToolsFolderMissing =
    QStringLiteral("Please specify location of Zoner's HL Tools.");
inline const QString kGameFolderMissing =
    QStringLiteral("Please specify location of Half-Life executable.");

// hl.exe on Windows; elsewhere the game's own executable hl_linux (its launcher hl.sh only
// starts that one).
QString GameExecutableName(FolderStyle style);
// The classic compile tool: hlcsg.exe on Windows, hlcsg elsewhere.
QString ToolsExecutableName(FolderStyle style);

// folder, the style's separator, name.
QString JoinFolder(const QString& folder, const QString& name, FolderStyle style);

// Whether the file exists, asking the drive and the folder first so that an absent or
// not-ready drive is never asked for the file. False for paths of two characters or less,
// for a path whose first character names no drive (Drives) or that does not start at the
// root (Posix), and when the folder before the last separator does not exist.
bool SuperFileExists(const QString& path, FolderStyle style);

bool FolderHoldsGame(const QString& folder, FolderStyle style);
// Whether the folder holds one of the compile-tool sets of kToolSets.
bool FolderHoldsTools(const QString& folder, FolderStyle style);
// The first set of kToolSets the folder holds; nothing when it holds none.
std::optional<ToolSet> ToolSetInFolder(const QString& folder, FolderStyle style);

// The library folders a Steam libraryfolders.vdf of these bytes lists, in file order: the
// "path" of each numbered entry, or (older files) the value of each numbered key. Nothing when
// the text is damaged (an open quote or brace, a brace too many, a key without a value).
std::optional<QStringList> SteamLibraryFolders(const QByteArray& vdf);

struct SearchPlaces {
    QString program_dir;  // the folder holding the program
    QString home_dir;     // the user's home (Posix only)
    FolderStyle style = HostFolderStyle();
    // Where the compile tools are installed system-wide (Posix only).
    QStringList posix_tool_dirs{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};
};

// The candidates for the game folder, in the order they are tried. Drives: eight folders on
// the program's drive, the program folder, then Steam's Half-Life folder on the program's
// drive and on C:. Posix: the Half-Life folder of the Steam installs in the user's home
// (native and Flatpak Steam), then of every library their libraryfolders.vdf lists (a damaged
// file is passed over), then the program folder.
QStringList GameSearchList(const SearchPlaces& places);
// The candidates for the compile-tools folder. Drives: five folders on the program's drive,
// then the program folder. Posix: ~/.local/bin, posix_tool_dirs, then the program folder.
QStringList ToolsSearchList(const SearchPlaces& places);

// Why the folder cannot be used, when it cannot: a double quote or a line break in its name
// would end the level's wad line and the compile script's quoted names early. `what` names
// the folder for the user ("game folder"). Nothing for a usable name.
std::optional<QString> UnusableFolderName(const QString& folder, const QString& what);

// What MakeSure needs from the window: an OK message box and the modal settings dialog,
// which stores its two boxes into the folders when it closes.
class MakeSureUi {
public:
    virtual ~MakeSureUi() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void OpenSettingsDialog() = 0;
};

struct Folders {
    QString gameDIR;
    QString zhltDIR;
};

// True when both folders hold their programs, after searching the lists for a folder that
// does not: the first candidate that holds the program replaces it. Otherwise tells the user
// which folders are missing, empties them, opens the settings dialog and returns false.
bool MakeSure(Folders& folders, const SearchPlaces& places, MakeSureUi& ui);

}  // namespace qlix
