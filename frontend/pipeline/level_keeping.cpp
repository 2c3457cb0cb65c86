// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/level_keeping.h"

#include <string>

#include "frontend/core/text_files.h"

namespace qlix {

// Turns a generated map's settings and seed into a level code, and uses that code again when a
// compile ends. The seed comes from the preview or from the typed text, and the code made from it
// reaches the compile in its plan. There it is decoded back into settings and seed, which go into
// the library with the level. Playing a kept level is a separate path: it copies the level into
// the game, starts the game and closes the window.
std::optional<LevelSeed> GeneratedLevelSeed(const SettingsTexts& settings,
                                            const QByteArray& preview) {
    const std::optional<std::uint32_t> named = PreviewSeed(preview);
    const std::string typed = FromFileString(settings.seed_text).toStdString();
    // The texts are compared, not the values: with 1234 in the preview, a typed "1234" gives the
    // number, while "01234" or a word stays text. For a Random level the typed text is not looked
    // at.
    const bool number = named && (!settings.seed_specified || typed == std::to_string(*named));
    // Built in place: a variant with a string copied into an optional draws a false
    // maybe-uninitialized warning from GCC 12 with the sanitizers on.
    if (number) return std::optional<LevelSeed>(std::in_place, std::in_place_index<0>, *named);
    // A Random level has no typed text to fall back on, so without a number there is no seed.
    if (!settings.seed_specified) return std::nullopt;
    return std::optional<LevelSeed>(std::in_place, std::in_place_index<1>, typed);
}

QString GeneratedLevelCode(const SettingsTexts& settings, const QByteArray& preview) {
    const std::optional<LevelSeed> seed = GeneratedLevelSeed(settings, preview);
    if (!seed) return {};
    return QString::fromStdString(EncodeLevelCode(LevelCodeContentOf(settings, *seed)));
}

std::optional<QString> SeedOfLevelCode(const QString& code) {
    const auto decoded = DecodeLevelCode(code.toStdString());
    const auto* content = std::get_if<LevelCodeContent>(&decoded);
    if (content == nullptr) return std::nullopt;
    return QString::fromStdString(LevelSeedText(content->seed));
}

QString KeptLevelDuringCompileText(const QString& name) {
    return QStringLiteral("A compile is running: play ") + name +
           QStringLiteral(" when it has ended.");
}

QString LevelNotKeptText(const QString& level, const QString& why) {
    return level + QStringLiteral(" is in the game, but it could not be kept in your levels: ") +
           why + u'.';
}

std::optional<QString> KeepCompiledLevel(Compile& compile, PipelineEnv& env) {
    const CompilePlan& plan = compile.plan;
    const CompileStep* keep = FindStep(plan, CompileStepKind::KeepInLibrary);
    const CompileStep* preview = FindStep(plan, CompileStepKind::KeepPreview);
    // Returning here leaves the preview's copy in place; past this point it is removed whatever
    // happens.
    if (keep == nullptr || preview == nullptr || plan.level_code.isEmpty()) return std::nullopt;
    const auto decoded = DecodeLevelCode(plan.level_code.toStdString());
    const auto* content = std::get_if<LevelCodeContent>(&decoded);
    // Three results: empty when the file system keeps no levels, a KeptLevel on success, a QString
    // with the reason on failure.
    std::optional<std::variant<KeptLevel, QString>> kept;
    if (content == nullptr) {
        kept = QStringLiteral("its level code is damaged");
    } else {
        // Rebuilt from the plan's code, so settings changed in the window during the compile do
        // not reach the kept level.
        SettingsTexts settings;
        ApplyLevelCode(*content, settings);
        const LevelToKeep level{keep->source,
                                preview->file,
                                plan.base,
                                settings,
                                content->seed,
                                plan.profile,
                                QDateTime::fromMSecsSinceEpoch(env.now_ms()).toUTC()};
        kept = env.files.KeepLevel(keep->file, level);
    }
    // Kept or not, the preview's copy has done its work.
    env.files.Remove(preview->file);
    if (!kept) return std::nullopt;
    if (const auto* level = std::get_if<KeptLevel>(&*kept)) {
        env.host.LevelKept(*level);
        return std::nullopt;
    }
    return LevelNotKeptText(CompiledLevelName(plan), std::get<QString>(*kept));
}

void PlayKeptLevel(FrontEndState& state, PipelineEnv& env, const KeptLevel& level) {
    if (!env.host.EnsureFolders()) return;
    // The compile would copy its level over a kept one of the same name, and closing the
    // window would leave it unfollowed.
    if (CompileRunning(state.pipeline)) {
        Report(state, env, KeptLevelDuringCompileText(level.name));
        return;
    }
    // A value here is the reason for failure; the copy comes before the start because the game is
    // started on this level by name.
    if (const std::optional<QString> why =
            env.files.PutKeptLevelIntoGame(level, state.folders.game_dir, env.platform)) {
        Report(state, env,
               QStringLiteral("Could not put ") + level.name +
                   QStringLiteral(".bsp into the game: ") + *why + u'.');
        return;
    }
    const ProcessRequest request =
        GameRequest(env.platform, env.files_dir, state.folders.game_dir, level.name, env.files);
    const StartOutcome outcome = env.launcher.Start(request);
    // The copied level stays in the game, and the state is left as it was, so a compiled level can
    // still be played.
    if (!outcome.started) {
        Report(state, env, StartFailureText(request.program, outcome.error));
        return;
    }
    // As after PLAY!: the window closes with nothing left to offer.
    state.pipeline.compiled_level.clear();
    state.pipeline.play_enabled = false;
    env.host.ShowState(state);
    env.host.CloseWindow();
}

}  // namespace qlix
