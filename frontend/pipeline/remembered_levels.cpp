// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/remembered_levels.h"

#include "frontend/pipeline/compile_outcome.h"
#include "frontend/pipeline/generator_end.h"
#include "frontend/pipeline/pipeline.h"

namespace qlix {
namespace {

// Works out from the files on disk which map and level the window can offer again. The preview
// comes first: once complete, its first line names the map, and that map counts only when its
// bytes match the preview. The compiled level is then sought under the same base name, so without
// a generated map no level is reported either.
constexpr qint64 kPreviewBytes = 64 * 1024;

}  // namespace

QString FindGeneratedMap(Platform platform, const QString& files_dir, PipelineFiles& files) {
    const std::optional<QByteArray> preview =
        files.ReadStart(JoinPath(platform, files_dir, kMapPreviewFile), kPreviewBytes);
    if (!preview || !PreviewIsComplete(*preview)) return QString();
    const std::optional<QByteArray> line = FirstCompleteLine(*preview);
    if (!line) return QString();
    const QString map_name = QString::fromLocal8Bit(*line);
    const std::optional<QString> base = WithoutExtension(map_name);
    // Only a plain file name of ours: the preview's line names a file in the program folder.
    if (!base || map_name != CleanMapName(*base) + QStringLiteral(".map")) return QString();
    // The name alone proves little, since a map from another run could bear it; the contents have
    // to fit the preview too.
    const std::optional<QByteArray> bytes =
        files.ReadStart(JoinPath(platform, files_dir, map_name), kMostMapBytes);
    if (!bytes || !PreviewShowsMap(*preview, *bytes)) return QString();
    return map_name;
}

RememberedLevels FindRememberedLevels(Platform platform, const QString& files_dir,
                                      const QString& game_dir, PipelineFiles& files) {
    RememberedLevels found;
    found.generated_map = FindGeneratedMap(platform, files_dir, files);
    if (found.generated_map.isEmpty()) return found;
    const QString map = JoinPath(platform, files_dir, found.generated_map);
    const std::optional<QString> base = WithoutExtension(found.generated_map);

    if (game_dir.isEmpty()) return found;
    const QString bsp = GameMapsBsp(platform, game_dir, *base);
    const std::optional<QDateTime> map_time = files.LastModified(map);
    const std::optional<QDateTime> bsp_time = files.LastModified(bsp);
    // Equal times pass: a map and a level both stamped 12:05 count, a level of 12:04 does not. The
    // level's contents are examined only once both times are known and fit.
    if (map_time && bsp_time && *bsp_time >= *map_time &&
        LevelInFile(bsp, files) == LevelVerdict::Complete) {
        found.compiled_level = *base + QStringLiteral(".bsp");
    }
    return found;
}

}  // namespace qlix
