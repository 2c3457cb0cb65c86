#include "frontend/core/text_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qlix {

QByteArray ToFileBytes(const QString& text) { return text.toLocal8Bit(); }
QString FromFileBytes(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes); }

std::string ToFileString(const QString& text) { return ToFileBytes(text).toStdString(); }
QString FromFileString(const std::string& bytes) {
    return FromFileBytes(QByteArray::fromStdString(bytes));
}

QString ProgramFile(const QString& program_dir, const QString& name) {
    return program_dir + QLatin1Char('/') + name;
}

bool EnsureFileExists(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace qlix
