// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/text_files.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

#include "platform/whole_file.h"

namespace qlix {

// Converts texts and names between Qt strings and disk bytes, and reads, replaces and backs up
// whole files. Contents use the local 8-bit encoding, while names have a pair of functions of
// their own that can also hold bytes which are not valid UTF-8. NativePath applies that pair
// outside Windows for the reads, the replacing writes and the move aside. Backups and plain writes
// both end in SaveWholeFile, and ReadOwnFile reports whether a later save may replace the file.
QByteArray ToFileBytes(const QString& text) { return text.toLocal8Bit(); }
QString FromFileBytes(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }

std::string ToFileString(const QString& text) { return ToFileBytes(text).toStdString(); }
QString FromFileString(const std::string& bytes) {
    return FromFileBytes(QByteArray::fromStdString(bytes));
}

namespace {

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
qsizetype Utf8SequenceAt(const QByteArray& bytes, qsizetype i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and defeat the range
    // tests below.
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    char32_t code = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards only codes beyond Unicode, so no
    // branch takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end counts as invalid, which also keeps the loop below inside the
    // array.
    if (i + length > bytes.size()) return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and codes beyond Unicode are no valid UTF-8.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 AF decodes to 0x2F, below 0x800, and is refused. ED B2
    // 80 would decode to U+DC80, the very unit that stands for a held byte 0x80, so surrogates
    // must be refused too.
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool NamesAreUtf8() {
#ifdef _WIN32
    return false;
#else
    // Probes the conversion itself: the two bytes match only when the local encoding writes this
    // letter as UTF-8 does.
    return QStringLiteral("\u00e9").toLocal8Bit() == QByteArray("\xc3\xa9");
#endif
}

}  // namespace

QByteArray ToFileNameBytes(const QString& name) {
    if (!NamesAreUtf8()) return ToFileBytes(name);
    QByteArray bytes;
    qsizetype run_start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Held bytes start at 0x80, since a lower byte is valid UTF-8 by itself and is never held.
        if (unit < 0xDC80 || unit > 0xDCFF) continue;
        // A low surrogate after a high one is half of a character, not a held byte.
        if (i > 0 && name[i - 1].isHighSurrogate()) continue;
        // The ordinary text before the held byte is converted first, without the lone surrogate,
        // which toUtf8 could not turn back into its byte.
        bytes += name.mid(run_start, i - run_start).toUtf8();
        bytes += static_cast<char>(unit - 0xDC00);
        run_start = i + 1;
    }
    bytes += name.mid(run_start).toUtf8();
    return bytes;
}

// Collects valid sequences into a run and flushes it at each invalid byte: 61 FF 62 becomes "a",
// U+DCFF, "b".
QString FromFileNameBytes(const QByteArray& bytes) {
    if (!NamesAreUtf8()) return FromFileBytes(bytes);
    QString name;
    qsizetype run_start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = Utf8SequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += QString::fromUtf8(bytes.mid(run_start, i - run_start));
        name += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
        // Moves on by one byte only, so that what follows is tried as a new start: in E2 82 41 the
        // first two bytes are held singly and 41 is still read as "A".
        ++i;
        run_start = i;
    }
    name += QString::fromUtf8(bytes.mid(run_start));
    return name;
}

// Opening with WriteOnly truncates, so the existence test is what protects the content of a file
// already there.
bool EnsureFileExists(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    FileStart start = ReadFileStart(NativePath(path), std::numeric_limits<std::size_t>::max());
    if (start.failure) return std::nullopt;
    return QByteArray::fromStdString(start.bytes);
}

OwnFile ReadOwnFile(const QString& path, const QString& file_name, std::size_t most_bytes) {
    OwnFile own;
    const FileStart start = ReadFileStart(NativePath(path), most_bytes);
    // Tested before failure, so that an absent file returns without a problem text and with
    // may_write_over still true.
    if (start.missing) {
        own.missing = true;
        return own;
    }
    if (start.failure) {
        own.problem = file_name + QStringLiteral(" could not be read (") +
                      QString::fromLocal8Bit(*start.failure) +
                      QStringLiteral("), so Quellix leaves it as it is.");
        own.may_write_over = false;
        return own;
    }
    if (start.whole) {
        own.bytes = QByteArray::fromStdString(start.bytes);
        return own;
    }
    // Read whole, a file of hundreds of megabytes would hold the window for many seconds
    // before it shows, and then be copied again as a backup.
    std::error_code error;
    // A rename copies no content, whatever the size, and replaces an older .bak. Passing error
    // keeps a failure from throwing, and its message goes into the text below.
    std::filesystem::rename(NativePath(path), NativePath(path + QStringLiteral(".bak")), error);
    const bool moved = !error;
    own.may_write_over = moved;
    // arg binds to the literal alone, before the joining, so a %1 inside file_name is left
    // untouched. The default limit shows as 1024 KB.
    own.problem =
        file_name +
        QStringLiteral(
            " is larger than Quellix ever writes it (over %1 KB), "
            "so it was not read. ")
            .arg(most_bytes / 1024) +
        (moved ? QStringLiteral("It has been moved to ") + file_name +
                     QStringLiteral(".bak, so nothing of it is lost.")
               : QStringLiteral("It could not be moved to ") + file_name +
                     QStringLiteral(".bak (") + QString::fromLocal8Bit(error.message().c_str()) +
                     QStringLiteral("), so Quellix leaves it as it is."));
    return own;
}

std::filesystem::path NativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(ToFileNameBytes(path).toStdString());
#endif
}

// Not QSaveFile: on a full disk its commit() reports success and renames the empty temporary
// file over the old one, so the old content is lost without a word.
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes) {
    // The view borrows the caller's bytes and carries their length, so zero bytes inside the
    // content do not end it early.
    const std::optional<std::string> reason = ReplaceWholeFile(
        NativePath(path),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!reason) return std::nullopt;
    return QString::fromLocal8Bit(*reason);
}

QString SaveFailureText(const QString& file_name, const QString& reason) {
    return QStringLiteral("Could not save ") + file_name + QStringLiteral(": ") + reason;
}

std::optional<QString> KeepBackup(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error; without this test a partial copy would
    // replace an older, complete backup.
    if (file.error() != QFileDevice::NoError) return file.errorString();
    return SaveWholeFile(path + QStringLiteral(".bak"), bytes);
}

// Takes KeepBackup's result as it is, where an empty optional means the copy was made.
QString KeptBackupText(const QString& file_name, const std::optional<QString>& backup_failure) {
    if (!backup_failure) {
        return QStringLiteral("It has been kept as ") + file_name +
               QStringLiteral(".bak, so nothing of it is lost when it is written anew.");
    }
    return QStringLiteral("It could not be kept as ") + file_name + QStringLiteral(".bak (") +
           *backup_failure + QStringLiteral("), so Quellix leaves it as it is when it closes.");
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    return !SaveWholeFile(path, bytes).has_value();
}

}  // namespace qlix
