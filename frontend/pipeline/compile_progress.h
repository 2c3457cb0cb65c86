// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the running compile is doing, read from its own output in the pipeline log. The
// compile script runs under the shell's command trace, so every command it runs is announced
// by a line "+ command arguments" before it starts: a traced command in the tools folder is a
// tool starting, and the lines up to the next traced command are that tool's output.
// Pure functions over the log's bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace qlix {

// The compile runs four tools, one after the other.
inline constexpr int kCompileToolCount = 4;
// The last lines of a failed tool the failure message quotes.
inline constexpr int kFailedToolLines = 8;

// The compile's output: what follows, in the log's tail, the last line the launcher wrote
// when it started script_path ("> program arguments ... script_path"). Nothing when the
// tail holds no such line.
std::optional<QByteArray> LastCompileOutput(const QByteArray& log_tail, const QString& script_path);

struct ToolOutput {
    QString name;       // the tool's file name, e.g. hlbsp
    QStringList lines;  // what it printed, without line ends
};

// The tools that have started, in order. tools_prefix: the tools folder as the script names
// it, with its trailing separator.
std::vector<ToolOutput> ToolsStarted(const QByteArray& compile_output, const QString& tools_prefix);

// A line a tool reports a failure with: an error, a leak, or the shell not finding the tool.
bool IsErrorLine(const QString& line);

// The tool that failed: the first that printed an error line, else the last that started.
// Nothing when no tool started.
std::optional<ToolOutput> FailedTool(const std::vector<ToolOutput>& tools);

// The failure message with the failed tool's last lines below it: "<message>\n\n<tool> said:\n..."
QString WithToolLines(const QString& message, const std::optional<ToolOutput>& failed);

// A line of a tool's output as the user last saw it: a tool rewrites its counter in place with
// carriage returns, so only the text after the last one that is not blank counts.
QString LastState(const QByteArray& line);

// Output text split into its lines, each as its last state.
QStringList OutputLines(const QByteArray& output);

// What a failure box shows of a tool's output: the cause first, the last lines below it.
struct FailureDetails {
    QString cause;           // the first error line, empty when the tool printed none
    QStringList last_lines;  // its last kDetailLines lines that are not blank
};
inline constexpr int kDetailLines = 40;
// The cause is one line; a tool's line can be long.
inline constexpr int kMaxCauseLength = 300;
FailureDetails CondenseToolOutput(const QStringList& lines);

// How far a tool is in its current step, 0 to 1, from the counter it rewrites ("  12 /  698")
// or the percentages it prints ("10%...20%..."); nothing when its last line is neither.
std::optional<double> ToolStepFraction(const ToolOutput& tool);

// The compile's progress over its four tools, 0 to kProgressSteps: the tools that finished,
// and the running one's step as far as it tells.
inline constexpr int kProgressSteps = 1000;
int CompileProgressSteps(const std::vector<ToolOutput>& tools);

// The tools as far as their own log (base + ".log", which each tool begins with a line
// "-----  BEGIN  <tool> -----") shows them: the tools of the set up to the one that began
// last, without their output. Empty when none has begun.
std::vector<ToolOutput> ToolsBegunInToolsLog(const QByteArray& tools_log,
                                             const std::array<QString, kCompileToolCount>& names);

// "m:ss" of a time in milliseconds.
QString ElapsedText(qint64 elapsed_ms);

// The main window's line while a compile runs. tools: nothing when the compile's output
// cannot be read here (it goes to its own console window).
QString CompileRunningText(const std::optional<std::vector<ToolOutput>>& tools, qint64 elapsed_ms);
// The line once it has ended: compiled_name empty when it made no level.
QString CompileEndedText(const QString& compiled_name, const std::optional<ToolOutput>& failed,
                         qint64 elapsed_ms);

}  // namespace qlix
