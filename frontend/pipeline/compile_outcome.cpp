// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_outcome.h"

#include <QRegularExpression>
#include <algorithm>

#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {
namespace {

// The tools' error file holds a few lines; this bounds what a stray file can make us read.
constexpr qint64 kErrorFileBytes = 64 * 1024;

// The cause a tool wrote into its error file during this compile, and the tool's name when
// the line starts with it ("sdHLRAD: Error: ...").
struct ErrorFileCause {
    // Empty when the line names no tool; otherwise the name has been taken off the front of cause.
    QString tool;
    QString cause;
};

std::optional<ErrorFileCause> CauseFromErrorFile(const CompileRecord& record,
                                                 PipelineFiles& files) {
    // An error file older than the compile tells of an earlier failure and must not be blamed on
    // this one.
    if (record.error_file.isEmpty() || !WrittenSince(files, record.error_file, record.started)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = files.ReadStart(record.error_file, kErrorFileBytes);
    if (!bytes) return std::nullopt;
    const FailureDetails details = CondenseToolOutput(OutputLines(*bytes));
    if (details.cause.isEmpty()) return std::nullopt;
    ErrorFileCause found;
    found.cause = details.cause;
    const qsizetype colon = found.cause.indexOf(QStringLiteral(": "));
    // "sdHLRAD: Error: x" has its first colon at 7 and splits into "sdHLRAD" and "Error: x". A
    // space before the colon, as in "Could not open: x", marks a sentence, which stays whole. The
    // test colon > 0 rules out both no match (-1) and an empty name.
    if (colon > 0 && !found.cause.left(colon).contains(u' ')) {
        found.tool = found.cause.left(colon);
        found.cause = found.cause.mid(colon + 2);
    }
    return found;
}

// The pointer leads into the caller's vector and is good only while that lives. It is null when no
// output was kept or no name matches exactly.
const ToolOutput* OutputOf(const std::optional<std::vector<ToolOutput>>& tools,
                           const QString& name) {
    if (!tools) return nullptr;
    for (const ToolOutput& tool : *tools) {
        if (tool.name == name) return &tool;
    }
    return nullptr;
}

QString WithCause(QString message, const QString& cause) {
    if (!cause.isEmpty()) message += QStringLiteral("\n\n") + cause;
    return message;
}

}  // namespace

// Relies on the order of the tool names: index 3 answers for lighting, 2 for visibility, and the
// first two share the other verdicts. Those give a phrase, "x or y", which is text for the message
// and not a name to look up in the outputs.
QString ToolOfVerdict(LevelVerdict verdict, const std::array<QString, kCompileToolCount>& tools) {
    switch (verdict) {
        case LevelVerdict::NoLighting:
            return tools[3];
        case LevelVerdict::NoVisibility:
            return tools[2];
        default:
            return tools[0] + QStringLiteral(" or ") + tools[1];
    }
}

LevelVerdict LevelInFile(const QString& bsp, PipelineFiles& files,
                         const LevelExpectations& expected) {
    const std::optional<qint64> size = files.Size(bsp);
    const std::optional<QByteArray> header = files.ReadStart(bsp, kBspHeaderBytes);
    if (!size || !header) return LevelVerdict::TooShort;
    return CheckCompiledLevel(*header, *size, expected);
}

QString EarlierLevelKeptText(const QString& game_bsp) {
    return QStringLiteral("The level that was in the game before, ") + game_bsp +
           QStringLiteral(", is kept.");
}

bool WrittenSince(PipelineFiles& files, const QString& path,
                  const std::optional<QDateTime>& since) {
    const std::optional<QDateTime> modified = files.LastModified(path);
    if (!modified) return false;
    return !since || *modified >= since->addSecs(-kFileTimeSlackSeconds);
}

QString EarlierLevelNotPutBackText(const QString& game_bsp, const QString& kept) {
    return QStringLiteral("The level that was in the game before could not be put back into ") +
           game_bsp + QStringLiteral("; it is kept in ") + kept + u'.';
}

QStringList ToolLinesInToolsLog(const QByteArray& tools_log, const QString& tool) {
    static const QRegularExpression begin(QStringLiteral("^-+\\s+BEGIN\\s+(\\S+)\\s+-+\\s*$"));
    QStringList lines;
    bool in_tool = false;
    for (const QString& line : OutputLines(tools_log)) {
        const QRegularExpressionMatch match = begin.match(line);
        if (match.hasMatch()) {
            in_tool = match.captured(1).compare(tool, Qt::CaseInsensitive) == 0;
            if (in_tool) lines.clear();  // the tool's last run in this log
            continue;
        }
        if (in_tool) lines << line;
    }
    return lines;
}

namespace {

// The tools' log read back for the failure's details: a few megabytes at most.
constexpr qint64 kToolsLogBytes = 512 * 1024;

// What the tool wrote into the tools' log during this compile.
QStringList ToolLinesInLog(const CompileRecord& record, PipelineFiles& files, const QString& tool) {
    if (record.tools_log.isEmpty() || !WrittenSince(files, record.tools_log, record.started)) {
        return {};
    }
    const std::optional<QByteArray> log = files.ReadEnd(record.tools_log, kToolsLogBytes);
    return log ? ToolLinesInToolsLog(*log, tool) : QStringList();
}

// compile.sh names the tool that failed and its status, written during this compile.
std::optional<CompileJudgement> JudgeFailedToolRecord(
    const CompileRecord& record, PipelineFiles& files,
    const std::optional<std::vector<ToolOutput>>& tools) {
    if (record.failed_tool_file.isEmpty() ||
        !WrittenSince(files, record.failed_tool_file, record.started)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = files.ReadStart(record.failed_tool_file, 256);
    const std::optional<FailedToolRecord> failed = bytes ? ParseFailedTool(*bytes) : std::nullopt;
    if (!failed) return std::nullopt;
    const ToolOutput* output = OutputOf(tools, failed->tool);
    const FailureDetails details =
        output ? CondenseToolOutput(output->lines)
               : CondenseToolOutput(ToolLinesInLog(record, files, failed->tool));
    CompileJudgement judgement;
    judgement.message = WithCause(failed->tool + QStringLiteral(" failed (exit status ") +
                                      QString::number(failed->status) +
                                      QStringLiteral("), so the compile stopped."),
                                  details.cause);
    judgement.details = details.last_lines.join(u'\n');
    judgement.failed_tool = failed->tool;
    return judgement;
}

// Why a file cannot be written where `path` lies, in the system's words ("Permission
// denied."), found by writing a file of our own beside it; empty when that worked.
QString WhyNotWritable(PipelineFiles& files, const QString& path) {
    const QString probe = path + QStringLiteral(".quellix-write-test");
    const std::optional<QString> why = files.WriteWhole(probe, QByteArray());
    files.Remove(probe);
    if (!why || why->isEmpty()) return QString();
    return why->endsWith(u'.') ? *why : *why + u'.';
}

// A complete level where the tools compile: its copy in the game decides.
CompileJudgement JudgeCopy(const CompileRecord& record, PipelineFiles& files) {
    CompileJudgement judgement;
    if (!WrittenSince(files, record.game_bsp, record.started)) {
        judgement.message =
            QStringLiteral("The level was compiled, but could not be copied into the game: ") +
            record.game_bsp;
        const QString why = WhyNotWritable(files, record.game_bsp);
        judgement.message += why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why;
        return judgement;
    }
    const LevelVerdict verdict = LevelInFile(record.game_bsp, files, record.expected);
    if (verdict == LevelVerdict::Complete) {
        judgement.complete = true;
        return judgement;
    }
    judgement.message = QStringLiteral("The level copied into the game is not complete: ") +
                        record.game_bsp + u' ' + LevelVerdictText(verdict) + u'.';
    return judgement;
}

// The tool to name for a level the tools did not make whole: the one the error file names,
// else the first whose output holds an error line, else the one whose work is missing.
CompileJudgement JudgeMissingWork(const CompileRecord& record, PipelineFiles& files,
                                  const std::optional<std::vector<ToolOutput>>& tools,
                                  bool built_fresh, LevelVerdict verdict) {
    const std::optional<ErrorFileCause> from_file = CauseFromErrorFile(record, files);
    std::optional<ToolOutput> output;
    if (tools) output = FailedTool(*tools);
    if (output && !std::any_of(output->lines.begin(), output->lines.end(), IsErrorLine)) {
        output.reset();
    }
    QString tool = ToolOfVerdict(verdict, record.tool_names);
    if (from_file && !from_file->tool.isEmpty()) {
        tool = from_file->tool;
    } else if (output) {
        tool = output->name;
    }
    // The batch runs every tool whatever the one before did: BSP's complaint about CSG's
    // missing hull file names the wrong tool when CSG failed without a word.
    const bool csg_made_nothing =
        !record.csg_output.isEmpty() && !WrittenSince(files, record.csg_output, record.started);
    QString cause = from_file ? from_file->cause : QString();
    const bool later_tool_blamed =
        from_file && !from_file->tool.isEmpty() &&
        from_file->tool.compare(record.tool_names[0], Qt::CaseInsensitive) != 0;
    if (csg_made_nothing && later_tool_blamed && !tools) {
        cause = record.tool_names[0] + QStringLiteral(" did not make ") + record.csg_output +
                (cause.isEmpty()
                     ? QStringLiteral(".")
                     : QStringLiteral("; ") + tool + QStringLiteral(" then said: ") + cause);
        tool = record.tool_names[0];
    }
    if (const ToolOutput* named = OutputOf(tools, tool)) output = *named;
    QString message = built_fresh
                          ? QStringLiteral("The compile did not make a complete level: ") +
                                record.game_bsp + u' ' + LevelVerdictText(verdict) + u'.'
                          : QStringLiteral("The compile did not make ") + record.game_bsp + u'.';
    message += QStringLiteral(" ") + tool + QStringLiteral(" failed.");
    const FailureDetails details = output ? CondenseToolOutput(output->lines) : FailureDetails{};
    CompileJudgement judgement;
    judgement.message = WithCause(message, from_file ? cause : details.cause);
    judgement.details = details.last_lines.join(u'\n');
    judgement.failed_tool = tool;
    return judgement;
}

// Where the tools' output went to a console window that is gone, the details are what the
// failed tool wrote into the tools' own log, else the log's last lines, else that there is none.
QString ToolsLogDetails(const CompileRecord& record, PipelineFiles& files, const QString& tool) {
    QStringList lines = ToolLinesInLog(record, files, tool);
    if (lines.isEmpty() && !record.tools_log.isEmpty() &&
        WrittenSince(files, record.tools_log, record.started)) {
        const std::optional<QByteArray> log = files.ReadEnd(record.tools_log, kToolsLogBytes);
        if (log) lines = OutputLines(*log);
    }
    const QStringList last = CondenseToolOutput(lines).last_lines;
    if (!last.isEmpty()) return last.join(u'\n');
    if (record.tools_log.isEmpty()) return QString();
    return QStringLiteral("The tools wrote nothing into their log, ") + record.tools_log +
           QStringLiteral(", during this compile.");
}

}  // namespace

CompileJudgement JudgeCompile(const CompileRecord& record, PipelineFiles& files,
                              const std::optional<std::vector<ToolOutput>>& tools) {
    if (std::optional<CompileJudgement> failed = JudgeFailedToolRecord(record, files, tools)) {
        return *failed;
    }
    // What the tools made where they compile; a level there that is older than the compile
    // is one no tool replaced.
    const bool built_fresh =
        record.built_bsp.isEmpty() || WrittenSince(files, record.built_bsp, record.started);
    LevelVerdict verdict = LevelVerdict::TooShort;
    if (built_fresh) {
        verdict = record.built_bsp.isEmpty()
                      ? LevelVerdict::Complete
                      : LevelInFile(record.built_bsp, files, record.expected);
    }
    CompileJudgement judgement = verdict == LevelVerdict::Complete
                                     ? JudgeCopy(record, files)
                                     : JudgeMissingWork(record, files, tools, built_fresh, verdict);
    if (!judgement.complete && judgement.details.isEmpty() && !tools) {
        judgement.details = ToolsLogDetails(record, files, judgement.failed_tool);
    }
    return judgement;
}

}  // namespace qlix
