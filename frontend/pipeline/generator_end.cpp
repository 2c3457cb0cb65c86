// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/generator_end.h"

#include <QList>

namespace qlix {
namespace {

constexpr int kPictureLines = 64;
constexpr int kPictureLineBytes = 64;
// A few lines say what went wrong; a stream full of them is cut to its last ones.
constexpr qsizetype kMostErrorLines = 6;
// The seed lines stand near the start of each file.
constexpr qsizetype kMostHeadBytes = 4096;
const QByteArray kPreviewSeed = "seed: ";
const QByteArray kMapSeed = "\"chaptertitle\" \"Seed: ";

// What the error stream says of a disk with no room left (or a quota used up).
bool TellsOfAFullDisk(const QByteArray& error_output) {
    return error_output.contains("No space left on device") ||
           error_output.contains("Disk quota exceeded") ||
           error_output.contains("There is not enough space on the disk");
}

struct KnownCrash {
    int signal_or_code;
    const char* name;
    bool from_outside;  // someone stopped it: no fault of its own
};

// The signals a program is ended by on POSIX systems, by their numbers on Linux.
constexpr KnownCrash kSignals[] = {
    {1, "Hangup", true},
    {2, "Interrupt", true},
    {3, "Quit", true},
    {4, "Illegal instruction", false},
    {5, "Trace/breakpoint trap", false},
    {6, "Aborted", false},
    {7, "Bus error", false},
    {8, "Floating point exception", false},
    {9, "Killed", true},
    {11, "Segmentation fault", false},
    {13, "Broken pipe", false},
    {14, "Alarm clock", false},
    {15, "Terminated", true},
    {24, "CPU time limit exceeded", false},
    {25, "File size limit exceeded", false},
    {31, "Bad system call", false},
};

// The exception codes a Windows program crashes with, and the codes of one stopped from
// outside.
constexpr KnownCrash kWindowsCodes[] = {
    {static_cast<int>(0xC0000005u), "Access violation", false},
    {static_cast<int>(0xC00000FDu), "Stack overflow", false},
    {static_cast<int>(0xC0000094u), "Integer division by zero", false},
    {static_cast<int>(0xC000008Eu), "Floating-point division by zero", false},
    {static_cast<int>(0xC000001Du), "Illegal instruction", false},
    {static_cast<int>(0xC0000096u), "Privileged instruction", false},
    {static_cast<int>(0xC0000409u), "Stack buffer overrun", false},
    {static_cast<int>(0xC0000374u), "Heap corruption", false},
    {static_cast<int>(0xC0000006u), "In-page error", false},
    {static_cast<int>(0xC0000017u), "Out of memory", false},
    {static_cast<int>(0xC000013Au), "Ctrl+C", true},
    {static_cast<int>(0x40010004u), "its console closed", true},
    {0xf291, "ended by Quellix or another program", true},
};

const KnownCrash* FindCrash(Platform platform, int signal_or_code) {
    const auto find = [signal_or_code](const auto& table) -> const KnownCrash* {
        for (const KnownCrash& known : table) {
            if (known.signal_or_code == signal_or_code) return &known;
        }
        return nullptr;
    };
    return platform == Platform::Windows ? find(kWindowsCodes) : find(kSignals);
}

// "The generator crashed (Segmentation fault)", "… was stopped before it finished (Killed)".
QString CrashHeadline(Platform platform, int signal_or_code, const QString& status_note) {
    const KnownCrash* known = FindCrash(platform, signal_or_code);
    QString why = known ? QString::fromLatin1(known->name) : QString();
    if (platform == Platform::Windows) {
        const QString code =
            QStringLiteral("0x%1").arg(static_cast<quint32>(signal_or_code), 8, 16, QChar(u'0'));
        why += (why.isEmpty() ? QString() : QStringLiteral(", ")) +
               QStringLiteral("exception code ") + code;
    }
    if (!status_note.isEmpty()) why += QStringLiteral(", ") + status_note;
    if (why.startsWith(QStringLiteral(", "))) why = why.mid(2);
    const QString what = known && known->from_outside
                             ? QStringLiteral("The generator was stopped before it finished")
                             : QStringLiteral("The generator crashed");
    const QString detail = why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')';
    return what + detail + QStringLiteral(": no new level was made.");
}

QString WithKept(QString text, const QString& kept_map) {
    if (kept_map.isEmpty()) return text;
    return text + QStringLiteral("\nThe level before it, ") + kept_map +
           QStringLiteral(", is kept with its preview and waits for COMPILE.");
}

// The lines of a text, each without its line end; nothing after the last line end counts.
QList<QByteArray> EndedLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0) break;
        QByteArray line = text.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

QString ErrorLines(const QByteArray& output) {
    QList<QByteArray> lines = EndedLines(output + '\n');
    lines.removeIf([](const QByteArray& line) { return line.trimmed().isEmpty(); });
    if (lines.size() > kMostErrorLines) lines = lines.mid(lines.size() - kMostErrorLines);
    QStringList shown;
    for (const QByteArray& line : lines) shown << QString::fromLocal8Bit(line);
    return shown.join(u'\n');
}

}  // namespace

bool PreviewIsComplete(const QByteArray& preview) {
    const QList<QByteArray> lines = EndedLines(preview);
    if (lines.size() != 2 + kPictureLines) return false;
    if (lines[0].isEmpty() || !lines[1].startsWith("seed: ")) return false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        if (lines[i].size() != kPictureLineBytes) return false;
    }
    // Nothing may follow the last picture line's end.
    return preview.endsWith('\n');
}

bool MapIsComplete(const QByteArray& map) {
    // Braces that open and close blocks stand alone on their lines; those inside a face's
    // texture axes are brackets, and key values are quoted.
    int depth = 0;
    bool last_closed = false;
    for (const QByteArray& raw : EndedLines(map)) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        last_closed = false;
        if (line == "{") {
            ++depth;
        } else if (line == "}") {
            if (--depth < 0) return false;
            last_closed = depth == 0;
        }
    }
    return depth == 0 && last_closed && map.endsWith('\n');
}

std::optional<QByteArray> PreviewSeedText(const QByteArray& preview) {
    const QList<QByteArray> lines = EndedLines(preview.left(kMostHeadBytes));
    if (lines.size() < 2 || !lines[1].startsWith(kPreviewSeed)) return std::nullopt;
    return lines[1].mid(kPreviewSeed.size());
}

std::optional<QByteArray> MapSeed(const QByteArray& map) {
    // Among the worldspawn's keys, before its first brush (the second opening brace).
    int blocks = 0;
    for (const QByteArray& line : EndedLines(map.left(kMostHeadBytes))) {
        if (line.trimmed() == "{" && ++blocks > 1) break;
        if (line.startsWith(kMapSeed) && line.endsWith('"')) {
            return line.mid(kMapSeed.size(), line.size() - kMapSeed.size() - 1);
        }
    }
    return std::nullopt;
}

bool PreviewShowsMap(const QByteArray& preview, const QByteArray& map) {
    if (!PreviewIsComplete(preview) || !MapIsComplete(map)) return false;
    const std::optional<QByteArray> drawn = PreviewSeedText(preview);
    return drawn && !drawn->isEmpty() && drawn == MapSeed(map);
}

std::optional<QByteArray> MapWithWad(const QByteArray& map, const QByteArray& wad) {
    static const QByteArray kKey = "\"wad\" \"";
    // The worldspawn's keys come before its first brush, the second opening brace.
    const qsizetype first_block = map.indexOf('{');
    const qsizetype first_brush = first_block < 0 ? -1 : map.indexOf('{', first_block + 1);
    const qsizetype header_end = first_brush < 0 ? map.size() : first_brush;
    qsizetype key = map.indexOf(kKey);
    // Only at the start of a line.
    while (key > 0 && map[key - 1] != '\n') key = map.indexOf(kKey, key + 1);
    if (key < 0 || key >= header_end) return std::nullopt;
    const qsizetype value = key + kKey.size();
    qsizetype line_end = map.indexOf('\n', value);
    if (line_end < 0) line_end = map.size();
    const qsizetype closing = map.lastIndexOf('"', line_end);
    if (closing < value) return std::nullopt;
    if (map.mid(value, closing - value) == wad) return std::nullopt;
    return map.left(value) + wad + map.mid(closing);
}

std::optional<QString> GeneratorFailureText(const GeneratorExit& exit, const QString& kept_map,
                                            Platform platform) {
    if (!exit.crashed && exit.status == kGeneratorMadeTheLevel) return std::nullopt;
    QString text;
    QString advice = QStringLiteral("Please GENERATE again.");
    // A shell ended by a signal reports it as 128 and the signal's number.
    const bool signalled_shell = platform == Platform::Posix && !exit.crashed &&
                                 FindCrash(platform, exit.status - 128) != nullptr;
    if (exit.crashed) {
        text = CrashHeadline(platform, exit.status, QString());
    } else if (signalled_shell) {
        text = CrashHeadline(platform, exit.status - 128,
                             QStringLiteral("exit status %1").arg(exit.status));
    } else if (exit.status == kGeneratorFoundNoStart &&
               exit.console_output.contains("Failed to generate homing zone!")) {
        text = QStringLiteral(
            "The generator found no place to start the level (\"Failed to generate homing "
            "zone!\"): no new level was made.");
    } else if (exit.status == kGeneratorCouldNotWrite) {
        text = QStringLiteral("The generator could not write the level: no new level was made.");
        advice = TellsOfAFullDisk(exit.error_output)
                     ? QStringLiteral("The disk is full: make room on it, then GENERATE again.")
                     : QStringLiteral("GENERATE again once the file named above can be written.");
    } else {
        text = QStringLiteral("The generator ended with status %1: no new level was made.")
                   .arg(exit.status);
    }
    const QString lines = ErrorLines(exit.error_output);
    if (!lines.isEmpty()) text += u'\n' + lines;
    return WithKept(text, kept_map) + u'\n' + advice;
}

QString IncompleteLevelText(const QString& problem, const QString& kept_map) {
    return WithKept(QStringLiteral("The generator ended, but ") + problem +
                        QStringLiteral(": no new level was made."),
                    kept_map) +
           QStringLiteral("\nPlease GENERATE again.");
}

}  // namespace qlix
