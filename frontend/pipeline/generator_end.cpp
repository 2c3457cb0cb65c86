// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/generator_end.h"

#include <QList>

namespace qlix {
namespace {

constexpr int kPictureLines = 64;
constexpr int kPictureLineBytes = 64;
// A few lines say what went wrong; a stream full of them is cut to its last ones.
constexpr qsizetype kMostErrorLines = 6;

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

std::optional<QString> GeneratorFailureText(const GeneratorExit& exit) {
    if (!exit.crashed && exit.status == kGeneratorMadeTheLevel) return std::nullopt;
    QString text;
    if (exit.crashed) {
        text =
            QStringLiteral("The generator was stopped before it finished: no new level was made.");
    } else if (exit.status == kGeneratorFoundNoStart &&
               exit.console_output.contains("Failed to generate homing zone!")) {
        text = QStringLiteral(
            "The generator found no place to start the level (\"Failed to generate homing "
            "zone!\"): no new level was made.");
    } else if (exit.status == kGeneratorCouldNotWrite) {
        text = QStringLiteral("The generator could not write the level: no new level was made.");
    } else {
        text = QStringLiteral("The generator ended with status %1: no new level was made.")
                   .arg(exit.status);
    }
    const QString lines = ErrorLines(exit.error_output);
    if (!lines.isEmpty()) text += u'\n' + lines;
    return text + QStringLiteral("\nPlease GENERATE again.");
}

QString IncompleteLevelText(const QString& file) {
    return QStringLiteral("The generator ended, but ") + file +
           QStringLiteral(" is not complete: no new level was made.\nPlease GENERATE again.");
}

}  // namespace qlix
