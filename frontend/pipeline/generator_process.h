// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator run as a child of the window, so that the window learns how it ended (its exit
// status, or that it was killed) and what it wrote to its error stream: a level is offered
// only after a generator that ended well.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"

class QProcess;

namespace qlix {

class GeneratorProcess {
public:
    explicit GeneratorProcess(std::function<void(const GeneratorExit&)> on_end);
    ~GeneratorProcess();
    GeneratorProcess(const GeneratorProcess&) = delete;
    GeneratorProcess& operator=(const GeneratorProcess&) = delete;

    // Starts the request as a child. Its output goes to the log (output_log, appended when it
    // ends; empty: nowhere), its error stream is kept for on_end as well. On Windows a console
    // the user watches is the generator's own window. Nothing when the request runs in a
    // terminal emulator (terminal not empty and the console shown), whose end says nothing
    // of the generator's: start it the usual way then.
    std::optional<StartOutcome> Start(const ProcessRequest& request, Platform flavour,
                                      const QString& terminal, const QString& output_log);

    bool Running() const;
    // Waits at most this long for the running generator to end; its end is reported first.
    void WaitForEnd(int timeout_ms);
    // Ends the running generator when it is this process, waiting at most this long for its
    // end (reported first). False when it is not the one running.
    bool Stop(qint64 pid, int timeout_ms);

private:
    void Ended(bool crashed, int status);

    std::function<void(const GeneratorExit&)> on_end_;
    std::unique_ptr<QProcess> process_;
    ProcessRequest last_request_;
    QString output_log_;
};

}  // namespace qlix
