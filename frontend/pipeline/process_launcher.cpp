#include "frontend/pipeline/process_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qlix {
namespace {

// Runs "$@" in the folder "$1". The script is fixed text; folder, program and arguments
// reach the shell only as positional parameters, never as part of the script. A terminal
// emulator does not always start its command in our working folder.
const QString kInFolderScript = QStringLiteral("cd -- \"$1\" || exit 1; shift; exec \"$@\"");
// The same with its output also appended to the log "$2", as it appears in the terminal.
// Through the pipe the programs would hold their output back in blocks; stdbuf keeps it
// coming line by line, as on the terminal.
const QString kInFolderCopyingScript = QStringLiteral(
    "cd -- \"$1\" || exit 1; log=$2; shift 2; "
    "if command -v stdbuf >/dev/null 2>&1; then stdbuf -oL -eL \"$@\"; else \"$@\"; fi 2>&1 "
    "| tee -a -- \"$log\"");

// One line before each started program's output, so the log reads as a session.
void AppendLogHeader(const QString& log_path, const ProcessRequest& request) {
    QFile log(log_path);
    const bool too_big = log.exists() && log.size() > kMaxLogBytes;
    if (!log.open(QIODevice::WriteOnly | (too_big ? QIODevice::Truncate : QIODevice::Append))) {
        return;
    }
    QString line = QStringLiteral("> ") + request.program;
    for (const QString& argument : request.arguments) line += u' ' + argument;
    log.write((line + u'\n').toLocal8Bit());
}

#ifdef Q_OS_WIN
// A program named without a folder (cmd.exe) is taken from the system folder: Windows would
// look in the program's own and the current folder first, where any file of that name runs.
QString SystemProgram(const QString& program) {
    if (program.contains(u'\\') || program.contains(u'/')) return program;
    wchar_t system_dir[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system_dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return program;
    return QString::fromWCharArray(system_dir, static_cast<qsizetype>(length)) + u'\\' + program;
}
#endif

}  // namespace

LaunchPlan PlanLaunch(const ProcessRequest& request, Platform platform, const QString& terminal,
                      const QString& log_path) {
    LaunchPlan plan;
    plan.program = request.program;
    plan.arguments = request.arguments;
    plan.working_dir = request.working_dir;
    if (platform == Platform::Windows) return plan;

    if (request.shows_console && !terminal.isEmpty()) {
        plan.program = terminal;
        if (request.log_output) {
            plan.copy_file = log_path;
            plan.arguments = QStringList{QStringLiteral("-e"),
                                         QStringLiteral("/bin/sh"),
                                         QStringLiteral("-c"),
                                         kInFolderCopyingScript,
                                         QStringLiteral("sh"),
                                         request.working_dir,
                                         log_path,
                                         request.program} +
                             request.arguments;
            return plan;
        }
        plan.arguments =
            QStringList{QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                        kInFolderScript,      QStringLiteral("sh"),      request.working_dir,
                        request.program} +
            request.arguments;
        return plan;
    }
    plan.output_file = log_path;
    // Nothing to type into: a program waiting for a key reads end of input and goes on.
    plan.null_input = true;
    plan.show_log = request.shows_console;
    return plan;
}

QString FindTerminalEmulator() {
    return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
}

QtProcessLauncher::QtProcessLauncher(QString terminal, QString log_path, Platform platform)
    : terminal_(std::move(terminal)), log_path_(std::move(log_path)), platform_(platform) {}

StartOutcome QtProcessLauncher::Start(const ProcessRequest& request) {
    const LaunchPlan plan = PlanLaunch(request, platform_, terminal_, log_path_);
    QProcess process;
#ifdef Q_OS_WIN
    process.setProgram(SystemProgram(plan.program));
#else
    process.setProgram(plan.program);
#endif
    process.setArguments(plan.arguments);
    process.setWorkingDirectory(plan.working_dir);
    if (plan.null_input) process.setStandardInputFile(QProcess::nullDevice());
    if (!plan.copy_file.isEmpty()) AppendLogHeader(plan.copy_file, request);
    if (!plan.output_file.isEmpty()) {
        AppendLogHeader(plan.output_file, request);
        process.setStandardOutputFile(plan.output_file, QIODevice::Append);
        process.setStandardErrorFile(plan.output_file, QIODevice::Append);
    }
#ifdef Q_OS_WIN
    // Normal or minimised, and active either way, as each program of the pipeline expects.
    const WindowStyle style = request.style;
    process.setCreateProcessArgumentsModifier([style](QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow =
            static_cast<WORD>(style == WindowStyle::NormalFocus ? SW_SHOWNORMAL : SW_SHOWMINIMIZED);
    });
#endif

    StartOutcome outcome;
    qint64 pid = 0;
    outcome.started = process.startDetached(&pid);
    if (!outcome.started) {
        outcome.error = process.errorString();
        return outcome;
    }
    outcome.pid = pid;
    if (plan.show_log) outcome.log_path = plan.output_file;
    return outcome;
}

}  // namespace qlix
