// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_status.h"

#include "frontend/pipeline/compile_timing.h"

namespace qlix {
namespace {

// The tools the script has begun, by the names the plan gives them: nothing when its output
// cannot be read here.
std::optional<std::vector<ToolOutput>> ToolsBegun(const Compile& compile) {
    const std::optional<int> begun = compile.progress.tools_begun;
    if (!begun) return std::nullopt;
    std::vector<ToolOutput> tools;
    for (const CompileStep* step : ToolSteps(compile.plan)) {
        if (static_cast<int>(tools.size()) >= *begun) break;
        tools.push_back({step->tool, {}});
    }
    return tools;
}

// The folder the compiled level was copied into: the game's maps folder.
QString GameMapsFolder(const CompilePlan& plan) {
    const CompileStep* copy = FindStep(plan, CompileStepKind::JudgeCopy);
    if (copy == nullptr) return {};
    const QChar separator = plan.platform == Platform::Windows ? u'\\' : u'/';
    return copy->file.left(copy->file.lastIndexOf(separator));
}

QString EndedText(const Compile& compile, const CompileOutcome& outcome, qint64 elapsed_ms) {
    switch (outcome.end) {
        case CompileEnd::Stopped:
            return QStringLiteral("Compile stopped");
        case CompileEnd::Compiled:
            return CompileEndedText(CompiledLevelName(compile.plan), std::nullopt, elapsed_ms) +
                   QStringLiteral(" into ") + GameMapsFolder(compile.plan);
        case CompileEnd::Failed:
            break;
    }
    // The tool the failure's message named: on Windows every tool runs and leaves its name in
    // the tools' log, so the last one there is not the one that failed.
    std::optional<ToolOutput> failed;
    if (!outcome.failed_tool.isEmpty()) failed = ToolOutput{outcome.failed_tool, {}};
    return CompileEndedText(QString(), failed, elapsed_ms);
}

}  // namespace

CompileStatus CompileStatusOf(const PipelineState& state, qint64 now_ms) {
    CompileStatus status;
    if (!state.compile) return status;
    const Compile& compile = *state.compile;
    const qint64 clicked = compile.progress.clicked_ms;
    if (!compile.outcome) {
        status.running = true;
        status.bar = compile.progress.bar;
        status.elapsed_ms = now_ms - clicked;
        status.text = CompileRunningText(ToolsBegun(compile), status.elapsed_ms);
        if (const std::optional<QString> left = TimeLeftOf(compile, now_ms)) {
            status.text += QStringLiteral(", ") + *left;
        }
        return status;
    }
    status.elapsed_ms = compile.outcome->ended_ms - clicked;
    status.text = EndedText(compile, *compile.outcome, status.elapsed_ms);
    return status;
}

}  // namespace qlix
