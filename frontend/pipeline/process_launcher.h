// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Process start for the pipeline. On Windows a process starts with its window style and
// Windows gives each console program its console window. Elsewhere a process whose console
// the user watches runs in the desktop's terminal emulator when there is one; otherwise its
// output, like that of every other started process, goes to the pipeline log in the
// program folder, which the window then shows. Programs always get an argument list, never
// a command line for a shell.

#include <QString>
#include <QStringList>
#include <map>

#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {

// How a request is started on this system.
struct LaunchPlan {
    QString program;
    QStringList arguments;
    QString working_dir;
    QString output_file;  // empty: output stays with a terminal or console window
    bool null_input = false;
    bool show_log = false;  // the user should see output_file
    // Where output that stays with a terminal is copied to as well; empty: nowhere.
    QString copy_file;
};

// terminal: the terminal emulator's program, empty when there is none to use.
LaunchPlan PlanLaunch(const ProcessRequest& request, Platform platform, const QString& terminal,
                      const QString& log_path);

// x-terminal-emulator when it is on the search path, else empty.
QString FindTerminalEmulator();

// The log is started afresh once it has grown past this size.
inline constexpr qint64 kMaxLogBytes = 1 << 20;

// How long a stopped process tree is given to end by itself before it is killed.
inline constexpr int kStopGraceMs = 400;

class QtProcessLauncher final : public ProcessLauncher {
public:
    QtProcessLauncher(QString terminal, QString log_path, Platform platform = HostPlatform());
    ~QtProcessLauncher() override;
    QtProcessLauncher(const QtProcessLauncher&) = delete;
    QtProcessLauncher& operator=(const QtProcessLauncher&) = delete;

    StartOutcome Start(const ProcessRequest& request) override;
    // Linux: the process group the process was started in (every process it starts stays in
    // it); Windows: the job object it was started in.
    bool StopProcessTree(qint64 pid) override;
    bool HasEnded(qint64 pid) override;
    // Linux: /proc names the script among the process's arguments; Windows: the process is
    // the command interpreter, and its job is found by the name it was given at the start.
    bool Adopt(qint64 pid, const QString& script) override;
    bool ProgramFound(const QString& program) override;

private:
    // What a stoppable start keeps: the process group (POSIX) or the job and process handles
    // (Windows).
    struct Tree {
        qint64 group = 0;
        void* job = nullptr;
        void* process = nullptr;
    };
#ifdef Q_OS_WIN
    StartOutcome StartInJob(const ProcessRequest& request, const LaunchPlan& plan);
#endif

    QString terminal_;
    QString log_path_;
    Platform platform_;
    std::map<qint64, Tree> trees_;
};

}  // namespace qlix
