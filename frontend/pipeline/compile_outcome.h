// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a compile that has ended made: whether the level that reached the game's maps folder is
// complete, and when it is not, a message that names the tool and quotes its cause, with the
// tool's last lines as details. Judged from the files the compile leaves, through
// PipelineFiles.

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "frontend/pipeline/compile_progress.h"
#include "frontend/pipeline/compiled_level.h"
#include "frontend/pipeline/pipeline_ports.h"

namespace qlix {

// What COMPILE notes for judging the compile once it has ended.
struct CompileRecord {
    QString built_bsp;                 // the level where the tools compile
    QString game_bsp;                  // its copy in the game's maps folder
    std::optional<QDateTime> started;  // the light file's time
    QString failed_tool_file;          // compile.sh's record of a failed tool; empty on Windows
    QString error_file;                // the tools' own error file (base + ".err")
    // What CSG makes for BSP (base + ".p0", its first hull) where the tools compile; empty
    // when not asked.
    QString csg_output;
    // The tools' own log (base + ".log"): where the batch's tools leave their output for the
    // failure's details, since their console's is gone with its window.
    QString tools_log;
    // The four tools as the script names them.
    std::array<QString, kCompileToolCount> tool_names{
        QStringLiteral("hlcsg"), QStringLiteral("hlbsp"), QStringLiteral("hlvis"),
        QStringLiteral("hlrad")};
    LevelExpectations expected;
};

// Some file systems keep file times to two seconds only.
inline constexpr int kFileTimeSlackSeconds = 2;

// The file was written at `since` or later (any time when nothing is known of `since`).
bool WrittenSince(PipelineFiles& files, const QString& path, const std::optional<QDateTime>& since);

struct CompileJudgement {
    bool complete = false;
    QString message;  // empty when complete
    QString details;  // the failed tool's last lines, for the box's details part
    // The tool the message names as failed ("hlcsg or hlbsp" when the level cannot tell
    // which); empty when it names none.
    QString failed_tool;
};

// The tool whose work is missing from a level judged so: RAD for light, VIS for visibility,
// the first two for a level not written at all.
QString ToolOfVerdict(LevelVerdict verdict, const std::array<QString, kCompileToolCount>& tools);

// tools: the compile's output, tool by tool, where it can be read (the log on Linux).
CompileJudgement JudgeCompile(const CompileRecord& record, PipelineFiles& files,
                              const std::optional<std::vector<ToolOutput>>& tools);

// The level a .bsp file holds: where the tools compile, or in the game's maps folder.
LevelVerdict LevelInFile(const QString& bsp, PipelineFiles& files,
                         const LevelExpectations& expected = {});

// The line added to a failure message when the earlier level went back into maps.
QString EarlierLevelKeptText(const QString& game_bsp);
// ... and when it could not: the game then holds no level of that name, and the copy stays.
QString EarlierLevelNotPutBackText(const QString& game_bsp, const QString& kept);

// What a tool wrote into the tools' own log: the lines after its "BEGIN" line up to the next
// tool's; empty when it began none.
QStringList ToolLinesInToolsLog(const QByteArray& tools_log, const QString& tool);

}  // namespace qlix
