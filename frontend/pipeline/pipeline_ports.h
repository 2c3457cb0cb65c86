// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the pipeline needs from the world around it: the window, the file system and process
// start. Each is an interface so the pipeline runs in tests without a window, a disk or
// real processes.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <variant>

#include "frontend/core/level_library.h"

namespace qlix {

struct FrontEndState;

// A compile's step has started, has come further, or has ended.
enum class StepEvent { Started, Progressed, Ended };
struct CompileStepReport {
    std::size_t step = 0;  // its index in the compile's plan
    StepEvent event = StepEvent::Started;
    std::optional<double> fraction;  // how far it is, 0 to 1, when it tells
};

// The main window as the pipeline sees it.
class PipelineHost {
public:
    virtual ~PipelineHost() = default;

    // Checks (and may search for or ask for) the game and compile-tools folders of the state
    // the pipeline works on.
    virtual bool EnsureFolders() = 0;

    // The state has changed: the window shows it (boxes, buttons, status boxes). The pipeline
    // calls it before every call below that lets the window or the user act.
    virtual void ShowState(const FrontEndState& state) = 0;

    // Writes dofile.txt from the state's settings; false when it could not (the user has been
    // told).
    virtual bool SaveDoFile() = 0;
    virtual void ShowMessage(const QString& text) = 0;  // an OK box
    // An OK box for a failure, its details (a tool's last lines) in a part that opens.
    virtual void ShowFailure(const QString& text, const QString& details) {
        (void)details;
        ShowMessage(text);
    }
    virtual void ProcessEvents() = 0;  // pending events, once
    virtual void CloseWindow() = 0;    // the window's own closing sequence

    // A new preview file has arrived.
    virtual void PreviewArrived(const QString& preview_path) = 0;
    // Output the user would have watched in a console window went to this log file instead.
    virtual void ShowLog(const QString& log_path) = 0;
    // The running compile's steps as they go; the state already holds them.
    virtual void CompileStepChanged(const CompileStepReport& report) { (void)report; }
    // A compiled level has been kept among the player's levels.
    virtual void LevelKept(const KeptLevel& level) { (void)level; }
};

// File operations on full paths.
class PipelineFiles {
public:
    virtual ~PipelineFiles() = default;

    virtual bool Exists(const QString& path) = 0;
    // Creates or replaces the file with exactly these bytes. Nothing when it did; otherwise
    // why not, in the system's words ("Permission denied"), and the old file is as it was.
    virtual std::optional<QString> WriteWhole(const QString& path, const QByteArray& bytes) = 0;
    // True when the file is gone afterwards, also when it was never there.
    virtual bool Remove(const QString& path) = 0;
    // Creates the folder and those above it that are missing; true when it is there afterwards.
    virtual bool MakeFolder(const QString& path) = 0;
    // At most max_bytes from the start of the file; nothing when it cannot be read.
    virtual std::optional<QByteArray> ReadStart(const QString& path, qint64 max_bytes) = 0;
    // When the file was last written; nothing when it does not exist.
    virtual std::optional<QDateTime> LastModified(const QString& path) = 0;
    // At most max_bytes from the end of the file; nothing when it cannot be read.
    virtual std::optional<QByteArray> ReadEnd(const QString& path, qint64 max_bytes) {
        (void)path;
        (void)max_bytes;
        return std::nullopt;
    }
    // The file's size; nothing when it does not exist or cannot be asked.
    virtual std::optional<qint64> Size(const QString& path) {
        (void)path;
        return std::nullopt;
    }
    // The folder's 8.3 short name where its volume keeps one (Windows); nothing elsewhere or
    // when it has none.
    virtual std::optional<QString> ShortPath(const QString& path) {
        (void)path;
        return std::nullopt;
    }
    // Replaces `to` with a whole copy of `from`; on failure `to` is as it was.
    virtual bool Copy(const QString& from, const QString& to) {
        (void)from;
        (void)to;
        return false;
    }
    // The files (not folders) directly in the folder, by their full paths.
    virtual QStringList FilesIn(const QString& folder) {
        (void)folder;
        return {};
    }
    // The level kept in a new folder of levels_dir (KeepLevel): the kept level or why not;
    // nothing where no levels are kept.
    virtual std::optional<std::variant<KeptLevel, QString>> KeepLevel(const QString& levels_dir,
                                                                      const LevelToKeep& level) {
        (void)levels_dir;
        (void)level;
        return std::nullopt;
    }
    // A kept level into the game's maps (PutLevelIntoGame): nothing when it is there whole,
    // otherwise why not.
    virtual std::optional<QString> PutKeptLevelIntoGame(const KeptLevel& level,
                                                        const QString& game_dir,
                                                        Platform platform) {
        (void)level;
        (void)game_dir;
        (void)platform;
        return QStringLiteral("no game folder can be written here");
    }
};

// The window styles of a started process.
enum class WindowStyle { NormalFocus, MinimisedFocus };

struct ProcessRequest {
    QString program;
    QStringList arguments;
    QString working_dir;
    WindowStyle style = WindowStyle::NormalFocus;
    // Its console window is what the user watches: where there is no console window, the
    // output goes to a terminal emulator or to the log the window shows.
    bool shows_console = false;
    // Its output also goes to the pipeline log when it runs in a terminal emulator, so the
    // window can follow it there as well.
    bool log_output = false;
    // It may be stopped with everything it starts (StopProcessTree), and its end is asked for
    // (HasEnded): it runs in a process group or job of its own, never in a terminal emulator.
    bool stoppable = false;
    // How it ends decides what the window does next: the launcher reports its exit where it
    // can (StartOutcome::exit_reported).
    bool report_exit = false;
};

struct StartOutcome {
    bool started = false;
    QString error;     // why it did not start, when known
    QString log_path;  // set when output the user should watch went to this log
    qint64 pid = 0;    // the started process, when known
    // Its exit (status, or killed) will be handed to the pipeline when it ends.
    bool exit_reported = false;
};

// Starts a process without waiting for it.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual StartOutcome Start(const ProcessRequest& request) = 0;
    // Ends a process started stoppable and every process it started. False when there was
    // nothing this launcher could stop.
    virtual bool StopProcessTree(qint64 pid) {
        (void)pid;
        return false;
    }
    // True once a process started stoppable is known to have ended.
    virtual bool HasEnded(qint64 pid) {
        (void)pid;
        return false;
    }
    // A compile script started by an earlier window: true when the process `pid` still runs
    // and is that script (`script`, its full path), not another process that got its id since;
    // StopProcessTree and HasEnded then work for it as for one started here.
    virtual bool Adopt(qint64 pid, const QString& script) {
        (void)pid;
        (void)script;
        return false;
    }
    // Whether a program named without a folder (xdg-open) is found on the search path.
    virtual bool ProgramFound(const QString& program) {
        (void)program;
        return true;
    }
};

}  // namespace qlix
