// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Play a New Level: GENERATE with the window's settings, COMPILE with the chosen profile and
// PLAY!, one after another, each done as its button does it. The chain is a fact of the
// pipeline's state: the generation's end and the compile's end look at it and start the next
// step. A step that fails stops it there with that step's own message; Stop ends the step
// under way and the chain with it.

#include "frontend/pipeline/pipeline.h"

namespace qlix {

// Where the preview shown before the chain's generation is kept until the generation ends.
inline const QString kKeptPreviewFile = QStringLiteral("previous_preview.txt");

// Play a New Level can start: no step runs.
bool NewLevelAvailable(const PipelineState& state);

// Starts the chain with its generation. Nothing while a step runs.
void PlayNewLevel(FrontEndState& state, PipelineEnv& env);

// The step under way has ended: the chain goes on with the next one, or ends when it failed
// or was stopped. Called after everything that may end a step; nothing without a chain.
void AdvanceChain(FrontEndState& state, PipelineEnv& env);

// Stop is offered: a compile runs, or the chain's generation does.
bool StopOffered(const PipelineState& state);

// Stop: the chain's generation ends (qlix_gen stops, the map that waited for COMPILE and the
// preview before stay), or the running compile stops; the chain ends either way.
void StopRunningStep(FrontEndState& state, PipelineEnv& env);

}  // namespace qlix
