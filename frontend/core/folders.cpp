// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "frontend/core/text_files.h"

namespace qlix {
namespace {

using FolderTest = bool (*)(const QString& folder, Platform platform);

// The first candidate that passes the test; empty when none does. Every candidate is
// tested, as the lists are short and the tests touch nothing.
QString FirstFolderHolding(const QStringList& candidates, FolderTest holds, Platform platform) {
    // The || of tests is not cut short: holds() runs before found is looked at, and a later hit
    // never replaces an earlier one. With candidates A, B and C where B and C pass, found is empty
    // at A, becomes B, and stays B at C. So the order of a search list decides which install wins.
    QString found;
    for (const QString& candidate : candidates) {
        if (holds(candidate, platform) && found.isEmpty()) found = candidate;
    }
    return found;
}

// Makes the folder valid from the search list when it is not; true when it is valid. The list
// is only made when it is searched.
bool CheckFolder(QString& folder, QStringList (*candidates)(const SearchPlaces&),
                 const SearchPlaces& places, FolderTest holds) {
    // The folder the user already has is tested first, so a valid choice is never swapped for an
    // earlier entry of the list. The folder is written only when a candidate passed; after a
    // failure it still holds its old text, and EnsureFolders is what empties it.
    const Platform platform = places.platform;
    if (holds(folder, platform)) return true;
    const QString found = FirstFolderHolding(candidates(places), holds, platform);
    if (found.isEmpty()) return false;
    folder = found;
    return true;
}

// Steam's library file is small; this bounds what a stray file can make us read.
constexpr qint64 kMostLibraryFileBytes = 1024 * 1024;

// Begins with a slash because it is appended directly to a Steam root or a cleaned library path,
// neither of which normally ends with one.
const QString kSteamGame = QStringLiteral("/steamapps/common/Half-Life");

// The Steam installs looked in, in the order they are tried.
QStringList SteamRoots(const QString& home) {
    return {
        home + QStringLiteral("/.steam/steam"),
        home + QStringLiteral("/.local/share/Steam"),
        home + QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
    };
}

// A library file as last read: EnsureFolders runs before every action, and the file changes only
// when Steam adds or removes a library.
struct ReadLibraries {
    QDateTime modified;
    qint64 size = -1;
    QStringList libraries;
};

// Lists the libraries one Steam install knows of. The cache lives as long as the program and is
// keyed by the file's path, so each install has its own entry.
QStringList LibrariesOf(const QString& steam_root) {
    static std::map<QString, ReadLibraries> read_before;
    const QString path = steam_root + QStringLiteral("/steamapps/libraryfolders.vdf");
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Forgetting the entry means that a file which comes back later is read afresh.
        read_before.erase(path);
        return {};
    }
    const auto found = read_before.find(path);
    // Both the time and the size must match, so a change that leaves one of them alike is still
    // noticed through the other.
    if (found != read_before.end() && found->second.modified == info.lastModified() &&
        found->second.size == info.size()) {
        return found->second.libraries;
    }
    QFile file(path);
    // A failed open stores nothing, so the next call tries again.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Damaged text becomes an empty list and is remembered as such; it is not parsed again until
    // the file's time or size changes.
    ReadLibraries read{
        info.lastModified(), info.size(),
        SteamLibraryFolders(file.read(kMostLibraryFileBytes)).value_or(QStringList())};
    read_before[path] = read;
    return read.libraries;
}

// The kind keeps a quoted "{" apart from a real brace: the first is Text, the second Open. Braces
// carry no text.
struct VdfToken {
    enum Kind { Text, Open, Close } kind = Text;
    QByteArray text;
};

// The tokens of a vdf text: quoted or bare words, braces; // comments and blanks skipped.
// Nothing when a quote is left open.
std::optional<std::vector<VdfToken>> VdfTokens(const QByteArray& vdf) {
    std::vector<VdfToken> tokens;
    qsizetype i = 0;
    const qsizetype size = vdf.size();
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < size) {
        const char c = vdf[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == '/' && i + 1 < size && vdf[i + 1] == '/') {
            while (i < size && vdf[i] != '\n') ++i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? VdfToken::Open : VdfToken::Close, {}});
            ++i;
        } else if (c == '"') {
            QByteArray text;
            ++i;
            while (i < size && vdf[i] != '"') {
                // Steam writes \\ for a backslash and \" for a quote.
                if (vdf[i] == '\\' && i + 1 < size) ++i;
                // The character after a backslash is taken as it is, whatever it is: the file's
                // C:\\Games becomes C:\Games, and an escaped quote does not end the word.
                text += vdf[i];
                ++i;
            }
            // The text ended before the closing quote. This has to be tested before the step past
            // the quote below.
            if (i >= size) return std::nullopt;
            ++i;
            tokens.push_back({VdfToken::Text, text});
        } else {
            // A bare word takes at least one character, since blanks, braces and quotes were
            // handled above, so the outer loop always moves on. A // inside the word stays part of
            // it; comments are recognised only where a token begins.
            QByteArray text;
            while (i < size && !is_blank(vdf[i]) && vdf[i] != '{' && vdf[i] != '}' &&
                   vdf[i] != '"') {
                text += vdf[i];
                ++i;
            }
            tokens.push_back({VdfToken::Text, text});
        }
    }
    return tokens;
}

// Plain ASCII digits only, no sign or blanks; empty text is no number.
bool IsNumber(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

#ifdef _WIN32
bool IsFolder(const QString& path) { return QFileInfo(path).isDir(); }
bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }
#else
// Asked by the name's own bytes: a folder named in bytes that are not UTF-8 is still found.
bool StatHas(const QString& path, mode_t type) {
    // stat follows symbolic links, so a link to a folder counts as a folder. S_IFMT masks out the
    // permission bits before the type is compared, and info is read only when stat succeeded.
    struct stat info {};
    return ::stat(ToFileNameBytes(path).constData(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}
bool IsFolder(const QString& path) { return StatHas(path, S_IFDIR); }
bool IsFile(const QString& path) { return StatHas(path, S_IFREG); }
#endif

}  // namespace

// Walks the tokens as key and value pairs. For "libraryfolders" { "0" { "path" "/mnt/games" } }
// the two opening braces bring the depth to 2, the path pair adds /mnt/games, and the two closing
// braces bring it back to 0.
std::optional<QStringList> SteamLibraryFolders(const QByteArray& vdf) {
    const std::optional<std::vector<VdfToken>> tokens = VdfTokens(vdf);
    if (!tokens) return std::nullopt;
    QStringList folders;
    // Depth 1 is inside "libraryfolders", depth 2 inside one numbered library.
    int depth = 0;
    for (std::size_t i = 0; i < tokens->size(); ++i) {
        const VdfToken& token = (*tokens)[i];
        if (token.kind == VdfToken::Close) {
            if (depth == 0) return std::nullopt;
            --depth;
            continue;
        }
        if (token.kind == VdfToken::Open) return std::nullopt;  // a block without a key
        // A key needs a value or a block after it. Past this test the next token is Text or Open,
        // so reading it is in range.
        if (i + 1 >= tokens->size() || (*tokens)[i + 1].kind == VdfToken::Close) {
            return std::nullopt;
        }
        const VdfToken& value = (*tokens)[i + 1];
        // Steps over the value or opening brace, so that the loop's own step lands on the next key
        // and a value is never taken for one.
        ++i;
        if (value.kind == VdfToken::Open) {
            ++depth;
            continue;
        }
        // The depth matters as much as the key: numeric keys in blocks nested inside a library are
        // at depth 3 or more, so they are not mistaken for the older style's numbered folders.
        const bool new_style = depth == 2 && token.text.compare("path", Qt::CaseInsensitive) == 0;
        const bool old_style = depth == 1 && IsNumber(token.text);
        if ((new_style || old_style) && !value.text.isEmpty()) {
            folders << QString::fromUtf8(value.text);
        }
    }
    // A block left open refuses the whole text, including folders already gathered.
    if (depth != 0) return std::nullopt;
    return folders;
}

QString GameExecutableName(Platform platform) {
    return platform == Platform::Windows ? QStringLiteral("hl.exe") : QStringLiteral("hl_linux");
}

QString ToolsExecutableName(Platform platform) {
    return platform == Platform::Windows ? QStringLiteral("hlcsg.exe") : QStringLiteral("hlcsg");
}

bool SuperFileExists(const QString& path, Platform platform) {
    // Also makes the reads of path[0] below valid.
    if (path.size() <= 2) return false;
    qsizetype separator = -1;
    if (platform == Platform::Windows) {
        // The letter test comes first, so no drive is asked for when the path starts with
        // something else, such as the backslashes of a network share.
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
    // For /hl_linux the separator is at 0 and the text before it is empty, which means the root.
    if (platform == Platform::Posix && folder.isEmpty()) folder = QStringLiteral("/");
    // For C:\hl.exe the text before the separator is C:, which Windows takes as the current folder
    // of that drive; the added backslash makes it the root.
    if (platform == Platform::Windows && folder.size() == 2) folder += QLatin1Char('\\');
    if (!IsFolder(folder)) return false;
    return IsFile(path);
}

bool FolderHoldsGame(const QString& folder, Platform platform) {
    return SuperFileExists(JoinPath(platform, folder, GameExecutableName(platform)), platform);
}

// FindToolSet does the choosing; the lambda only answers whether a file of a given name is in this
// folder.
std::optional<ToolSet> ToolSetInFolder(const QString& folder, Platform platform) {
    return FindToolSet(platform, [&](const QString& file) {
        return SuperFileExists(JoinPath(platform, folder, file), platform);
    });
}

bool FolderHoldsTools(const QString& folder, Platform platform) {
    return ToolSetInFolder(folder, platform).has_value();
}

// Builds the list without testing whether a game is there; CheckFolder does that. Only the Posix
// branch reads files, through LibrariesOf.
QStringList GameSearchList(const SearchPlaces& places) {
    if (places.platform == Platform::Posix) {
        QStringList candidates;
        // Listed once each, checked in one pass: a library file may list thousands.
        QSet<QString> listed;
        const auto add = [&](const QString& game) {
            if (!listed.contains(game)) {
                listed.insert(game);
                candidates << game;
            }
        };
        const QStringList roots = SteamRoots(places.home_dir);
        for (const QString& root : roots) add(root + kSteamGame);
        // A second pass over the roots, so that the installs' own folders all come before any
        // extra library.
        for (const QString& root : roots) {
            for (const QString& library : LibrariesOf(root)) {
                // A library of relative name would be found from wherever we happen to be.
                if (!library.startsWith(u'/')) continue;
                // One Settings refuses (a double quote) is refused here too.
                if (UnusableFolderName(library, QString(), Platform::Posix)) continue;
                // Cleaning first lets /mnt/games/ and /mnt/games count as one library, which add
                // then lists once.
                add(QDir::cleanPath(library) + kSteamGame);
            }
        }
        candidates << places.program_dir;
        return candidates;
    }
    // The first character of the program folder stands for its drive. If it is no letter, the
    // candidates built from it fail the letter test in SuperFileExists.
    const QString drive = places.program_dir.left(1);
    QStringList candidates{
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
    // Steam's library on the program's drive, then on C:.
    QStringList drives{drive};
    // On C: the second drive is left out, or its three folders would be tried twice. A program on
    // D: gives 9 + 6 = 15 candidates, one on C: 9 + 3 = 12.
    if (drive.compare(QStringLiteral("C"), Qt::CaseInsensitive) != 0) drives << QStringLiteral("C");
    for (const QString& steam_drive : drives) {
        for (const char* steam : {"Program Files (x86)\\Steam", "Program Files\\Steam", "Steam"}) {
            candidates << steam_drive + QStringLiteral(":\\") + QString::fromLatin1(steam) +
                              QStringLiteral("\\steamapps\\common\\Half-Life");
        }
    }
    return candidates;
}

// With the default posix_tool_dirs the Posix order is ~/.local/bin, /usr/local/bin, /usr/bin, then
// the program folder.
QStringList ToolsSearchList(const SearchPlaces& places) {
    if (places.platform == Platform::Posix) {
        // The user's own programs first, as the login shell's PATH has them.
        return QStringList{places.home_dir + QStringLiteral("/.local/bin")} +
               places.posix_tool_dirs + QStringList{places.program_dir};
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

std::optional<QString> UnusableFolderName(const QString& folder, const QString& what,
                                          Platform platform) {
    // Forbidden characters are looked for on both platforms and are reported ahead of the length.
    // A name with both a quote and a line break is reported for the quote.
    const bool quote = folder.contains(u'"');
    const bool line_break = folder.contains(u'\n') || folder.contains(u'\r');
    if (!quote && !line_break) {
        // A Windows name of exactly 200 characters is still accepted; 201 is refused.
        if (platform != Platform::Windows || folder.size() <= kMostWindowsFolderLength) {
            return std::nullopt;
        }
        // Both arg calls apply to the literal alone, as they bind tighter than +, so a percent
        // sign in `what` is left untouched.
        return QStringLiteral("The ") + what +
               QStringLiteral(
                   " cannot be used: its name is %1 characters long, and the game "
                   "and the compile tools reach no file in a folder of more than %2. "
                   "Please choose a folder with a shorter name.")
                   .arg(folder.size())
                   .arg(kMostWindowsFolderLength);
    }
    return QStringLiteral("The ") + what + QStringLiteral(" cannot be used: its name holds ") +
           (quote ? QStringLiteral("a double quote (\")") : QStringLiteral("a line break")) +
           QStringLiteral(
               ", which would break the level's texture line and the compile "
               "script. Please choose or rename a folder without it.");
}

std::optional<QString> MissingProgramProblem(const QString& folder, bool tools, Platform platform) {
    if (folder.isEmpty()) return std::nullopt;
    const QString what =
        tools ? QStringLiteral("compile tools folder") : QStringLiteral("game folder");
    // For display only; the tests below use the folder as it was given.
    const QString shown = platform == Platform::Windows ? QDir::toNativeSeparators(folder) : folder;
    // Tested before the contents, so that a wrong path is not reported as a folder without its
    // program.
    if (!IsFolder(folder)) {
        return QStringLiteral("The ") + what + u' ' + shown + QStringLiteral(" does not exist.");
    }
    if (tools ? FolderHoldsTools(folder, platform) : FolderHoldsGame(folder, platform)) {
        return std::nullopt;
    }
    QString names;
    if (tools) {
        // Names one program of each known set, so the user sees which files would have made the
        // folder acceptable.
        for (const ToolSet& set : kToolSets) {
            if (!names.isEmpty()) names += QStringLiteral(", ");
            names += ToolFileName(set.csg, platform);
        }
    }
    return QStringLiteral("The ") + what + u' ' + shown + QStringLiteral(" holds no ") +
           (tools ? QStringLiteral("compile tools (") + names + u')'
                  : GameExecutableName(platform)) +
           u'.';
}

// Both folders are checked before anything is shown, so one message can cover both. A folder found
// by the search is kept even when the other is missing: with the game found and no tools, only
// tools_dir is emptied.
bool EnsureFolders(Folders& folders, const SearchPlaces& places, EnsureFoldersUi& ui) {
    const bool game_valid = CheckFolder(folders.game_dir, GameSearchList, places, FolderHoldsGame);
    const bool tools_valid =
        CheckFolder(folders.tools_dir, ToolsSearchList, places, FolderHoldsTools);
    if (!tools_valid) {
        if (!game_valid) {
            ui.ShowMessage(kBothFoldersMissing);
            // The folders are emptied before the dialog opens, because the dialog stores its boxes
            // into them when it closes; emptying them afterwards would wipe out what the user just
            // chose.
            folders.tools_dir.clear();
            folders.game_dir.clear();
        } else {
            ui.ShowMessage(kToolsFolderMissing);
            folders.tools_dir.clear();
        }
        ui.OpenSettingsDialog();
        // False even if the user has just filled in good folders: they have not been checked yet,
        // and the next call does that.
        return false;
    }
    if (!game_valid) {
        ui.ShowMessage(kGameFolderMissing);
        folders.game_dir.clear();
        ui.OpenSettingsDialog();
        return false;
    }
    return true;
}

}  // namespace qlix
