// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder the tools compile in keeps only what the last compile needs: compile.sh's work
// folder is ours and is emptied at each compile's start; the batch compiles in the player's
// own tools folder, where only the files the previous compile of ours made there go.

#include <QStringList>
#include <optional>

#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

// The files a compile of the plan makes where the tools compile: the map's copy, the light
// file and what the tools write beside them.
QStringList CompileFolderFiles(const CompilePlan& plan);

// Before the plan's compile: the earlier compiles' files go from the folder it compiles in.
// On Windows only those the previous compile (ended) made, written since it started.
void ClearCompileFolder(const CompilePlan& plan, PipelineEnv& env,
                        const std::optional<Compile>& previous);

}  // namespace qlix
