// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/process_launcher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <algorithm>
#include <vector>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

#ifdef __linux__
// The state letter and process group of /proc/<pid>/stat; the name before them is in
// parentheses and may hold blanks, so the fields are counted from the last ')'.
bool ReadProcessStat(const QString& pid, char* state, qint64* group) {
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.read(4096);
    const qsizetype name_end = text.lastIndexOf(')');
    if (name_end < 0) return false;
    const QList<QByteArray> fields = text.mid(name_end + 2).split(' ');
    if (fields.size() < 3 || fields[0].isEmpty()) return false;
    *state = fields[0][0];
    *group = fields[2].toLongLong();
    return true;
}
#endif

#ifndef Q_OS_WIN
// A process that has ended but is not yet reaped by its new parent counts as ended.
bool ProcessLives(qint64 pid) {
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
#ifdef __linux__
    char state = 0;
    qint64 group = 0;
    if (ReadProcessStat(QString::number(pid), &state, &group)) return state != 'Z';
#endif
    return true;
}

bool GroupLives(pid_t group) {
    if (kill(-group, 0) != 0) return false;
#ifdef __linux__
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        char state = 0;
        qint64 process_group = 0;
        if (ReadProcessStat(entry, &state, &process_group) && process_group == group &&
            state != 'Z') {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}
#endif

#ifdef __linux__
// The arguments /proc gives for the process, NUL-separated there.
QStringList ProcessArguments(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList arguments;
    for (const QByteArray& argument : file.read(64 * 1024).split('\0')) {
        arguments << QString::fromLocal8Bit(argument);
    }
    return arguments;
}
#endif

#ifdef Q_OS_WIN
// The name of the job a stoppable process runs in, so that a later window finds it by the
// process's id.
std::wstring JobName(qint64 pid) {
    return (QStringLiteral("Local\\QuellixCompile-") + QString::number(pid)).toStdWString();
}

// The file name of a running process's program, in lower case; empty when it cannot be asked.
QString ProgramFileName(HANDLE process) {
    wchar_t image[MAX_PATH * 4];
    DWORD length = MAX_PATH * 4;
    if (!QueryFullProcessImageNameW(process, 0, image, &length)) return QString();
    const QString path = QString::fromWCharArray(image, static_cast<qsizetype>(length));
    return path.mid(path.lastIndexOf(u'\\') + 1).toLower();
}

// Ends the process and every process below it, found by their parents' ids: a process
// taken over from an earlier window whose job could not be opened.
void TerminateDescendants(HANDLE process, DWORD pid) {
    std::vector<DWORD> to_end{pid};
    for (std::size_t i = 0; i < to_end.size(); ++i) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) break;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more;
             more = Process32NextW(snapshot, &entry)) {
            if (entry.th32ParentProcessID == to_end[i] &&
                std::find(to_end.begin(), to_end.end(), entry.th32ProcessID) == to_end.end()) {
                to_end.push_back(entry.th32ProcessID);
            }
        }
        CloseHandle(snapshot);
    }
    TerminateProcess(process, 1);
    for (std::size_t i = 1; i < to_end.size(); ++i) {
        HANDLE child = OpenProcess(PROCESS_TERMINATE, FALSE, to_end[i]);
        if (child == nullptr) continue;
        TerminateProcess(child, 1);
        CloseHandle(child);
    }
}

// One argument on a Windows command line, as the C runtime splits it again.
QString WindowsArgument(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') &&
        !argument.contains(u'"')) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"')
            quoted += QString(backslashes * 2 + 1, u'\\');
        else
            quoted += QString(backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted += QString(backslashes * 2, u'\\');
    return quoted + u'"';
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

    // A terminal emulator runs its command in a session of its own, out of reach of a stop.
    if (request.shows_console && !terminal.isEmpty() && !request.stoppable) {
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

// The processes go on when the window closes (the compile finishes without it); only the
// handles are let go.
QtProcessLauncher::~QtProcessLauncher() {
#ifdef Q_OS_WIN
    for (const auto& [pid, tree] : trees_) {
        CloseHandle(tree.job);
        CloseHandle(tree.process);
    }
#endif
}

bool QtProcessLauncher::StopProcessTree(qint64 pid) {
    const auto found = trees_.find(pid);
    if (found == trees_.end()) return false;
#ifdef Q_OS_WIN
    if (found->second.job != nullptr) {
        TerminateJobObject(found->second.job, 1);
    } else {
        TerminateDescendants(found->second.process, static_cast<DWORD>(pid));
    }
    WaitForSingleObject(found->second.process, static_cast<DWORD>(kStopGraceMs));
    return true;
#else
    const pid_t group = static_cast<pid_t>(found->second.group);
    // Never our own group: that would stop the window too.
    if (group <= 1 || group == getpgrp()) {
        kill(static_cast<pid_t>(pid), SIGKILL);
        return true;
    }
    // Asked first, so a tool can tidy up; what is left after the grace is killed.
    kill(-group, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    while (GroupLives(group) && waited.elapsed() < kStopGraceMs) QThread::msleep(10);
    if (GroupLives(group)) kill(-group, SIGKILL);
    return true;
#endif
}

bool QtProcessLauncher::ProgramFound(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool QtProcessLauncher::HasEnded(qint64 pid) {
    const auto found = trees_.find(pid);
    if (found == trees_.end()) return false;
#ifdef Q_OS_WIN
    return WaitForSingleObject(found->second.process, 0) == WAIT_OBJECT_0;
#else
    return !ProcessLives(pid);
#endif
}

bool QtProcessLauncher::Adopt(qint64 pid, const QString& script) {
    if (pid <= 0) return false;
    if (trees_.count(pid) != 0) return !HasEnded(pid);
#ifdef Q_OS_WIN
    (void)script;
    HANDLE process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                    static_cast<DWORD>(pid));
    if (process == nullptr) return false;
    if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT ||
        ProgramFileName(process) != QStringLiteral("cmd.exe")) {
        CloseHandle(process);
        return false;
    }
    HANDLE job =
        OpenJobObjectW(JOB_OBJECT_TERMINATE | JOB_OBJECT_QUERY, FALSE, JobName(pid).c_str());
    trees_[pid] = Tree{0, job, process};
    return true;
#elif defined(__linux__)
    if (!ProcessLives(pid) || !ProcessArguments(pid).contains(script)) return false;
    const pid_t group = getpgid(static_cast<pid_t>(pid));
    trees_[pid] = Tree{group > 0 ? group : 0, nullptr, nullptr};
    return true;
#else
    (void)script;
    return false;
#endif
}

#ifdef Q_OS_WIN
// Started suspended, put into a job of its own and only then let run, so that nothing it starts
// escapes the job. The handle stays: its end is asked for through it.
StartOutcome QtProcessLauncher::StartInJob(const ProcessRequest& request, const LaunchPlan& plan) {
    StartOutcome outcome;
    const QString program = SystemProgram(plan.program);
    QString command_line = WindowsArgument(program);
    for (const QString& argument : plan.arguments) command_line += u' ' + WindowsArgument(argument);
    std::wstring command = command_line.toStdWString();
    const std::wstring program_wide = program.toStdWString();
    const std::wstring folder = plan.working_dir.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(
        request.style == WindowStyle::NormalFocus ? SW_SHOWNORMAL : SW_SHOWMINIMIZED);
    PROCESS_INFORMATION info{};
    const DWORD flags = CREATE_SUSPENDED | CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT;
    if (!CreateProcessW(program_wide.c_str(), command.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        outcome.error = QStringLiteral("Windows error %1").arg(GetLastError());
        return outcome;
    }
    HANDLE job = CreateJobObjectW(nullptr, JobName(info.dwProcessId).c_str());
    if (job != nullptr && !AssignProcessToJobObject(job, info.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    outcome.started = true;
    outcome.pid = static_cast<qint64>(info.dwProcessId);
    trees_[outcome.pid] = Tree{0, job, info.hProcess};
    return outcome;
}
#endif

StartOutcome QtProcessLauncher::Start(const ProcessRequest& request) {
    const LaunchPlan plan = PlanLaunch(request, platform_, terminal_, log_path_);
#ifdef Q_OS_WIN
    if (request.stoppable) return StartInJob(request, plan);
#endif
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
#ifndef Q_OS_WIN
    // A detached process starts in a session and process group of its own, which everything
    // it starts shares.
    if (request.stoppable) {
        const pid_t group = getpgid(static_cast<pid_t>(pid));
        trees_[pid] = Tree{group > 0 ? group : 0, nullptr, nullptr};
    }
#endif
    return outcome;
}

}  // namespace qlix
