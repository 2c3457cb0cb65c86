// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's kept levels: every compiled level in a folder of its own under levels/ in the
// front end's files folder, with its .bsp, its preview, and a record a person can read (its
// name, seed, level code, compile profile, date and size). The .bsp is kept as a zlib stream
// (a compiled level shrinks to about a third), the .map not at all: its level code makes it
// again. Nothing is replaced: each level kept is a new folder.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "frontend/core/compile_profile.h"
#include "frontend/core/level_code.h"
#include "settings/frontend_dofile.h"

namespace qlix {

inline const QString kLevelsFolderName = QStringLiteral("levels");
inline const QString kLevelRecordName = QStringLiteral("level.txt");
inline const QString kKeptBspName = QStringLiteral("level.bsp.zlib");
inline const QString kKeptPreviewName = QStringLiteral("map_prev.txt");
inline const QString kLevelPictureName = QStringLiteral("picture.png");
// The record's first line: what tells it from any other level.txt.
inline const QString kLevelRecordHeading = QStringLiteral("Quellix level");

struct KeptLevel {
    QString folder;  // its folder, the platform's separators
    QString id;      // the folder's name, unique in levels/
    QString name;    // the map's name: the game gets it as name.bsp
    QString seed;    // the seed's digits, or the seed text
    QString code;    // its level code
    CompileProfile profile = CompileProfile::Normal;
    QDateTime made;   // UTC
    qint64 size = 0;  // bytes of its .bsp

    bool operator==(const KeptLevel&) const = default;
};

// The folder of the kept levels in the front end's files folder.
QString LevelsDir(const QString& files_dir);

QString KeptBspPath(const KeptLevel& level);
QString KeptPreviewPath(const KeptLevel& level);
QString LevelPicturePath(const KeptLevel& level);

// The seed map_prev.txt names on its second line ("seed: N"); nothing for a preview without one.
std::optional<std::uint32_t> PreviewSeed(const QByteArray& preview_bytes);

// A name the game's maps folder can take as a file name: not empty, no path separators, drive
// colons or control characters, not "." or "..".
bool IsPlainLevelName(const QString& name);

// The record, key=value lines with CR LF, in UTF-8.
QByteArray LevelRecordBytes(const KeptLevel& level);
// The record's level, or why it is none ("no level record", "the record has no code"). The
// folder and id are the caller's.
std::variant<KeptLevel, QString> ParseLevelRecord(const QByteArray& bytes);

struct LevelToKeep {
    QString bsp_path;      // the compiled level
    QString preview_path;  // its map_prev.txt
    QString name;          // the map's name
    SettingsTexts settings;
    LevelSeed seed;
    CompileProfile profile = CompileProfile::Normal;
    QDateTime made;
};

// Keeps the level in a new folder of levels_dir, named after its date (with -2, -3… when
// that is taken). Everything is written into a hidden folder first and renamed into place
// whole, so a write that is cut off leaves no half-made level in the list. The kept level,
// or why it could not be kept.
std::variant<KeptLevel, QString> KeepLevel(const QString& levels_dir, const LevelToKeep& level);

struct LevelList {
    std::vector<KeptLevel> levels;  // newest first
    QStringList skipped;            // "FOLDER: why", one for each folder that is no kept level
};

// Every kept level in levels_dir, newest first. A folder whose record is missing, damaged or
// another program's is skipped with a word; the others are listed all the same.
LevelList ListKeptLevels(const QString& levels_dir);

enum class LevelOrder { NewestFirst, ByName, BySeed };

// Stable: levels equal in the order keep theirs.
void SortKeptLevels(std::vector<KeptLevel>& levels, LevelOrder order);

// Whether the typed text is in the level's name, seed, code, profile or date (letter case
// ignored; an empty text matches every level).
bool LevelMatches(const KeptLevel& level, const QString& typed);

// The record written anew with the new name; nothing when it was, otherwise why not (the old
// record is kept).
std::optional<QString> RenameKeptLevel(KeptLevel& level, const QString& new_name);

enum class LevelRemoval { ToTrash, ForGood };

// Each level's folder to the desktop's trash (removed where there is none) or removed; one
// "NAME: why" for each that could not be.
QStringList DeleteKeptLevels(const std::vector<KeptLevel>& levels, LevelRemoval removal);

// The kept .bsp's bytes; nothing when its file cannot be read or is damaged.
std::optional<QByteArray> KeptBspBytes(const KeptLevel& level);

// Where Play puts the kept .bsp: the game's maps folder, under the level's name.
QString LevelInGamePath(const KeptLevel& level, const QString& game_dir, Platform platform);

// The kept .bsp written whole into the game's maps folder under the level's name (the folder
// made when missing). Nothing when it was; otherwise why not, and the game's file is as it was.
std::optional<QString> PutLevelIntoGame(const KeptLevel& level, const QString& game_dir,
                                        Platform platform);

}  // namespace qlix
