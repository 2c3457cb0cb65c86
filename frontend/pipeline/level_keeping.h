// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping the player's levels: the level code of a generated map (the settings GENERATE made
// it with and the seed its preview names), the last step of a compile that made a level,
// and putting a kept level into the game for Play in the Levels window.

#include <QByteArray>
#include <QString>
#include <optional>

#include "frontend/core/level_library.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {

// The seed a code gives a generated level: the number its preview names for a Random level or
// for a seed typed as that very number, the seed text otherwise; nothing for a Random level
// whose preview names no seed.
std::optional<LevelSeed> GeneratedLevelSeed(const SettingsTexts& settings,
                                            const QByteArray& preview);
// The generated level's code; empty when its seed is not known.
QString GeneratedLevelCode(const SettingsTexts& settings, const QByteArray& preview);
// The seed a code holds, as the seed box shows it; nothing for a text that is no code.
std::optional<QString> SeedOfLevelCode(const QString& code);

// The last step of a compile judged complete: the level, its preview and its code kept among
// the player's levels. Nothing when it was kept or there was nothing to keep (no code, a file
// system that keeps none); otherwise what the player reads: the level is in the game all the
// same.
std::optional<QString> KeepCompiledLevel(Compile& compile, PipelineEnv& env);

// The words for a level that is in the game but could not be kept.
QString LevelNotKeptText(const QString& level, const QString& why);
QString KeptLevelDuringCompileText(const QString& name);

// Play in the Levels window: the kept level into the game's maps under its name, and the game
// started on it as PLAY! starts it, the window closing as it does then. A level of that name
// in the game is replaced only by a whole copy; on any failure the player reads why and the
// window stays. Not while a compile runs.
void PlayKeptLevel(FrontEndState& state, PipelineEnv& env, const KeptLevel& level);

}  // namespace qlix
