// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compile's time: the threads and options its tools are given on this machine, the time
// left the status line tells from the compiles made before, and the record a compile that
// made its level adds to them.

#include <QString>
#include <optional>

#include "frontend/core/compile_estimate.h"
#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

// The processors the tools are given: the machine's, at most what they can take.
int ToolThreads(const PipelineEnv& env);

// The plan for compiling the map waiting under GENERATE, its tools given the thread count and
// the profile's options as the player keeps them. A problem with the player's options is
// shown (the file is then kept aside, so it is told once) and the shipped ones are used.
std::optional<CompilePlan> PlanCompileHere(const FrontEndState& state, PipelineEnv& env,
                                           const CompileFolders& folders);

// At COMPILE: the threads, the map's size and, from the compiles before, the estimate.
void StartTiming(Compile& compile, CompileProfile profile, PipelineEnv& env);

// The tools seen to have begun by now: each new one's start is the clock now.
void NoteToolsBegun(CompileTiming& timing, int tools_begun, qint64 now_ms);

// "about 0:12 left" while the compile runs, once an estimate exists; nothing before.
std::optional<QString> TimeLeftOf(const Compile& compile, qint64 now_ms);

// Each tool's seconds in an ended compile, from the starts seen: a tool whose start was not
// seen shares the time of the one before it with it.
PerTool<double> ToolSeconds(const CompileTiming& timing, qint64 ended_ms);

// A compile that made its level goes into the history beside config.txt.
void RecordCompileTimes(const Compile& compile, PipelineEnv& env);

}  // namespace qlix
