// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window shows again on start from its last run: the generated map still waiting in
// the program folder (named by the first line of its preview, both files whole and of one
// run) and, when the game's maps folder holds that map's compiled level, complete and newer
// than the map, that level.

#include <QString>

#include "frontend/pipeline/pipeline_ports.h"
#include "frontend/pipeline/pipeline_texts.h"

namespace qlix {

struct RememberedLevels {
    QString generated_map;   // e.g. quellix.map; empty when none waits
    QString compiled_level;  // e.g. quellix.bsp; empty when none is ready to play
};

// The generated map waiting in the program folder: the one its preview names, complete, with
// that preview as its picture. Empty when none waits.
QString FindGeneratedMap(Platform platform, const QString& files_dir, PipelineFiles& files);

RememberedLevels FindRememberedLevels(Platform platform, const QString& files_dir,
                                      const QString& game_dir, PipelineFiles& files);

}  // namespace qlix
