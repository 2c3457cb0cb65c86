// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A compile outlives the window that started it: its tools run on when the window closes.
// While it runs it is written to compile_running.txt beside config.txt, so that the next
// window finds it: still running, that window shows it and follows it to its end; ended
// meanwhile, that window judges what it made and cleans up after it. The file goes when the
// compile ends.

#include <QString>
#include <optional>

#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

inline const QString kRunningCompileFile = QStringLiteral("compile_running.txt");

// Writes the compile whose script has just started; nothing when it was written, else why not.
std::optional<QString> RecordRunningCompile(const Compile& compile, PipelineEnv& env);
// The compile has ended: nothing is left for the next window to find.
void ForgetRunningCompile(PipelineEnv& env);
// Whether the running compile is written down, so the next window will find it.
bool RunningCompileRecorded(PipelineEnv& env);

// The compile written down and whether its script still runs (then it is adopted by the
// launcher, which can stop it and tell its end). Nothing when no compile is written down, or
// the file is not one (it then goes).
struct RecordedCompile {
    Compile compile;
    bool running = false;
};
std::optional<RecordedCompile> ReadRunningCompile(PipelineEnv& env);

// At the window's start: a compile an earlier window left running is shown running and
// followed to its end; one that ended meanwhile is judged now, and the level in the game put
// back or its kept copy removed. Nothing when none was left.
void TakeUpRunningCompile(FrontEndState& state, PipelineEnv& env);

// The words that refuse COMPILE while another window's compile still runs in this folder;
// nothing when none does.
std::optional<QString> CompileRunningElsewhere(const FrontEndState& state, PipelineEnv& env);

}  // namespace qlix
