// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compile runner: does a compile's steps before its script and after it ends through the
// pipeline's ports, follows the script's own steps through their output and files, reports
// each step's start, progress and end to the host, and has one way back, which undoes the
// steps done so far in reverse. ClickCompile, StopCompile and CheckCompileDone (pipeline.h)
// are built from these.

#include <QString>
#include <optional>

#include "frontend/pipeline/compile_outcome.h"
#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

// Does the steps before the script, up to and with its start. Nothing when all went well;
// otherwise why the first that failed did, and the steps before it are still done (for
// UndoCompile). started: the script's start, when it did start.
std::optional<QString> RunStepsBeforeScript(Compile& compile, PipelineEnv& env,
                                            StartOutcome& started);

// The one way back: undoes every step done so far, last first. A script still running is
// stopped with everything it started; a level it may have copied into the game goes, and the
// one the game had goes back; the copy kept of it, the marker of this compile and the light
// file go. False when the game's level could not be put back whole: its copy then stays.
bool UndoCompile(Compile& compile, PipelineEnv& env);

// How the script stands: running, ended (its marker gone), or ended before deleting its
// marker (which then goes).
enum class ScriptEnd { Running, Ended, EndedEarly };
ScriptEnd ScriptEndOf(const Compile& compile, PipelineEnv& env);

// The script has ended so: the runner judges what it made, and PLAY! offers the level, or
// the way back undoes the compile and the user reads why.
void FinishCompile(FrontEndState& state, PipelineEnv& env, ScriptEnd script);

// What the judging of an ended compile reads, from its plan and progress.
CompileRecord RecordOf(const Compile& compile);

// The index of the plan's first step of a kind; the number of steps when it has none.
std::size_t StepIndex(const CompilePlan& plan, CompileStepKind kind);

}  // namespace qlix
