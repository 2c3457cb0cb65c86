// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the window, the file system and process start, recording what the pipeline
// asks of them.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "frontend/pipeline/pipeline.h"

namespace qlix::testing_support {

class FakeHost : public PipelineHost {
public:
    bool make_sure = true;
    QStringList calls;  // in order: "EnsureFolders", "SaveDoFile", "Message", "Close", ...
    QStringList messages;
    QStringList previews;
    QStringList logs;
    std::vector<FrontEndState> shown;  // every state handed to ShowState
    std::function<void()> on_save_dofile;
    std::function<void()> on_close;

    bool EnsureFolders() override {
        calls << QStringLiteral("EnsureFolders");
        return make_sure;
    }
    void ShowState(const FrontEndState& state) override { shown.push_back(state); }
    bool save_dofile = true;
    bool SaveDoFile() override {
        calls << QStringLiteral("SaveDoFile");
        if (on_save_dofile) on_save_dofile();
        return save_dofile;
    }
    void ShowMessage(const QString& text) override {
        calls << QStringLiteral("Message");
        messages << text;
    }
    // A failure box: its text among the messages, its details here.
    QStringList failure_details;
    void ShowFailure(const QString& text, const QString& details) override {
        ShowMessage(text);
        failure_details << details;
    }
    void ProcessEvents() override { calls << QStringLiteral("ProcessEvents"); }
    void CloseWindow() override {
        calls << QStringLiteral("Close");
        if (on_close) on_close();
    }
    void PreviewArrived(const QString& path) override {
        calls << QStringLiteral("Preview");
        previews << path;
    }
    void ShowLog(const QString& path) override {
        calls << QStringLiteral("Log");
        logs << path;
    }
    std::vector<CompileStepReport> step_reports;  // in order
    void CompileStepChanged(const CompileStepReport& report) override {
        step_reports.push_back(report);
    }
};

class FakeFiles : public PipelineFiles {
public:
    std::map<QString, QByteArray> files;
    QSet<QString> unwritable;
    QSet<QString> undeletable;
    QSet<QString> folders;  // every folder MakeFolder made or found
    QSet<QString> unmakeable_folders;
    QStringList removed;  // every Remove asked for, in order
    // The clock WriteWhole stamps files with; files put into `files` directly and without a
    // time in `times` count as written now.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1767268800);  // 2026-01-01 12:00 UTC
    std::map<QString, QDateTime> times;

    bool Exists(const QString& path) override { return files.count(path) != 0; }
    // What an unwritable file's write says, as Windows words it.
    QString write_failure = QStringLiteral("Access is denied.");
    std::optional<QString> WriteWhole(const QString& path, const QByteArray& bytes) override {
        if (unwritable.contains(path)) return write_failure;
        files[path] = bytes;
        times[path] = now;
        return std::nullopt;
    }
    bool Remove(const QString& path) override {
        removed << path;
        if (undeletable.contains(path) && files.count(path) != 0) return false;
        files.erase(path);
        times.erase(path);
        return true;
    }
    bool MakeFolder(const QString& path) override {
        if (unmakeable_folders.contains(path)) return false;
        folders << path;
        return true;
    }
    std::optional<QByteArray> ReadStart(const QString& path, qint64 max_bytes) override {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second.left(max_bytes);
    }
    std::optional<QByteArray> ReadEnd(const QString& path, qint64 max_bytes) override {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second.right(max_bytes);
    }
    std::optional<qint64> Size(const QString& path) override {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second.size();
    }
    bool Copy(const QString& from, const QString& to) override {
        auto found = files.find(from);
        if (found == files.end() || unwritable.contains(to)) return false;
        files[to] = found->second;
        times[to] = now;
        return true;
    }
    std::optional<QDateTime> LastModified(const QString& path) override {
        if (files.count(path) == 0) return std::nullopt;
        auto found = times.find(path);
        return found == times.end() ? now : found->second;
    }
};

class FakeLauncher : public ProcessLauncher {
public:
    std::vector<ProcessRequest> requests;
    bool fail = false;
    qint64 next_pid = 4242;
    QSet<qint64> ended;     // processes HasEnded tells as ended
    QList<qint64> stopped;  // every StopProcessTree asked for
    std::function<void(qint64)> on_stop;
    bool StopProcessTree(qint64 pid) override {
        stopped << pid;
        if (on_stop) on_stop(pid);
        ended << pid;
        return true;
    }
    bool HasEnded(qint64 pid) override { return ended.contains(pid); }
    bool report_exit = false;  // says it will report the exits of requests that ask for it
    QString log_path;          // handed back as the log to show
    std::function<void(const ProcessRequest&)> on_start;

    StartOutcome Start(const ProcessRequest& request) override {
        requests.push_back(request);
        StartOutcome outcome;
        if (fail) {
            outcome.error = QStringLiteral("No such file or directory");
            return outcome;
        }
        outcome.started = true;
        outcome.pid = next_pid++;
        outcome.log_path = log_path;
        outcome.exit_reported = report_exit && request.report_exit;
        if (on_start) on_start(request);
        return outcome;
    }
};

// The running compile's ticks left before its end is looked for; 0 when none runs.
inline std::int16_t DelayTicks(const PipelineState& state) {
    return CompileRunning(state) ? state.compile->progress.delay_ticks : std::int16_t{0};
}

// How the last compile ended; nothing while it runs or before the first.
inline std::optional<CompileEnd> EndOf(const PipelineState& state) {
    if (!state.compile || !state.compile->outcome) return std::nullopt;
    return state.compile->outcome->end;
}

}  // namespace qlix::testing_support
