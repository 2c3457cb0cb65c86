// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_progress.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace qlix {
namespace {

// Turns the bytes of a compile's log into tool names, progress numbers and texts for the main
// window. LastCompileOutput cuts the log's tail after the newest launch line, ToolsStarted splits
// that piece by tool, and the resulting list feeds the progress, failure and running texts.
// ToolsBegunInToolsLog builds the same kind of list from the tools' own log, but without output
// lines. No result is kept between calls, so the caller passes the whole text again each time.
const QByteArray kTracePrefix = "+ ";
const QByteArray kLaunchPrefix = "> ";

QString LineText(const QByteArray& line) { return LastState(line); }

bool IsBlank(const QByteArray& piece) { return piece.trimmed().isEmpty(); }

// "  12 /  698": a counter a tool rewrites in place.
std::optional<double> CounterFraction(const QString& line) {
    static const QRegularExpression counter(QStringLiteral("^\\s*(\\d+)\\s*/\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = counter.match(line);
    if (!match.hasMatch()) return std::nullopt;
    // Read as doubles, so a long run of digits cannot overflow and the division keeps its
    // fraction: 12 / 698 gives about 0.017.
    const double done = match.captured(1).toDouble();
    const double total = match.captured(2).toDouble();
    // A total of 0 would divide by zero. The line then counts as no counter at all.
    if (total <= 0) return std::nullopt;
    return std::clamp(done / total, 0.0, 1.0);
}

// "10%...20%...30%": the last of the percentages a tool prints one after the other.
std::optional<double> PercentFraction(const QString& line) {
    static const QRegularExpression percents(
        QStringLiteral("^\\s*\\[?\\s*(?:\\d{1,3}%\\.*\\s*)+\\]?\\s*(?:\\(.*\\))?\\s*$"));
    // The whole line must be percentages, apart from brackets around them and a remark in
    // parentheses, so a sentence that mentions a percentage is not taken for progress.
    if (!percents.match(line).hasMatch()) return std::nullopt;
    static const QRegularExpression last(QStringLiteral("(\\d{1,3})%[^%]*$"));
    const QRegularExpressionMatch match = last.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return std::clamp(match.captured(1).toDouble() / 100.0, 0.0, 1.0);
}

}  // namespace

QString LastState(const QByteArray& line) {
    const QList<QByteArray> pieces = line.split('\r');
    // Searched from the end, because a counter may finish with a carriage return: "1 / 698\r12 /
    // 698\r" leaves an empty last piece, and the one before it is wanted. The same skip drops the
    // "\r" of a Windows line end.
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        if (!IsBlank(pieces[i])) return QString::fromLocal8Bit(pieces[i]);
    }
    return QString();
}

QStringList OutputLines(const QByteArray& output) {
    QStringList lines;
    const QList<QByteArray> pieces = output.split('\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The split leaves an empty piece after the last line end.
        if (i + 1 == pieces.size() && pieces[i].isEmpty()) break;
        lines << LastState(pieces[i]);
    }
    return lines;
}

FailureDetails CondenseToolOutput(const QStringList& lines) {
    FailureDetails details;
    // The earliest error is the cause, even when it stands far above the last lines kept below.
    for (const QString& line : lines) {
        if (IsErrorLine(line)) {
            details.cause = line.trimmed();
            if (details.cause.size() > kMaxCauseLength) {
                details.cause = details.cause.left(kMaxCauseLength) + QStringLiteral("...");
            }
            break;
        }
    }
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty()) details.last_lines << line;
    }
    // Blank lines are already gone, so the limit counts only lines with text.
    if (details.last_lines.size() > kDetailLines) {
        details.last_lines = details.last_lines.mid(details.last_lines.size() - kDetailLines);
    }
    return details;
}

std::optional<double> ToolStepFraction(const ToolOutput& tool) {
    for (qsizetype i = tool.lines.size() - 1; i >= 0; --i) {
        const QString& line = tool.lines[i];
        if (line.trimmed().isEmpty()) continue;
        // Only the last line with text decides. Once a tool prints an ordinary message after its
        // counter, the old counter no longer counts.
        if (const std::optional<double> counter = CounterFraction(line)) return counter;
        return PercentFraction(line);
    }
    return std::nullopt;
}

int CompileProgressSteps(const std::vector<ToolOutput>& tools) {
    if (tools.empty()) return 0;
    // The last tool in the list is the running one, so it is not counted as finished. The list is
    // not empty here, otherwise the unsigned subtraction would wrap; the cap keeps a longer list
    // within four tools.
    const double finished =
        static_cast<double>(std::min<std::size_t>(tools.size(), kCompileToolCount) - 1);
    const double running = ToolStepFraction(tools.back()).value_or(0.0);
    // With three tools started and the third at 349 / 698, this is (2 + 0.5) / 4 = 0.625, shown as
    // step 625.
    const double share = (finished + running) / kCompileToolCount;
    return static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * kProgressSteps));
}

std::optional<QByteArray> LastCompileOutput(const QByteArray& log_tail,
                                            const QString& script_path) {
    const QByteArray script = script_path.toLocal8Bit();
    std::optional<QByteArray> output;
    qsizetype start = 0;
    while (start < log_tail.size()) {
        qsizetype end = log_tail.indexOf('\n', start);
        end = end < 0 ? log_tail.size() : end + 1;
        const QByteArray line = log_tail.mid(start, end - start).trimmed();
        // The blank before the path makes it a whole argument, so a longer path with the same
        // ending does not match.
        if (line.startsWith(kLaunchPrefix) && line.endsWith(' ' + script)) {
            // A later launch replaces an earlier one. The result may be empty but present: the
            // compile was launched and has printed nothing yet.
            output = log_tail.mid(end);
        }
        start = end;
    }
    return output;
}

std::vector<ToolOutput> ToolsStarted(const QByteArray& compile_output,
                                     const QString& tools_prefix) {
    const QByteArray prefix = kTracePrefix + tools_prefix.toLocal8Bit();
    std::vector<ToolOutput> tools;
    bool in_tool = false;
    const QList<QByteArray> lines = compile_output.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The split leaves an empty piece after the last line end.
        if (i + 1 == lines.size() && line.isEmpty()) break;
        if (line.startsWith(prefix)) {
            const QByteArray rest = line.mid(prefix.size());
            // The name ends at the first blank: with the prefix "+ tools/", the line "+
            // tools/hlbsp map" gives "hlbsp".
            const qsizetype blank = rest.indexOf(' ');
            tools.push_back({LineText(blank < 0 ? rest : rest.left(blank)), {}});
            in_tool = true;
        } else if (line.startsWith(kTracePrefix) || line.startsWith(kLaunchPrefix)) {
            // The script's own commands, or another program's output from here on.
            in_tool = false;
        } else if (in_tool) {
            // in_tool is set only after a tool was added, so back() has an element here. Lines
            // before the first tool are dropped.
            tools.back().lines << LineText(line);
        }
    }
    return tools;
}

bool IsErrorLine(const QString& line) {
    return line.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
           line.contains(QLatin1String("leak"), Qt::CaseInsensitive) ||
           line.endsWith(QLatin1String(": not found"));
}

std::optional<ToolOutput> FailedTool(const std::vector<ToolOutput>& tools) {
    // Tools are searched in starting order, so an error in an early tool outranks those of the
    // tools that ran after it.
    for (const ToolOutput& tool : tools) {
        for (const QString& line : tool.lines) {
            if (IsErrorLine(line)) return tool;
        }
    }
    if (tools.empty()) return std::nullopt;
    return tools.back();
}

QString WithToolLines(const QString& message, const std::optional<ToolOutput>& failed) {
    if (!failed) return message;
    QStringList lines = failed->lines;
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    if (lines.size() > kFailedToolLines) lines = lines.mid(lines.size() - kFailedToolLines);
    if (lines.isEmpty()) return message;
    return message + QStringLiteral("\n\n") + failed->name + QStringLiteral(" said:\n") +
           lines.join(u'\n');
}

std::vector<ToolOutput> ToolsBegunInToolsLog(const QByteArray& tools_log,
                                             const std::array<QString, kCompileToolCount>& names) {
    static const QRegularExpression begin(QStringLiteral("^-+\\s+BEGIN\\s+(\\S+)\\s+-+\\s*$"));
    std::size_t begun = 0;
    for (const QString& line : OutputLines(tools_log)) {
        const QRegularExpressionMatch match = begin.match(line);
        if (!match.hasMatch()) continue;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // begun is a place in names, not a count of log lines: a BEGIN line for the third name
            // gives 3, and the two before it are listed as well. Names outside the set change
            // nothing.
            if (match.captured(1).compare(names[i], Qt::CaseInsensitive) == 0) begun = i + 1;
        }
    }
    std::vector<ToolOutput> tools;
    for (std::size_t i = 0; i < begun; ++i) tools.push_back({names[i], {}});
    return tools;
}

QString ElapsedText(qint64 elapsed_ms) {
    // A negative time, as after the clock was set back, shows as 0:00.
    const qint64 seconds = elapsed_ms < 0 ? 0 : elapsed_ms / 1000;
    // Minutes do not roll over into hours: 125900 ms gives "2:05" and 3725000 ms gives "62:05".
    return QString::number(seconds / 60) + u':' +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString CompileRunningText(const std::optional<std::vector<ToolOutput>>& tools, qint64 elapsed_ms) {
    const QString since = ElapsedText(elapsed_ms) + QStringLiteral(" since COMPILE");
    if (!tools) return QStringLiteral("Compiling, ") + since;
    if (tools->empty()) return QStringLiteral("Compiling: starting, ") + since;
    const int number = static_cast<int>(tools->size());
    return QStringLiteral("Compiling: ") + tools->back().name + QStringLiteral(" (") +
           QString::number(number) + QStringLiteral(" of ") + QString::number(kCompileToolCount) +
           QStringLiteral("), ") + since;
}

QString CompileEndedText(const QString& compiled_name, const std::optional<ToolOutput>& failed,
                         qint64 elapsed_ms) {
    const QString after = QStringLiteral(" after ") + ElapsedText(elapsed_ms);
    // A level that was made outranks a failed tool, which is then not mentioned.
    if (!compiled_name.isEmpty()) {
        return QStringLiteral("Compiled ") + compiled_name + after;
    }
    if (failed) {
        return QStringLiteral("No level: ") + failed->name + QStringLiteral(" failed") + after;
    }
    return QStringLiteral("No level") + after;
}

}  // namespace qlix
