// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/compile_plan.h"

#include <QDir>
#include <QUrl>
#include <algorithm>
#include <array>
#include <map>

#include "frontend/core/level_library.h"

namespace qlix {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One tool's step: its program as the script calls it (the batch by its name from the tools
// folder it works in, compile.sh by its full path) and its arguments: Quellix's own (the thread
// count, the priority), the profile's options, then the map's base name.
CompileStep ToolStep(Platform platform, const CompileFolders& folders, CompileTool tool,
                     const ToolArguments& added, const ToolArguments& options,
                     const QString& base) {
    CompileStep step;
    step.kind = CompileStepKind::RunTool;
    step.tool = QString::fromLatin1(ToolName(folders.tools, tool));
    // A tools folder typed without its leading / counts from the program folder, where the
    // script starts out.
    step.program = platform == Platform::Windows
                       ? step.tool
                       : QDir(folders.files_dir)
                             .filePath(JoinPath(Platform::Posix, folders.tools_dir, step.tool));
    step.arguments = added[tool] + options[tool];
    step.arguments << base;
    return step;
}

CompileStep FileStep(CompileStepKind kind, const QString& file, const QString& source = {}) {
    CompileStep step;
    step.kind = kind;
    step.file = file;
    step.source = source;
    return step;
}

// The steps around the tools, with the files each makes, keeps or judges.
std::vector<CompileStep> PlanSteps(const CompilePlan& plan, const CompileFolders& folders,
                                   const ToolArguments& added, const ToolArguments& options) {
    const Platform p = plan.platform;
    const QString in_files = JoinPath(p, plan.files_dir, plan.map);
    const QString built = JoinPath(p, plan.compile_dir, CompiledLevelName(plan));
    const QString game = GameMapsBsp(p, plan.game_dir, plan.base);
    std::vector<CompileStep> steps;
    if (p != Platform::Windows)
        steps.push_back(FileStep(CompileStepKind::MakeWorkFolder, plan.compile_dir));
    steps.push_back(FileStep(CompileStepKind::SetWadLine, in_files, in_files));
    steps.push_back(FileStep(CompileStepKind::KeepPreview,
                             JoinPath(p, plan.files_dir, kCompiledPreviewFile),
                             JoinPath(p, plan.files_dir, kMapPreviewFile)));
    steps.push_back(FileStep(CompileStepKind::WriteLightFile,
                             JoinPath(p, plan.compile_dir, LightFileName(plan.base))));
    steps.push_back(FileStep(CompileStepKind::KeepGameLevel,
                             JoinPath(p, plan.files_dir, kPreviousLevelFile), game));
    steps.push_back(
        FileStep(CompileStepKind::PlaceMarker, JoinPath(p, plan.files_dir, kCompileMarkerFile)));
    steps.push_back(
        FileStep(CompileStepKind::WriteScript, JoinPath(p, plan.files_dir, CompileScriptName(p))));
    steps.push_back(
        FileStep(CompileStepKind::StartScript, JoinPath(p, plan.files_dir, CompileScriptName(p))));
    for (const CompileTool tool : kCompileTools) {
        steps.push_back(ToolStep(p, folders, tool, added, options, plan.base));
    }
    steps.push_back(FileStep(CompileStepKind::CopyIntoGame, game, built));
    steps.push_back(FileStep(CompileStepKind::JudgeLevel, built));
    steps.push_back(FileStep(CompileStepKind::JudgeCopy, game));
    steps.push_back(FileStep(CompileStepKind::KeepInLibrary,
                             JoinPath(p, plan.files_dir, kLevelsFolderName), built));
    return steps;
}

// A folder in double quotes on a batch line. Quotes keep blanks, & and the like literal, but
// the batch still expands %...% inside them: a folder named with a % would name another
// folder, so each % is doubled, which the batch reads back as one.
QString BatchQuoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'%', QStringLiteral("%%"));
    return u'"' + escaped + u'"';
}

// A tool's line in the batch: its name and its arguments, one blank between each.
QString BatchToolLine(const CompileStep& step) {
    return (QStringList{step.program} + step.arguments).join(u' ');
}

// An option of ours is one word for /bin/sh as it is; anything else is quoted.
QString ShellWord(const QString& text) {
    const bool plain = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_' || c == u'=';
    });
    return plain ? text : ShellQuote(text);
}

// A tool's line in compile.sh: its options as words, the map's name quoted (it comes from the
// user), and what a failure does: nothing reaches the game, the failed tool's name and status
// go into kFailedToolFile, and the marker goes all the same.
QString ShellToolLine(const CompilePlan& plan, const CompileStep& step) {
    QStringList words{ShellQuote(step.program)};
    for (qsizetype i = 0; i + 1 < step.arguments.size(); ++i) {
        words << ShellWord(step.arguments[i]);
    }
    if (!step.arguments.isEmpty()) words << ShellQuote(step.arguments.back());
    return words.join(u' ') + QStringLiteral(" || { status=$?; printf '%s %s\\n' ") +
           ShellQuote(step.tool) + QStringLiteral(" \"$status\" > ") + ShellQuote(kFailedToolFile) +
           QStringLiteral("; cd -- ") + ShellQuote(plan.files_dir) + QStringLiteral("; rm -f -- ") +
           kCompileMarkerFile + QStringLiteral("; exit 1; }");
}

}  // namespace

StepPlace PlaceOf(CompileStepKind kind) {
    switch (kind) {
        case CompileStepKind::RunTool:
        case CompileStepKind::CopyIntoGame:
            return StepPlace::InScript;
        case CompileStepKind::JudgeLevel:
        case CompileStepKind::JudgeCopy:
        case CompileStepKind::KeepInLibrary:
            return StepPlace::AfterScript;
        default:
            return StepPlace::BeforeScript;
    }
}

std::optional<CompilePlan> PlanCompile(Platform platform, const QString& map,
                                       const CompileFolders& folders, CompileProfile profile,
                                       const ToolArguments& added,
                                       const CompileOptionsTable& options) {
    const std::optional<QString> base = WithoutExtension(map);
    if (!base) return std::nullopt;
    CompilePlan plan;
    plan.platform = platform;
    plan.map = map;
    plan.base = *base;
    plan.files_dir = folders.files_dir;
    plan.tools_dir = folders.tools_dir;
    plan.game_dir = folders.game_dir;
    const bool windows = platform == Platform::Windows;
    // The batch works in the tools folder itself; compile.sh in a work folder of ours, since
    // the tools folder may be one the user cannot write to.
    plan.compile_dir = windows ? folders.tools_dir : CompileWorkDir(folders.files_dir);
    if (!windows) {
        plan.tools_prefix =
            QDir(folders.files_dir).filePath(JoinPath(platform, folders.tools_dir, QString()));
        plan.failed_tool_file = JoinPath(platform, plan.compile_dir, kFailedToolFile);
    }
    plan.error_file = JoinPath(platform, plan.compile_dir, plan.base + QStringLiteral(".err"));
    plan.tools_log = JoinPath(platform, plan.compile_dir, plan.base + QStringLiteral(".log"));
    plan.profile = profile;
    plan.steps = PlanSteps(plan, folders, added, CompileProfileOptions(options, profile));
    return plan;
}

const CompileStep* FindStep(const CompilePlan& plan, CompileStepKind kind) {
    for (const CompileStep& step : plan.steps) {
        if (step.kind == kind) return &step;
    }
    return nullptr;
}

std::vector<const CompileStep*> ToolSteps(const CompilePlan& plan) {
    std::vector<const CompileStep*> tools;
    for (const CompileStep& step : plan.steps) {
        if (step.kind == CompileStepKind::RunTool) tools.push_back(&step);
    }
    return tools;
}

QString CompiledLevelName(const CompilePlan& plan) { return plan.base + QStringLiteral(".bsp"); }

// The folder changes are cd /d, which also change the drive: the tools may sit on another
// drive than the programs.
QStringList CompileBatLinesOf(const CompilePlan& plan) {
    const QString maps = plan.game_dir + QStringLiteral("\\valve\\maps");
    QStringList lines{
        QStringLiteral("@echo off"),
        QStringLiteral("copy ") + plan.base + QStringLiteral(".map ") + BatchQuoted(plan.tools_dir),
        QStringLiteral("if not exist ") + BatchQuoted(maps + QStringLiteral("\\nul")) +
            QStringLiteral(" md ") + BatchQuoted(maps),
        QStringLiteral("cd /d ") + BatchQuoted(plan.tools_dir),
    };
    for (const CompileStep* tool : ToolSteps(plan)) lines << BatchToolLine(*tool);
    lines << QStringLiteral("copy ") + CompiledLevelName(plan) + u' ' + BatchQuoted(maps)
          << QStringLiteral("del ") + LightFileName(plan.base)
          << QStringLiteral("cd /d ") + BatchQuoted(plan.files_dir)
          << QStringLiteral("del ") + kCompileMarkerFile;
    return lines;
}

// Line for line what compile.bat does, but in the work folder, with LF line ends (sh takes a
// CR for part of a word). The first cd stands for the batch being started in the program
// folder: a terminal emulator may start it elsewhere. A tool that fails stops the script
// before anything reaches the game: the level there stays the one that worked.
QString CompileShTextOf(const CompilePlan& plan) {
    const QString maps = ShellQuote(plan.game_dir + QStringLiteral("/valve/maps"));
    const QString work = ShellQuote(plan.compile_dir);
    const QString program = ShellQuote(plan.files_dir);
    QStringList lines{
        QStringLiteral("#!/bin/sh"),
        QStringLiteral("cd -- ") + program + QStringLiteral(" || exit 1"),
        QStringLiteral("cp -- ") + ShellQuote(plan.base + QStringLiteral(".map")) + u' ' + work,
        QStringLiteral("[ -d ") + maps + QStringLiteral(" ] || mkdir -p -- ") + maps,
        QStringLiteral("cd -- ") + work,
        QStringLiteral("rm -f -- ") + ShellQuote(kFailedToolFile),
    };
    for (const CompileStep* tool : ToolSteps(plan)) lines << ShellToolLine(plan, *tool);
    lines << QStringLiteral("cp -- ") + ShellQuote(CompiledLevelName(plan)) + u' ' + maps
          << QStringLiteral("rm -f -- ") + ShellQuote(LightFileName(plan.base))
          << QStringLiteral("cd -- ") + program << QStringLiteral("rm -f -- ") + kCompileMarkerFile;
    return lines.join(u'\n') + u'\n';
}

QString CompileScriptText(const CompilePlan& plan) {
    if (plan.platform == Platform::Windows) return CompileBatLinesOf(plan).join(kCrLf);
    return CompileShTextOf(plan);
}

QString GameMapsBsp(Platform platform, const QString& game_dir, const QString& base) {
    const QString valve = JoinPath(platform, game_dir, QStringLiteral("valve"));
    const QString maps = JoinPath(platform, valve, QStringLiteral("maps"));
    return JoinPath(platform, maps, base + QStringLiteral(".bsp"));
}

// The text form: one field a line, "name value", each value percent-encoded after an "=" so
// that an empty one is a word too; a step is one line of its words.
namespace {

QByteArray Word(const QString& text) { return '=' + QUrl::toPercentEncoding(text); }

std::optional<QString> FromWord(const QByteArray& word) {
    if (!word.startsWith('=')) return std::nullopt;
    return QUrl::fromPercentEncoding(word.mid(1));
}

QByteArray StepLine(const CompileStep& step) {
    QByteArray line = "step " + QByteArray::number(static_cast<int>(step.kind)) + ' ' +
                      Word(step.file) + ' ' + Word(step.source) + ' ' + Word(step.tool) + ' ' +
                      Word(step.program);
    for (const QString& argument : step.arguments) line += ' ' + Word(argument);
    return line;
}

std::optional<CompileStep> ParseStep(const QList<QByteArray>& words) {
    bool number = false;
    const int kind = words.size() >= 6 ? words[1].toInt(&number) : -1;
    if (!number || kind < 0 || kind > static_cast<int>(CompileStepKind::KeepInLibrary)) {
        return std::nullopt;
    }
    CompileStep step;
    step.kind = static_cast<CompileStepKind>(kind);
    std::array<QString*, 4> fields{&step.file, &step.source, &step.tool, &step.program};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<QString> text = FromWord(words[static_cast<qsizetype>(i) + 2]);
        if (!text) return std::nullopt;
        *fields[i] = *text;
    }
    for (qsizetype i = 6; i < words.size(); ++i) {
        const std::optional<QString> argument = FromWord(words[i]);
        if (!argument) return std::nullopt;
        step.arguments << *argument;
    }
    return step;
}

// The fields of a compile other than its steps, by name, as text.
using Fields = std::map<QByteArray, QString>;

QString TimeText(const std::optional<QDateTime>& time) {
    return time ? QString::number(time->toMSecsSinceEpoch()) : QString();
}

QString EstimateText(const std::optional<PerTool<double>>& estimate) {
    if (!estimate) return {};
    QStringList numbers;
    for (const double seconds : estimate->of_tool) numbers << QString::number(seconds, 'g', 17);
    return numbers.join(u',');
}

QString NumbersText(const std::vector<qint64>& numbers) {
    QStringList texts;
    for (const qint64 number : numbers) texts << QString::number(number);
    return texts.join(u',');
}

// The timing's fields, which a compile written by an earlier version does not have.
CompileTiming TimingFrom(const Fields& fields, bool& ok) {
    CompileTiming timing;
    const auto text = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? QString() : found->second;
    };
    bool number = true;
    if (!text("profile").isEmpty()) {
        const std::optional<CompileProfile> profile = CompileProfileNamed(text("profile"));
        ok = ok && profile.has_value();
        timing.profile = profile.value_or(CompileProfile::Normal);
    }
    if (!text("threads").isEmpty()) timing.threads = text("threads").toInt(&number);
    ok = ok && number;
    if (!text("level_bytes").isEmpty())
        timing.level_bytes = text("level_bytes").toLongLong(&number);
    ok = ok && number;
    const QStringList estimate = text("estimate").split(u',', Qt::SkipEmptyParts);
    if (estimate.size() == 4) {
        PerTool<double> seconds;
        for (std::size_t i = 0; i < 4; ++i) {
            seconds.of_tool[i] = estimate[static_cast<qsizetype>(i)].toDouble(&number);
            ok = ok && number;
        }
        timing.estimate = seconds;
    } else if (!estimate.isEmpty()) {
        ok = false;
    }
    for (const QString& start : text("tool_started_ms").split(u',', Qt::SkipEmptyParts)) {
        timing.tool_started_ms.push_back(start.toLongLong(&number));
        ok = ok && number;
    }
    return timing;
}

Fields FieldsOf(const Compile& compile) {
    const CompilePlan& plan = compile.plan;
    const CompileProgress& progress = compile.progress;
    Fields fields{
        {"platform",
         plan.platform == Platform::Windows ? QStringLiteral("windows") : QStringLiteral("posix")},
        {"map", plan.map},
        {"base", plan.base},
        {"files_dir", plan.files_dir},
        {"tools_dir", plan.tools_dir},
        {"compile_dir", plan.compile_dir},
        {"game_dir", plan.game_dir},
        {"tools_prefix", plan.tools_prefix},
        {"failed_tool_file", plan.failed_tool_file},
        {"error_file", plan.error_file},
        {"tools_log", plan.tools_log},
        {"profile", CompileProfileName(plan.profile)},
        {"level_code", plan.level_code},
        {"steps_done", QString::number(progress.steps_done)},
        {"current_step", QString::number(progress.step)},
        {"step_fraction",
         progress.step_fraction ? QString::number(*progress.step_fraction, 'g', 17) : QString()},
        {"delay_ticks", QString::number(progress.delay_ticks)},
        {"pid", QString::number(progress.pid)},
        {"log_start", QString::number(progress.log_start)},
        {"marker_placed", progress.marker_placed ? QStringLiteral("1") : QStringLiteral("0")},
        {"kept_level", progress.kept_level},
        {"started", TimeText(progress.started)},
        {"previous_level", progress.previous_level},
        {"tools_begun", progress.tools_begun ? QString::number(*progress.tools_begun) : QString()},
        {"bar", QString::number(progress.bar)},
        {"clicked_ms", QString::number(progress.clicked_ms)},
        {"profile", CompileProfileName(progress.timing.profile)},
        {"threads", QString::number(progress.timing.threads)},
        {"level_bytes", QString::number(progress.timing.level_bytes)},
        {"estimate", EstimateText(progress.timing.estimate)},
        {"tool_started_ms", NumbersText(progress.timing.tool_started_ms)},
    };
    if (const std::optional<CompileOutcome>& outcome = compile.outcome) {
        fields["end"] = QString::number(static_cast<int>(outcome->end));
        fields["ended_early"] = outcome->ended_early ? QStringLiteral("1") : QStringLiteral("0");
        fields["failed_tool"] = outcome->failed_tool;
        fields["ended_ms"] = QString::number(outcome->ended_ms);
    }
    return fields;
}

// Reads the fields back into a compile; false when one is missing or not a number.
class FieldReader {
public:
    explicit FieldReader(const Fields& fields) : fields_(fields) {}
    bool ok = true;

    QString Text(const char* name) {
        const auto found = fields_.find(name);
        if (found == fields_.end()) {
            ok = false;
            return {};
        }
        return found->second;
    }
    qint64 Number(const char* name) {
        bool number = false;
        const qint64 value = Text(name).toLongLong(&number);
        ok = ok && number;
        return value;
    }
    std::optional<qint64> MaybeNumber(const char* name) {
        const QString text = Text(name);
        if (text.isEmpty()) return std::nullopt;
        bool number = false;
        const qint64 value = text.toLongLong(&number);
        ok = ok && number;
        return value;
    }
    bool Has(const char* name) const { return fields_.count(name) != 0; }

private:
    const Fields& fields_;
};

CompilePlan PlanFrom(FieldReader& read) {
    CompilePlan plan;
    plan.platform =
        read.Text("platform") == QStringLiteral("windows") ? Platform::Windows : Platform::Posix;
    plan.map = read.Text("map");
    plan.base = read.Text("base");
    plan.files_dir = read.Text("files_dir");
    plan.tools_dir = read.Text("tools_dir");
    plan.compile_dir = read.Text("compile_dir");
    plan.game_dir = read.Text("game_dir");
    plan.tools_prefix = read.Text("tools_prefix");
    plan.failed_tool_file = read.Text("failed_tool_file");
    plan.error_file = read.Text("error_file");
    plan.tools_log = read.Text("tools_log");
    // Written by a Quellix that kept no levels: Normal, and no code.
    if (read.Has("profile")) {
        plan.profile = CompileProfileNamed(read.Text("profile")).value_or(CompileProfile::Normal);
    }
    if (read.Has("level_code")) plan.level_code = read.Text("level_code");
    return plan;
}

CompileProgress ProgressFrom(FieldReader& read) {
    CompileProgress progress;
    progress.steps_done = static_cast<std::size_t>(read.Number("steps_done"));
    progress.step = static_cast<std::size_t>(read.Number("current_step"));
    const QString fraction = read.Text("step_fraction");
    if (!fraction.isEmpty()) progress.step_fraction = fraction.toDouble();
    progress.delay_ticks = static_cast<std::int16_t>(read.Number("delay_ticks"));
    progress.pid = read.Number("pid");
    progress.log_start = read.Number("log_start");
    progress.marker_placed = read.Number("marker_placed") != 0;
    progress.kept_level = read.Text("kept_level");
    if (const std::optional<qint64> started = read.MaybeNumber("started")) {
        progress.started = QDateTime::fromMSecsSinceEpoch(*started);
    }
    progress.previous_level = read.Text("previous_level");
    if (const std::optional<qint64> begun = read.MaybeNumber("tools_begun")) {
        progress.tools_begun = static_cast<int>(*begun);
    }
    progress.bar = static_cast<int>(read.Number("bar"));
    progress.clicked_ms = read.Number("clicked_ms");
    return progress;
}

std::optional<CompileOutcome> OutcomeFrom(FieldReader& read) {
    if (!read.Has("end")) return std::nullopt;
    CompileOutcome outcome;
    const qint64 end = read.Number("end");
    if (end < 0 || end > static_cast<int>(CompileEnd::Stopped)) read.ok = false;
    outcome.end = static_cast<CompileEnd>(end);
    outcome.ended_early = read.Number("ended_early") != 0;
    outcome.failed_tool = read.Text("failed_tool");
    outcome.ended_ms = read.Number("ended_ms");
    return outcome;
}

}  // namespace

QByteArray CompileText(const Compile& compile) {
    QByteArray text = "quellix-compile 1\n";
    for (const auto& [name, value] : FieldsOf(compile)) text += name + ' ' + Word(value) + '\n';
    for (const CompileStep& step : compile.plan.steps) text += StepLine(step) + '\n';
    return text;
}

std::optional<Compile> ParseCompile(const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != "quellix-compile 1") return std::nullopt;
    Fields fields;
    std::vector<CompileStep> steps;
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "step") {
            const std::optional<CompileStep> step = ParseStep(words);
            if (!step) return std::nullopt;
            steps.push_back(*step);
            continue;
        }
        const std::optional<QString> value = words.size() == 2 ? FromWord(words[1]) : std::nullopt;
        if (!value) return std::nullopt;
        fields[words[0]] = *value;
    }
    if (steps.empty()) return std::nullopt;
    FieldReader read(fields);
    Compile compile{PlanFrom(read), ProgressFrom(read), OutcomeFrom(read)};
    compile.plan.steps = std::move(steps);
    compile.progress.timing = TimingFrom(fields, read.ok);
    if (!read.ok) return std::nullopt;
    return compile;
}

}  // namespace qlix
