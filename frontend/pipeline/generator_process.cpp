// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/generator_process.h"

#include <QFile>
#include <QProcess>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace qlix {
namespace {

// What the generator writes is a picture and a line or two; this bounds a stray program.
constexpr qint64 kMostKeptOutput = 256 * 1024;

// How long a start may take before it counts as failed; the window waits that long at most.
constexpr int kStartTimeoutMs = 10000;

void AppendToLog(const QString& log_path, const ProcessRequest& request, const QByteArray& bytes) {
    if (log_path.isEmpty()) return;
    QFile log(log_path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QString line = QStringLiteral("> ") + request.program;
    for (const QString& argument : request.arguments) line += u' ' + argument;
    log.write((line + u'\n').toLocal8Bit());
    log.write(bytes);
}

}  // namespace

GeneratorProcess::GeneratorProcess(std::function<void(const GeneratorExit&)> on_end)
    : on_end_(std::move(on_end)) {}

GeneratorProcess::~GeneratorProcess() {
    if (!process_) return;
    process_->disconnect();
    // A window closing while its generator runs lets it finish: it writes its files whole
    // or not at all, and a short wait spares it being killed.
    if (process_->state() != QProcess::NotRunning) process_->waitForFinished(3000);
}

bool GeneratorProcess::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

void GeneratorProcess::WaitForEnd(int timeout_ms) {
    if (Running()) process_->waitForFinished(timeout_ms);
}

bool GeneratorProcess::Stop(qint64 pid, int timeout_ms) {
    if (!Running() || process_->processId() != pid) return false;
    process_->kill();
    WaitForEnd(timeout_ms);
    return true;
}

std::optional<StartOutcome> GeneratorProcess::Start(const ProcessRequest& request, Platform flavour,
                                                    const QString& terminal,
                                                    const QString& output_log) {
    const bool in_terminal =
        flavour == Platform::Posix && request.shows_console && !terminal.isEmpty();
    if (in_terminal) return std::nullopt;

    StartOutcome outcome;
    if (Running()) {
        outcome.error = QStringLiteral("The generator is still running.");
        return outcome;
    }
    auto process = std::make_unique<QProcess>();
    process->setProgram(request.program);
    process->setArguments(request.arguments);
    process->setWorkingDirectory(request.working_dir);
    const bool own_console = flavour == Platform::Windows && request.shows_console;
    if (!own_console) {
        // Nothing to type into: the pause at the end reads end of input and goes on.
        process->setStandardInputFile(QProcess::nullDevice());
    }
#ifdef Q_OS_WIN
    const WindowStyle style = request.style;
    process->setCreateProcessArgumentsModifier([style, own_console](
                                                   QProcess::CreateProcessArguments* args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow =
            static_cast<WORD>(style == WindowStyle::NormalFocus ? SW_SHOWNORMAL : SW_SHOWMINIMIZED);
        if (own_console) {
            // The console the user watches is its own, as the generator always had.
            args->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW);
            args->flags |= CREATE_NEW_CONSOLE;
            args->startupInfo->dwFlags &= ~static_cast<DWORD>(STARTF_USESTDHANDLES);
        }
    });
#else
    (void)own_console;
#endif
    QProcess* raw = process.get();
    QObject::connect(raw, &QProcess::finished, raw, [this](int status, QProcess::ExitStatus how) {
        Ended(how == QProcess::CrashExit, status);
    });
    process->start();
    if (!process->waitForStarted(kStartTimeoutMs)) {
        outcome.error = process->errorString();
        return outcome;
    }
    output_log_ = output_log;
    outcome.started = true;
    outcome.pid = process->processId();
    // Where its console would be, the user reads its output in the log.
    if (flavour == Platform::Posix && request.shows_console) outcome.log_path = output_log;
    process_ = std::move(process);
    last_request_ = request;
    return outcome;
}

void GeneratorProcess::Ended(bool crashed, int status) {
    GeneratorExit exit;
    exit.crashed = crashed;
    // Qt gives the signal (POSIX) or the exception code (Windows) of a crash as its status.
    exit.status = status;
    exit.console_output = process_->readAllStandardOutput().right(kMostKeptOutput);
    exit.error_output = process_->readAllStandardError().right(kMostKeptOutput);
    AppendToLog(output_log_, last_request_, exit.console_output + exit.error_output);
    // Not deleted inside its own signal.
    process_.release()->deleteLater();
    on_end_(exit);
}

}  // namespace qlix
