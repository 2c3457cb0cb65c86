// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/compile_options.h"

#include <QFile>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// Beside letters, digits and blanks: signs that cmd and sh both take for themselves.
bool AllowedInOptions(QChar c) {
    // Tested first because isLetterOrNumber also accepts letters outside ASCII, such as an
    // accented e. What passes is ASCII, so the toLatin1 and fromLatin1 steps of saving and loading
    // return the same text.
    if (c.unicode() > 0x7F) return false;
    if (c.isLetterOrNumber() || c == u' ') return true;
    return QStringLiteral("-+._/:@").contains(c);
}

// Names a refused character inside a sentence: those that would be invisible or break the line get
// words, the others are shown in quotes. Line breaks and tabs are below 0x20 too, so they are
// tested before the general case.
QString CharacterName(QChar c) {
    if (c == u'\n' || c == u'\r') return QStringLiteral("a line break");
    if (c == u'\t') return QStringLiteral("a tab");
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return QStringLiteral("a control character");
    return u'"' + QString(c) + u'"';
}

QString ProfileFileLine(CompileProfile profile, CompileTool tool, const QString& options) {
    QString line = CompileProfileName(profile) + u' ' + CompileToolKey(tool) + u':';
    // Options the player cleared end the line at the colon, as in "Quick vis:", which reads back
    // as an empty text and not as the shipped options.
    if (!options.isEmpty()) line += u' ' + options;
    return line;
}

}  // namespace

ProfileOptions ShippedProfileOptions(CompileProfile profile) {
    // The overload with one argument gives the built-in options; the one with a table, further
    // down, gives the player's.
    const ToolOptions shipped = CompileProfileOptions(profile);
    return {{QString::fromLatin1(shipped.csg), QString::fromLatin1(shipped.bsp),
             QString::fromLatin1(shipped.vis), QString::fromLatin1(shipped.rad)}};
}

CompileOptionsTable ShippedOptionsTable() {
    CompileOptionsTable table;
    for (const CompileProfile profile : kCompileProfiles) {
        table[profile] = ShippedProfileOptions(profile);
    }
    return table;
}

// Skipping empty parts lets blanks repeat: "-bounce  2" still gives two words, and an empty line
// gives none instead of one empty argument.
QStringList OptionWords(const QString& options) { return options.split(u' ', Qt::SkipEmptyParts); }

ToolArguments CompileProfileOptions(const CompileOptionsTable& table, CompileProfile profile) {
    ToolArguments words;
    for (const CompileTool tool : kCompileTools) words[tool] = OptionWords(table[profile][tool]);
    return words;
}

std::optional<QString> OptionsProblem(const QString& options) {
    // Characters are checked before words because OptionWords splits at blanks alone: a tab in
    // front of -threads would otherwise stay part of the word and hide it from the comparison
    // below.
    for (const QChar c : options) {
        if (!AllowedInOptions(c)) {
            return QStringLiteral("The options cannot hold ") + CharacterName(c) +
                   QStringLiteral(
                       ": it would break the compile's batch file or script. They "
                       "may hold letters, digits, blanks and - + . _ / : @");
        }
    }
    for (const QString& word : OptionWords(options)) {
        // The tools read their options without regard to case.
        if (word.compare(QStringLiteral("-threads"), Qt::CaseInsensitive) == 0) {
            return QStringLiteral(
                "-threads is not yours to type: Quellix gives the tools the "
                "processors this computer has.");
        }
    }
    // The whole line counts, blanks included: 200 characters pass and 201 do not.
    if (options.size() > kMaxOptionsLength) {
        return QStringLiteral("The options are longer than ") + QString::number(kMaxOptionsLength) +
               QStringLiteral(" characters.");
    }
    return std::nullopt;
}

QByteArray CompileOptionsBytes(const CompileOptionsTable& table) {
    QByteArray bytes;
    for (const CompileProfile profile : kCompileProfiles) {
        const ProfileOptions shipped = ShippedProfileOptions(profile);
        for (const CompileTool tool : kCompileTools) {
            // The texts are compared, not their words, so a second blank between two words is
            // enough for a line to be written. A table equal to the shipped one gives no bytes at
            // all.
            if (table[profile][tool] == shipped[tool]) continue;
            bytes += ProfileFileLine(profile, tool, table[profile][tool]).toLatin1() + "\r\n";
        }
    }
    return bytes;
}

ReadOptions ParseCompileOptions(const QByteArray& bytes) {
    // Starting from the shipped table gives each tool without a line its shipped options; an empty
    // file therefore reads as the whole shipped table.
    CompileOptionsTable table = ShippedOptionsTable();
    std::array<PerTool<bool>, kCompileProfiles.size()> seen{};
    // Returns a fresh ReadOptions, not the table filled so far: one bad line discards the good
    // lines before it, so a half-read file is never used.
    const auto damaged = [](qsizetype line, const QString& why) {
        ReadOptions shipped;
        shipped.problem =
            QStringLiteral("line ") + QString::number(line) + QStringLiteral(": ") + why;
        return shipped;
    };
    QList<QByteArray> lines = bytes.split('\n');
    // The line break at the end of the file leaves an empty last piece, which is no line. Only
    // that one is dropped: an empty line in the middle has no colon and counts as damage.
    // Splitting empty bytes still gives one piece, so last() has something to return.
    if (lines.last().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        // The first colon ends the names; later ones belong to the options, which may hold colons
        // themselves.
        const qsizetype colon = line.indexOf(':');
        const QList<QByteArray> names = line.left(colon).split(' ');
        if (colon < 0 || names.size() != 2) {
            return damaged(i + 1, QStringLiteral("not a profile, a tool and its options"));
        }
        const std::optional<CompileProfile> profile =
            CompileProfileNamed(QString::fromLatin1(names[0]));
        const std::optional<CompileTool> tool = CompileToolWithKey(QString::fromLatin1(names[1]));
        if (!profile || !tool) {
            return damaged(i + 1, QStringLiteral("no profile and tool of Quellix's"));
        }
        QByteArray options = line.mid(colon + 1);
        // Removes just the one blank that ProfileFileLine puts after the colon; further leading
        // blanks are the player's text and survive saving and loading.
        if (options.startsWith(' ')) options.remove(0, 1);
        const QString text = QString::fromLatin1(options);
        if (const std::optional<QString> problem = OptionsProblem(text)) {
            return damaged(i + 1, *problem);
        }
        // A reference, so setting it below marks this profile and tool in the array. The optionals
        // may be read here because both were tested above.
        bool& seen_before = seen[static_cast<std::size_t>(*profile)][*tool];
        if (seen_before) return damaged(i + 1, QStringLiteral("a second line for the same tool"));
        seen_before = true;
        table[*profile][*tool] = text;
    }
    ReadOptions read;
    read.table = table;
    return read;
}

ReadOptions LoadCompileOptions(const QString& files_dir) {
    const QString path = JoinPath(HostPlatform(), files_dir, kCompileOptionsFile);
    // A missing file is no problem to report: the default ReadOptions holds the shipped table and
    // no message.
    if (!QFile::exists(path)) return {};
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            why = file.errorString();
        } else {
            ReadOptions read = ParseCompileOptions(bytes);
            if (!read.problem) return read;
            why = *read.problem;
        }
    }
    // Failing to open, to read or to parse all lead here with the reason in why. The backup is
    // tried before the message is built, since the message says whether it worked.
    ReadOptions shipped;
    const std::optional<QString> backup_failure = KeepBackup(path);
    const QString backup = kCompileOptionsFile + QStringLiteral(".bak");
    shipped.problem =
        kCompileOptionsFile + QStringLiteral(" could not be read as Quellix writes it (") + why +
        QStringLiteral("), so the profiles have their shipped options until they are saved. ") +
        (backup_failure ? QStringLiteral("It could not be kept as ") + backup +
                              QStringLiteral(" (") + *backup_failure + QStringLiteral(").")
                        : QStringLiteral("It has been kept as ") + backup + u'.');
    return shipped;
}

std::optional<QString> SaveCompileOptions(const QString& files_dir,
                                          const CompileOptionsTable& table) {
    const std::optional<QString> reason = SaveWholeFile(
        JoinPath(HostPlatform(), files_dir, kCompileOptionsFile), CompileOptionsBytes(table));
    // SaveWholeFile returns a reason only on failure, so an empty one means the file was saved.
    if (!reason) return std::nullopt;
    return SaveFailureText(kCompileOptionsFile, *reason);
}

}  // namespace qlix
