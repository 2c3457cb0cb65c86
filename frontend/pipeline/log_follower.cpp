// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/log_follower.h"

#include <QFile>
#include <QStringDecoder>
#include <utility>

#include "platform/console.h"

namespace qlix {

// Polls a growing log by byte offset and turns the bytes into display text. ReadNew keeps its
// place in offset_ and last_size_ between calls, so each call continues where the last one
// stopped. LogText keeps no state: it decodes line by line, then reduces each line to its final
// carriage-return state.
LogFollower::LogFollower(QString path, qint64 max_first_bytes)
    : path_(std::move(path)), max_first_bytes_(max_first_bytes) {}

LogFollower::Update LogFollower::ReadNew() {
    Update update;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return update;
    const qint64 size = file.size();
    bool skip_to_line_start = false;
    if (offset_ < 0) {
        offset_ = size > max_first_bytes_ ? size - max_first_bytes_ : 0;
        // Starting mid-file probably lands inside a line, so its remainder is dropped below.
        skip_to_line_start = offset_ > 0;
    } else if (size < offset_) {
        offset_ = 0;
        update.restarted = true;
    }
    if (!file.seek(offset_)) return update;
    QByteArray bytes = file.read(size - offset_);
    qint64 consumed = 0;
    if (skip_to_line_start) {
        // With no line end in the tail, indexOf gives -1, so line_start is 0 and nothing is
        // dropped.
        const qsizetype line_start = bytes.indexOf('\n') + 1;
        consumed = line_start;
        bytes.remove(0, line_start);
    }
    const qsizetype last_line_end = bytes.lastIndexOf('\n');
    const bool ends_in_partial = last_line_end + 1 < bytes.size();
    // The first read counts as growth, since last_size_ starts at -1.
    const bool grew = size != last_size_;
    last_size_ = size;
    // An unfinished line waits while the log still grows: it may end in half a character.
    if (ends_in_partial && grew) bytes.truncate(last_line_end + 1);
    // Held-back bytes stay uncounted and are read again: from offset 100, "ab\ncd" yields "ab\n"
    // and moves to 103; if the size is still 105 next time, "cd" is returned.
    offset_ += consumed + bytes.size();
    update.bytes = std::move(bytes);
    return update;
}

namespace {

// A tool rewrites its counter in place with carriage returns; the log shows what a console
// would show at the end, the last piece that is not blank, with its line end.
QString LastStateOfLine(const QString& line) {
    const bool ended = line.endsWith(u'\n');
    const QString body = ended ? line.left(line.size() - 1) : line;
    // "10%\r20%\r\n" splits into "10%", "20%" and an empty piece, so "20%" is shown; a CR LF
    // ending loses its CR the same way.
    const QStringList pieces = body.split(u'\r');
    QString shown;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        if (!pieces[i].trimmed().isEmpty()) {
            shown = pieces[i];
            break;
        }
    }
    return ended ? shown + u'\n' : shown;
}

}  // namespace

QString LogText(const QByteArray& bytes) {
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        // A new decoder per line keeps one line's bad bytes from affecting the next.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString decoded = utf8.decode(line);
        if (utf8.hasError() || line.contains('\0')) {
            decoded.clear();
            for (const char byte : line) {
                // Carriage returns must survive as such, because LastStateOfLine splits on them.
                if (byte == '\n' || byte == '\r' || byte == '\t') {
                    decoded += QLatin1Char(byte);
                } else {
                    const std::string_view glyph = Cp437Glyph(static_cast<unsigned char>(byte));
                    decoded +=
                        QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size()));
                }
            }
        }
        text += LastStateOfLine(decoded);
        start = end;
    }
    return text;
}

}  // namespace qlix
