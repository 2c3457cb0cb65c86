// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many threads the compile tools run on, and the arguments that tell them so. The count
// comes through a plain function value, so a test can give any machine's count.

#include <QStringList>
#include <functional>

#include "frontend/core/compile_options.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// The processors this process may run on (its affinity on Linux; what Windows reports, the
// number the Windows tools read themselves).
using ProcessorCount = std::function<int()>;
int SystemProcessorCount();

// VIS and RAD crash with more threads than this.
inline constexpr int kMaxToolThreads = 64;

// The arguments Quellix adds to each tool's own options, for a machine of this many
// processors; none for a tool that needs none.
// - Linux builds never look for the processors and run on one thread: CSG, VIS and RAD get
//   -threads N (N at most 64). BSP gets none: it reads the number and drops it.
// - The tools' settings.txt adds -low, nice 19, unless -high or -low is given: every tool gets
//   -high. On Linux it asks for nice -20, which a player's process is not allowed (its nice
//   limit is 0 unless raised), so the tools keep Quellix's priority, the one the desktop gives
//   the programs the player starts. Where the tools may rise above it (root, a raised nice
//   limit), they get no -high and stay behind the desktop, at nice 19.
// - Windows builds find the processors themselves, but fall back to one thread above 32: only
//   then do CSG, VIS and RAD get -threads N. No -high there: it is a real high priority,
//   above the desktop's.
// They go before the player's options, so an option the player types (-low) wins.
ToolArguments ToolThreadArguments(Platform platform, int processors,
                                  bool may_rise_above_desktop = false);

// Whether a tool started now could take a lower nice than Quellix's own: run by root, or with
// a nice limit that allows it. False outside Linux.
bool ToolsMayRiseAboveDesktop();

}  // namespace qlix
