// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/level_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// Stores generated levels on disk as one folder each and lists, sorts, searches, renames, deletes
// and copies them into the game. KeepLevel fills a dot-prefixed folder and renames it into place
// last, so ListKeptLevels can take every folder without a leading dot as finished. The text record
// carries the facts about a level: LevelRecordBytes writes it, ParseLevelRecord checks it, and the
// folder's name and path are added by the caller afterwards. The .bsp is held compressed, and
// PutLevelIntoGame unpacks it through KeptBspBytes before it touches the game's folders. There is
// no shared state beyond the files themselves.
const QString kKeepingPrefix = QStringLiteral(".keeping-");
// Goes from year down to second, so the order of the folder names is the order of the dates. It
// resolves no finer than a second, hence the numbered suffixes in FreeLevelId.
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString In(const QString& folder, const QString& name) {
    return JoinPath(HostPlatform(), folder, name);
}

// Written in UTC, so a record reads as the same moment after a change of time zone.
QString MadeText(const QDateTime& made) { return made.toUTC().toString(Qt::ISODate); }

// A folder's name for a new level: its date, then -2, -3… until one is free.
QString FreeLevelId(const QString& levels_dir, const QDateTime& made) {
    const QString stamp = made.toUTC().toString(kStampFormat);
    QString id = stamp;
    // The answer is only free at the moment of the check; nothing reserves it. KeepLevel therefore
    // checks again when it moves the folder.
    for (int number = 2; QFileInfo::exists(In(levels_dir, id)); ++number) {
        id = stamp + u'-' + QString::number(number);
    }
    return id;
}

// The bytes as a zlib stream (RFC 1950), without the length qCompress puts before it.
QByteArray ZlibStream(const QByteArray& bytes) { return qCompress(bytes, 9).mid(4); }

// Orders seeds for the list: as numbers 9 comes before 10, where a comparison of texts would put
// "10" first. An empty seed fails to parse and so counts as a text. "7" and "007" are equal here
// and keep the order they had.
bool SeedLess(const QString& a, const QString& b) {
    bool a_number = false;
    bool b_number = false;
    const qulonglong a_value = a.toULongLong(&a_number);
    const qulonglong b_value = b.toULongLong(&b_number);
    if (a_number != b_number) return a_number;  // numbers before texts
    if (a_number) return a_value < b_value;
    return a < b;
}

}  // namespace

QString LevelsDir(const QString& files_dir) { return In(files_dir, kLevelsFolderName); }

QString KeptBspPath(const KeptLevel& level) { return In(level.folder, kKeptBspName); }
QString KeptPreviewPath(const KeptLevel& level) { return In(level.folder, kKeptPreviewName); }
QString LevelPicturePath(const KeptLevel& level) { return In(level.folder, kLevelPictureName); }

// Reads the seed from the second line of the preview text, so "seed: 1234" gives 1234. Anything
// else there gives nullopt.
std::optional<std::uint32_t> PreviewSeed(const QByteArray& preview_bytes) {
    const QList<QByteArray> lines = preview_bytes.split('\n');
    if (lines.size() < 2) return std::nullopt;
    QByteArray line = lines[1];
    if (line.endsWith('\r')) line.chop(1);
    if (!line.startsWith("seed: ")) return std::nullopt;
    bool ok = false;
    const qulonglong seed = line.mid(6).toULongLong(&ok);
    // The number was parsed in 64 bits, so 4294967296 is seen as too large and refused here
    // instead of wrapping to 0 in the cast.
    if (!ok || seed > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

// The name becomes both a file name in the game's maps folder and one line of the record. A
// separator would lead the path elsewhere, and a line break would split the record, so neither may
// pass.
bool IsPlainLevelName(const QString& name) {
    if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
}

// The heading has to come first, since ParseLevelRecord refuses a record whose first line is
// anything else. The order of the other lines is free.
QByteArray LevelRecordBytes(const KeptLevel& level) {
    const QStringList lines = {
        kLevelRecordHeading,
        QStringLiteral("name=") + level.name,
        QStringLiteral("seed=") + level.seed,
        QStringLiteral("code=") + level.code,
        QStringLiteral("profile=") + CompileProfileName(level.profile),
        QStringLiteral("made=") + MadeText(level.made),
        QStringLiteral("size=") + QString::number(level.size),
    };
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Returns the level, or the reason for refusal as words that can follow the folder's name. The id
// and folder stay empty, because the record does not know where it lies.
std::variant<KeptLevel, QString> ParseLevelRecord(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
    }
    if (lines.isEmpty() || lines.front() != kLevelRecordHeading) {
        return QStringLiteral("its level.txt is no Quellix level record");
    }
    KeptLevel level;
    bool has_name = false;
    bool has_made = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Splits at the first equals sign only, so a level named "a=b" comes back whole. Lines
        // without one are passed over, among them the empty piece after the last line end.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        // Keys of later versions are left alone.
        if (key == QStringLiteral("name")) {
            level.name = value;
            has_name = true;
        } else if (key == QStringLiteral("seed")) {
            level.seed = value;
        } else if (key == QStringLiteral("code")) {
            level.code = value;
        } else if (key == QStringLiteral("profile")) {
            // An unknown profile name does not cost the player the level; it is read as Normal.
            level.profile = CompileProfileNamed(value).value_or(CompileProfile::Normal);
        } else if (key == QStringLiteral("made")) {
            level.made = QDateTime::fromString(value, Qt::ISODate);
            // Validity is noted before the conversion to UTC. A later "made" line replaces an
            // earlier one, its validity included.
            has_made = level.made.isValid();
            level.made = level.made.toUTC();
        } else if (key == QStringLiteral("size")) {
            // Text that is no number gives 0. That does no harm, as KeptBspBytes uses the size
            // only as a first guess.
            level.size = value.toLongLong();
        }
    }
    // Checked again on reading, because the record is plain text that can be changed outside the
    // program and the name ends up in a path.
    if (!has_name || !IsPlainLevelName(level.name)) {
        return QStringLiteral("the record names no level the game can take");
    }
    if (!has_made) return QStringLiteral("the record has no date");
    // Decoded mainly to prove that the code is sound; its settings are not kept in the level.
    const auto decoded = DecodeLevelCode(level.code.toStdString());
    if (const auto* refusal = std::get_if<LevelCodeRefusal>(&decoded)) {
        return QStringLiteral("its level code is damaged (") +
               QString::fromStdString(LevelCodeProblemText(*refusal)) + u')';
    }
    // The code holds the seed; the record's line is for a person.
    if (level.seed.isEmpty()) {
        level.seed =
            QString::fromStdString(LevelSeedText(std::get<LevelCodeContent>(decoded).seed));
    }
    return level;
}

// Builds the whole level in a hidden folder, then renames it. On any failure after the folder is
// begun, the half-made folder is removed and the reason returned.
std::variant<KeptLevel, QString> KeepLevel(const QString& levels_dir, const LevelToKeep& keep) {
    if (!IsPlainLevelName(keep.name)) {
        return QStringLiteral("the name ") + keep.name + QStringLiteral(" is no file name");
    }
    if (!QDir().mkpath(levels_dir)) {
        return QStringLiteral("could not make the folder ") + QDir::toNativeSeparators(levels_dir);
    }
    KeptLevel level;
    level.name = keep.name;
    level.seed = QString::fromStdString(LevelSeedText(keep.seed));
    level.code =
        QString::fromStdString(EncodeLevelCode(LevelCodeContentOf(keep.settings, keep.seed)));
    level.profile = keep.profile;
    level.made = keep.made.toUTC();

    // Hidden until it is whole; the list passes over such folders.
    const QString id = FreeLevelId(levels_dir, level.made);
    // The process id keeps two running programs that keep a level in the same second from building
    // in one folder.
    const QString building =
        In(levels_dir,
           kKeepingPrefix + id + u'-' + QString::number(QCoreApplication::applicationPid()));
    // Clears what an earlier cut-off attempt may have left under this name; QFile::copy below
    // refuses to overwrite an existing file.
    QDir(building).removeRecursively();
    const auto fail = [&building](const QString& why) -> std::variant<KeptLevel, QString> {
        QDir(building).removeRecursively();
        return why;
    };
    if (!QDir().mkpath(building)) {
        return fail(QStringLiteral("could not make the folder ") +
                    QDir::toNativeSeparators(building));
    }
    const std::optional<QByteArray> bsp = ReadWholeFile(keep.bsp_path);
    if (!bsp) {
        return fail(QStringLiteral("could not read ") + QDir::toNativeSeparators(keep.bsp_path));
    }
    // The size before compression, which must be set before the record is written further down.
    level.size = bsp->size();
    if (const std::optional<QString> why =
            SaveWholeFile(In(building, kKeptBspName), ZlibStream(*bsp))) {
        return fail(QStringLiteral("could not write its .bsp: ") + *why);
    }
    if (!QFile::copy(keep.preview_path, In(building, kKeptPreviewName))) {
        return fail(QStringLiteral("could not copy ") +
                    QDir::toNativeSeparators(keep.preview_path));
    }
    if (const std::optional<QString> why =
            SaveWholeFile(In(building, kLevelRecordName), LevelRecordBytes(level))) {
        return fail(QStringLiteral("could not write its record: ") + *why);
    }
    // Another Quellix may have taken the name meanwhile: the next free one then.
    level.id = id;
    for (int attempt = 0; attempt < 100; ++attempt) {
        level.folder = In(levels_dir, level.id);
        // Moving a finished folder within the same parent is a single step, so a listing never
        // meets a half-written level under its final name.
        if (!QFileInfo::exists(level.folder) && QDir().rename(building, level.folder)) {
            return level;
        }
        // If the name was taken, this finds the next one. If the move failed for another reason,
        // the same name may come back, and the limit of 100 attempts ends the loop.
        level.id = FreeLevelId(levels_dir, level.made);
    }
    return fail(QStringLiteral("could not move it into ") + QDir::toNativeSeparators(levels_dir));
}

// A folder that cannot be used is reported in skipped with its reason and does not stop the rest.
// A missing levels folder gives an empty list.
LevelList ListKeptLevels(const QString& levels_dir) {
    LevelList list;
    const QStringList folders =
        QDir(levels_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    list.levels.reserve(static_cast<std::size_t>(folders.size()));
    for (const QString& id : folders) {
        // A level being kept, or one whose keeping was cut off.
        if (id.startsWith(u'.')) continue;
        const QString folder = In(levels_dir, id);
        const std::optional<QByteArray> record = ReadWholeFile(In(folder, kLevelRecordName));
        if (!record) {
            list.skipped << id + QStringLiteral(": no level record");
            continue;
        }
        std::variant<KeptLevel, QString> parsed = ParseLevelRecord(*record);
        if (const auto* why = std::get_if<QString>(&parsed)) {
            list.skipped << id + QStringLiteral(": ") + *why;
            continue;
        }
        KeptLevel& level = std::get<KeptLevel>(parsed);
        // Must be set before KeptBspPath is called below, which builds on it.
        level.folder = folder;
        level.id = id;
        // Looks only for the file's presence; whether it unpacks is found out in KeptBspBytes.
        if (!QFileInfo::exists(KeptBspPath(level))) {
            list.skipped << id + QStringLiteral(": its ") + kKeptBspName +
                                QStringLiteral(" is missing");
            continue;
        }
        list.levels.push_back(std::move(level));
    }
    SortKeptLevels(list.levels, LevelOrder::NewestFirst);
    return list;
}

void SortKeptLevels(std::vector<KeptLevel>& levels, LevelOrder order) {
    const auto less = [order](const KeptLevel& a, const KeptLevel& b) {
        switch (order) {
            case LevelOrder::NewestFirst:
                return a.made > b.made;
            case LevelOrder::ByName:
                return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
            case LevelOrder::BySeed:
                return SeedLess(a.seed, b.seed);
        }
        return false;
    };
    // Stable, so levels that tie, such as two of one name, keep their earlier order.
    std::stable_sort(levels.begin(), levels.end(), less);
}

// A blank search matches every level. Otherwise the text may stand anywhere in the name, seed,
// code, date or profile, in either letter case.
bool LevelMatches(const KeptLevel& level, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return true;
    // In local time, unlike the stored date, so that the player can search by the clock they know.
    const QString made = level.made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    for (const QString* field : {&level.name, &level.seed, &level.code, &made}) {
        if (field->contains(text, Qt::CaseInsensitive)) return true;
    }
    return CompileProfileName(level.profile).contains(text, Qt::CaseInsensitive);
}

// Only the record is rewritten; the folder and its id stay. The caller's level changes only once
// the save has succeeded, so it agrees with the disk after a failure.
std::optional<QString> RenameKeptLevel(KeptLevel& level, const QString& new_name) {
    if (!IsPlainLevelName(new_name)) {
        return QStringLiteral("The name ") + new_name +
               QStringLiteral(" cannot be a level's file name.");
    }
    KeptLevel renamed = level;
    renamed.name = new_name;
    if (const std::optional<QString> why =
            SaveWholeFile(In(level.folder, kLevelRecordName), LevelRecordBytes(renamed))) {
        return QStringLiteral("Could not rename ") + level.name + QStringLiteral(": ") + *why;
    }
    level = renamed;
    return std::nullopt;
}

// Goes on after a failure and returns one line for each level that could not be removed. The
// folder of each level must be filled in, as KeepLevel and ListKeptLevels leave it.
QStringList DeleteKeptLevels(const std::vector<KeptLevel>& levels, LevelRemoval removal) {
    QStringList problems;
    for (const KeptLevel& level : levels) {
        if (removal == LevelRemoval::ToTrash && QFile::moveToTrash(level.folder)) continue;
        // No trash on this desktop (or it refused): removed as asked.
        if (!QDir(level.folder).removeRecursively()) {
            problems << level.name + QStringLiteral(": could not delete ") +
                            QDir::toNativeSeparators(level.folder);
        }
    }
    return problems;
}

// Undoes ZlibStream by putting back a four-byte length. Gives nullopt when the file is unreadable,
// empty or does not unpack.
std::optional<QByteArray> KeptBspBytes(const KeptLevel& level) {
    const std::optional<QByteArray> stream = ReadWholeFile(KeptBspPath(level));
    if (!stream || stream->isEmpty()) return std::nullopt;
    // qUncompress takes the stream after the length it expects, four bytes big-endian; the
    // record's size is only a first guess, which it outgrows when it must.
    const auto expected = static_cast<quint32>(std::clamp<qint64>(level.size, 1, 1 << 30));
    QByteArray framed(4, '\0');
    // Highest byte first: a size of 300000 is 0x000493E0 and becomes 00 04 93 E0.
    framed[0] = static_cast<char>((expected >> 24) & 0xFF);
    framed[1] = static_cast<char>((expected >> 16) & 0xFF);
    framed[2] = static_cast<char>((expected >> 8) & 0xFF);
    framed[3] = static_cast<char>(expected & 0xFF);
    framed += *stream;
    QByteArray bytes = qUncompress(framed);
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

// Uses the level's name, not its id, so two kept levels of the same name lead to the same file in
// the game.
QString LevelInGamePath(const KeptLevel& level, const QString& game_dir, Platform platform) {
    const QString maps = JoinPath(platform, JoinPath(platform, game_dir, QStringLiteral("valve")),
                                  QStringLiteral("maps"));
    return JoinPath(platform, maps, level.name + QStringLiteral(".bsp"));
}

std::optional<QString> PutLevelIntoGame(const KeptLevel& level, const QString& game_dir,
                                        Platform platform) {
    // Unpacked first, so a damaged level is refused before any folder is made or file written.
    const std::optional<QByteArray> bytes = KeptBspBytes(level);
    if (!bytes) {
        return QStringLiteral("The kept level ") + level.name +
               QStringLiteral(" is damaged: its .bsp cannot be read.");
    }
    const QString target = LevelInGamePath(level, game_dir, platform);
    if (!QDir().mkpath(QFileInfo(target).path())) {
        return QStringLiteral("Could not make the folder ") +
               QDir::toNativeSeparators(QFileInfo(target).path()) + u'.';
    }
    if (const std::optional<QString> why = SaveWholeFile(target, *bytes)) {
        return QStringLiteral("Could not write ") + QDir::toNativeSeparators(target) +
               QStringLiteral(": ") + *why;
    }
    return std::nullopt;
}

}  // namespace qlix
