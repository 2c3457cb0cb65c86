// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_folder.h"

#include <array>

#include "frontend/pipeline/compile_outcome.h"

namespace qlix {
namespace {

// What the four tools write beside the map, by its base name.
constexpr std::array<const char*, 15> kToolFileEndings = {
    ".bsp", ".p0",  ".p1",  ".p2",  ".p3",  ".prt", ".pts", ".lin",
    ".ext", ".wa_", ".err", ".log", ".hsz", ".inc", ".wic",
};

}  // namespace

QStringList CompileFolderFiles(const CompilePlan& plan) {
    const auto in = [&plan](const QString& name) {
        return JoinPath(plan.platform, plan.compile_dir, name);
    };
    QStringList files{in(plan.map), in(LightFileName(plan.base))};
    for (const char* ending : kToolFileEndings) files << in(plan.base + QLatin1String(ending));
    return files;
}

void ClearCompileFolder(const CompilePlan& plan, PipelineEnv& env,
                        const std::optional<Compile>& previous) {
    if (plan.platform != Platform::Windows) {
        for (const QString& file : env.files.FilesIn(plan.compile_dir)) env.files.Remove(file);
        return;
    }
    if (!previous || !previous->outcome) return;
    const QStringList files = CompileFolderFiles(previous->plan);
    // The batch's copy keeps the map's own time, from before the compile: it is ours all the
    // same, since the batch copied it over whatever had that name.
    env.files.Remove(files.front());
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (WrittenSince(env.files, files[i], previous->progress.started)) {
            env.files.Remove(files[i]);
        }
    }
}

}  // namespace qlix
