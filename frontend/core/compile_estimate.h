// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a compile will take, from the compiles this machine made before: each tool's time
// in compiles of the same profile on the same number of threads, scaled by the level's size
// unless its plain time has predicted those compiles better. Kept in a small file beside
// config.txt. Nothing is estimated before the first such compile.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "frontend/core/compile_profile.h"

namespace qlix {

// One finished compile.
struct CompileTimeRecord {
    CompileProfile profile = CompileProfile::Normal;
    int threads = 1;
    // The .map's size in bytes.
    qint64 level_bytes = 0;
    PerTool<double> seconds;
    friend bool operator==(const CompileTimeRecord&, const CompileTimeRecord&) = default;
};
// Oldest first.
using CompileHistory = std::vector<CompileTimeRecord>;

inline const QString kCompileHistoryFile = QStringLiteral("compile_times.txt");
// The history keeps this many compiles of one profile on one thread count, and this many in
// all: enough to follow the machine, few enough to read at every compile.
inline constexpr std::size_t kRecordsPerProfile = 8;
inline constexpr std::size_t kMaxRecords = 48;

// One line per compile: "Normal 15 482133 0.312 0.118 0.540 0.801" (profile, threads, bytes,
// then each tool's seconds), CR LF after each.
QByteArray CompileHistoryBytes(const CompileHistory& history);
// The records of these bytes; a line that is not one is left out.
CompileHistory ParseCompileHistory(const QByteArray& bytes);

// The history with the record added last, the oldest records dropped past the limits.
CompileHistory WithRecord(CompileHistory history, const CompileTimeRecord& record);

// The file in files_dir; empty when it is missing, unreadable or too large to be one.
CompileHistory ReadCompileHistory(const QString& files_dir);
// Adds a finished compile to the file. Nothing when saved; otherwise why not (the old file
// kept).
std::optional<QString> RecordCompile(const QString& files_dir, const CompileTimeRecord& record);

// Each tool's seconds for a compile of this profile, thread count and level size; nothing
// when the history holds no such compile.
std::optional<PerTool<double>> EstimateCompile(const CompileHistory& history,
                                               CompileProfile profile, int threads,
                                               qint64 level_bytes);

// The seconds left when the first tools_done tools have finished and the one running has run
// seconds_in_tool. A tool running longer than estimated has nothing left.
double SecondsLeft(const PerTool<double>& estimate, int tools_done, double seconds_in_tool);

// The status line's words for it: "about 0:12 left", "about 1:05 left"; "almost done" once
// less than a second is left.
QString TimeLeftText(double seconds_left);

}  // namespace qlix
