// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window's status bar shows of the compile: its line, the progress bar's value,
// whether Stop is offered and the time since COMPILE, as a pure function of the pipeline's
// state and the clock now. The window only shows it.

#include <QString>

#include "frontend/pipeline/pipeline.h"

namespace qlix {

struct CompileStatus {
    QString text;           // the line; empty before the first compile
    bool running = false;   // the bar and Stop are shown (Stop is offered)
    int bar = 0;            // the bar's value, 0 to kProgressSteps
    qint64 elapsed_ms = 0;  // since COMPILE: up to now while it runs, up to its end after
};

// now_ms: the clock the compile's times were taken on (PipelineEnv::now_ms).
CompileStatus CompileStatusOf(const PipelineState& state, qint64 now_ms);

}  // namespace qlix
