// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_timing.h"

#include <algorithm>

#include "frontend/core/compile_options.h"
#include "frontend/core/processors.h"

namespace qlix {

// Without a processor_count port, or with a count below 1, this gives 1; a count above
// kMaxToolThreads is cut to it.
int ToolThreads(const PipelineEnv& env) {
    return std::clamp(env.processor_count ? env.processor_count() : 1, 1, kMaxToolThreads);
}

std::optional<CompilePlan> PlanCompileHere(const FrontEndState& state, PipelineEnv& env,
                                           const CompileFolders& folders) {
    const ReadOptions options = LoadCompileOptions(env.files_dir);
    if (options.problem) env.host.ShowMessage(*options.problem);
    ToolArguments added;
    if (env.processor_count) {
        // A missing port counts as no, so the tools are let rise only when it is there and says
        // yes.
        const bool may_rise =
            env.tools_may_rise_above_desktop && env.tools_may_rise_above_desktop();
        added = ToolThreadArguments(env.platform, env.processor_count(), may_rise);
    }
    return PlanCompile(env.platform, state.pipeline.generated_map, folders, state.compile_profile,
                       added, options.table);
}

void StartTiming(Compile& compile, CompileProfile profile, PipelineEnv& env) {
    CompileTiming& timing = compile.progress.timing;
    timing.profile = profile;
    timing.threads = ToolThreads(env);
    // A map whose size cannot be read counts as 0 bytes, and the compile goes on.
    timing.level_bytes =
        env.files.Size(JoinPath(env.platform, compile.plan.files_dir, compile.plan.map))
            .value_or(0);
    timing.estimate = EstimateCompile(ReadCompileHistory(env.files_dir), profile, timing.threads,
                                      timing.level_bytes);
    // The first tool counts as begun at the click, so the list holds one start from here on and
    // NoteToolsBegun adds only the later tools.
    timing.tool_started_ms = {compile.progress.clicked_ms};
}

void NoteToolsBegun(CompileTiming& timing, int tools_begun, qint64 now_ms) {
    // Clamped before the cast, as a negative count would turn into a huge size. The list only
    // grows: tools first seen in the same check all get the same start.
    const auto begun = static_cast<std::size_t>(std::clamp(tools_begun, 0, kCompileToolCount));
    while (timing.tool_started_ms.size() < begun) timing.tool_started_ms.push_back(now_ms);
}

std::optional<QString> TimeLeftOf(const Compile& compile, qint64 now_ms) {
    const CompileTiming& timing = compile.progress.timing;
    if (!timing.estimate || compile.outcome || timing.tool_started_ms.empty()) return std::nullopt;
    // The index of the last tool seen to begin: three starts give 2.
    const int running = static_cast<int>(timing.tool_started_ms.size()) - 1;
    const double in_tool = static_cast<double>(now_ms - timing.tool_started_ms.back()) / 1000.0;
    return TimeLeftText(SecondsLeft(*timing.estimate, running, in_tool));
}

// With four tools, starts at 0 and 4000 ms and an end at 34000 ms, the first tool gets 4 seconds
// and the other three share 30, 10 each.
PerTool<double> ToolSeconds(const CompileTiming& timing, qint64 ended_ms) {
    PerTool<double> seconds;
    const std::vector<qint64>& starts = timing.tool_started_ms;
    if (starts.empty()) return seconds;
    // The tools not seen to begin ran after the last one seen, in the time up to the end: the
    // time from the last start seen is split evenly among it and them.
    const std::size_t seen = std::min(starts.size(), kCompileTools.size());
    for (std::size_t i = 0; i + 1 < seen; ++i) {
        seconds.of_tool[i] = static_cast<double>(starts[i + 1] - starts[i]) / 1000.0;
    }
    // seen is at least 1 after the return above and at most the number of tools, so rest is never
    // 0 and the division below holds.
    const std::size_t rest = kCompileTools.size() - (seen - 1);
    const double tail = static_cast<double>(std::max<qint64>(0, ended_ms - starts[seen - 1])) /
                        1000.0 / static_cast<double>(rest);
    for (std::size_t i = seen - 1; i < kCompileTools.size(); ++i) seconds.of_tool[i] = tail;
    return seconds;
}

void RecordCompileTimes(const Compile& compile, PipelineEnv& env) {
    // The outcome must be set before this call, as its ended_ms closes the last tool's time.
    // Stopped and failed compiles are left out, so their times do not enter later estimates.
    if (!compile.outcome || compile.outcome->end != CompileEnd::Compiled) return;
    CompileTimeRecord record;
    record.profile = compile.progress.timing.profile;
    record.threads = compile.progress.timing.threads;
    record.level_bytes = compile.progress.timing.level_bytes;
    record.seconds = ToolSeconds(compile.progress.timing, compile.outcome->ended_ms);
    // A history that cannot be written only leaves the next estimate as it was.
    (void)RecordCompile(env.files_dir, record);
}

}  // namespace qlix
