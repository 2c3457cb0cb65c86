// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a generation ended, told from the generator's exit and the files it left: a level is
// offered for COMPILE only when the generator ended well and both of its files are complete.
// Pure functions over bytes.

#include <QByteArray>
#include <QString>
#include <optional>

#include "settings/frontend_dofile.h"

namespace qlix {

// How the generator's process ended, as the window saw it end.
struct GeneratorExit {
    bool crashed = false;  // killed or crashed: no exit status of its own
    // Its exit status when it ended by itself; when it crashed, the signal (POSIX) or the
    // exception code (Windows) that ended it, 0 where unknown.
    int status = 0;
    QByteArray error_output;  // what it wrote to its error stream
    // What it wrote to its console, where the window kept it (its fatal message is there).
    QByteArray console_output = {};
    bool operator==(const GeneratorExit&) const = default;
};

// The generator's exit statuses: the level was written; the layout found no start cell; a
// file could not be written.
inline constexpr int kGeneratorMadeTheLevel = 0;
inline constexpr int kGeneratorFoundNoStart = 1;
inline constexpr int kGeneratorCouldNotWrite = 2;

// Whether the preview is complete: the map's name, the seed line and 64 picture lines of 64
// bytes, each line ended (CR LF or LF).
bool PreviewIsComplete(const QByteArray& preview);

// The seed a preview was drawn from, its second line's "seed: 1234"; nothing when it has none.
std::optional<QByteArray> PreviewSeedText(const QByteArray& preview);
// The seed a map was made from, its worldspawn's "chaptertitle" "Seed: 1234"; nothing when it
// has none.
std::optional<QByteArray> MapSeed(const QByteArray& map);

// Whether the preview is this map's picture: both complete and drawn from one seed. The
// picture follows from the seed alone (the settings place only monsters and items, which it
// does not show), so a preview and a map left by two runs of different seeds, as a run killed
// between putting its two files into place leaves them, are told apart.
bool PreviewShowsMap(const QByteArray& preview, const QByteArray& map);

// A level is well under a few megabytes; this bounds what a stray file can make us read.
inline constexpr qint64 kMostMapBytes = 64 * 1024 * 1024;

// Whether a .map text is complete: not empty, every brace that opens a block closed again, and
// the last line the closing brace of the last entity.
bool MapIsComplete(const QByteArray& map);

// The map with its worldspawn's "wad" key set to `wad` (the texture line for the game
// folder now): nothing when the key already holds it, or when the map has no such key before
// its first brush. The map's other bytes stay as they are.
std::optional<QByteArray> MapWithWad(const QByteArray& map, const QByteArray& wad);

// Why no level is offered after the generator ended, in words for the user: a crash by the
// name of its signal ("Segmentation fault") or exception code ("Access violation"), the
// generator's own error lines where it gave any, what to do, and `kept_map` when the level before
// it is still there, whole with its preview. Nothing when it ended well (status 0).
std::optional<QString> GeneratorFailureText(const GeneratorExit& exit,
                                            const QString& kept_map = QString(),
                                            Platform platform = HostPlatform());

// The message when the generator ended well but its files are not one complete level;
// `problem` says which ("quellix.map is not complete").
QString IncompleteLevelText(const QString& problem, const QString& kept_map = QString());

}  // namespace qlix
