// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/core/compile_estimate.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "frontend/core/paths.h"
#include "frontend/core/text_files.h"

namespace qlix {
namespace {

// A history file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxHistoryBytes = 64 * 1024;
// The records an estimate looks at: the latest compiles follow the machine as it is now.
constexpr std::size_t kRecordsEstimatedFrom = 6;
// Below this a tool's time is noise, and relative errors mean nothing.
constexpr double kShortestTime = 0.05;

bool SameKind(const CompileTimeRecord& a, const CompileTimeRecord& b) {
    return a.profile == b.profile && a.threads == b.threads;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

// One tool's time in a compile of this size, from these records: their median time, or their
// median time per byte times the bytes.
double Predict(const std::vector<const CompileTimeRecord*>& records, CompileTool tool,
               qint64 level_bytes, bool scaled) {
    std::vector<double> values;
    for (const CompileTimeRecord* record : records) {
        const double seconds = record->seconds[tool];
        values.push_back(scaled ? seconds / static_cast<double>(record->level_bytes) : seconds);
    }
    const double median = Median(values);
    return scaled ? median * static_cast<double>(level_bytes) : median;
}

// How far each record's time is from what the others predict, on average, relative to it.
double LeaveOneOutError(const std::vector<const CompileTimeRecord*>& records, CompileTool tool,
                        bool scaled) {
    double error = 0;
    for (std::size_t left_out = 0; left_out < records.size(); ++left_out) {
        std::vector<const CompileTimeRecord*> others = records;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(left_out));
        const CompileTimeRecord& record = *records[left_out];
        const double actual = std::max(record.seconds[tool], kShortestTime);
        error += std::abs(Predict(others, tool, record.level_bytes, scaled) - actual) / actual;
    }
    return error / static_cast<double>(records.size());
}

std::optional<CompileTimeRecord> ParseRecord(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 + kCompileTools.size()) return std::nullopt;
    CompileTimeRecord record;
    const std::optional<CompileProfile> profile =
        CompileProfileNamed(QString::fromLatin1(words[0]));
    bool threads_ok = false;
    bool bytes_ok = false;
    record.threads = words[1].toInt(&threads_ok);
    record.level_bytes = words[2].toLongLong(&bytes_ok);
    if (!profile || !threads_ok || !bytes_ok || record.threads < 1 || record.level_bytes < 1) {
        return std::nullopt;
    }
    record.profile = *profile;
    for (std::size_t i = 0; i < kCompileTools.size(); ++i) {
        bool ok = false;
        const double seconds = words[static_cast<qsizetype>(3 + i)].toDouble(&ok);
        // A day is more than any compile of a generated level takes.
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400) return std::nullopt;
        record.seconds[kCompileTools[i]] = seconds;
    }
    return record;
}

}  // namespace

QByteArray CompileHistoryBytes(const CompileHistory& history) {
    QByteArray bytes;
    for (const CompileTimeRecord& record : history) {
        QByteArray line = CompileProfileName(record.profile).toLatin1() + ' ' +
                          QByteArray::number(record.threads) + ' ' +
                          QByteArray::number(record.level_bytes);
        for (const CompileTool tool : kCompileTools) {
            line += ' ' + QByteArray::number(record.seconds[tool], 'f', 3);
        }
        bytes += line + "\r\n";
    }
    return bytes;
}

CompileHistory ParseCompileHistory(const QByteArray& bytes) {
    CompileHistory history;
    for (const QByteArray& line : bytes.split('\n')) {
        if (const std::optional<CompileTimeRecord> record = ParseRecord(line)) {
            history = WithRecord(std::move(history), *record);
        }
    }
    return history;
}

CompileHistory WithRecord(CompileHistory history, const CompileTimeRecord& record) {
    history.push_back(record);
    const auto same = [&](const CompileTimeRecord& other) { return SameKind(other, record); };
    if (static_cast<std::size_t>(std::count_if(history.begin(), history.end(), same)) >
        kRecordsPerProfile) {
        history.erase(std::find_if(history.begin(), history.end(), same));
    }
    if (history.size() > kMaxRecords) history.erase(history.begin());
    return history;
}

CompileHistory ReadCompileHistory(const QString& files_dir) {
    QFile file(JoinPath(HostPlatform(), files_dir, kCompileHistoryFile));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHistoryBytes) return {};
    const QByteArray bytes = file.read(kMaxHistoryBytes);
    if (file.error() != QFileDevice::NoError) return {};
    return ParseCompileHistory(bytes);
}

std::optional<QString> RecordCompile(const QString& files_dir, const CompileTimeRecord& record) {
    const CompileHistory history = WithRecord(ReadCompileHistory(files_dir), record);
    const std::optional<QString> reason = SaveWholeFile(
        JoinPath(HostPlatform(), files_dir, kCompileHistoryFile), CompileHistoryBytes(history));
    if (!reason) return std::nullopt;
    return SaveFailureText(kCompileHistoryFile, *reason);
}

std::optional<PerTool<double>> EstimateCompile(const CompileHistory& history,
                                               CompileProfile profile, int threads,
                                               qint64 level_bytes) {
    CompileTimeRecord kind;
    kind.profile = profile;
    kind.threads = threads;
    std::vector<const CompileTimeRecord*> records;
    for (auto record = history.rbegin();
         record != history.rend() && records.size() < kRecordsEstimatedFrom; ++record) {
        if (SameKind(*record, kind)) records.push_back(&*record);
    }
    if (records.empty()) return std::nullopt;
    PerTool<double> estimate;
    for (const CompileTool tool : kCompileTools) {
        // Over generated levels every tool's time grows with the .map's size, so one or two
        // compiles are scaled by it; from three on, scaling is kept where it predicted each of
        // them from the others better than their plain time did.
        const bool scaled =
            level_bytes > 0 && (records.size() < 3 || LeaveOneOutError(records, tool, true) <
                                                          LeaveOneOutError(records, tool, false));
        estimate[tool] = Predict(records, tool, level_bytes, scaled);
    }
    return estimate;
}

double SecondsLeft(const PerTool<double>& estimate, int tools_done, double seconds_in_tool) {
    double left = 0;
    for (std::size_t i = 0; i < kCompileTools.size(); ++i) {
        const int index = static_cast<int>(i);
        const double tool_time = estimate[kCompileTools[i]];
        if (index == tools_done) left += std::max(0.0, tool_time - seconds_in_tool);
        if (index > tools_done) left += tool_time;
    }
    return left;
}

QString TimeLeftText(double seconds_left) {
    if (!(seconds_left >= 1)) return QStringLiteral("almost done");
    const auto whole = static_cast<qint64>(std::ceil(seconds_left));
    return QStringLiteral("about ") + QString::number(whole / 60) + u':' +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QChar(u'0')) + QStringLiteral(" left");
}

}  // namespace qlix
