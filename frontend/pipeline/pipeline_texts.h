// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the pipeline hands to other programs: the generator's arguments, the compile
// batch and its light file, the marker, the document opener and the game's command line,
// in their Windows form (exact bytes) and their POSIX counterparts. Pure functions.

#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/core/compile_profile.h"
#include "frontend/core/folders.h"
#include "frontend/core/paths.h"
#include "frontend/core/tool_sets.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// The files of the pipeline, in the program folder unless noted.
inline const QString kMapPreviewFile = QStringLiteral("map_prev.txt");
// Its presence means a compile runs; the script deletes it last. Named so on every platform.
inline const QString kCompileMarkerFile = QStringLiteral("batch.tmp");
inline const QString kHelpFile = QStringLiteral("help.txt");
// Where the output of programs without a visible console window goes (POSIX).
inline const QString kPipelineLogFile = QStringLiteral("quellix.log");

QString GeneratorProgramName(Platform platform);  // qlix_gen.exe, qlix_gen
QString CompileScriptName(Platform platform);     // compile.bat, compile.sh
QString TempScriptName(Platform platform);        // temp.bat, temp.sh

// The generator keeps at most 31 characters of output name, ".map" included.
inline constexpr int kMaxMapNameLength = 27;

// The map-name box after GENERATE has tidied it: blanks at both ends removed, cut before an
// inner blank, the command interpreter's special characters (& | < > ^ % ") and the
// characters that would make it a path (/ \ : and control characters) removed, and those that
// split a batch line's arguments (= ; ,) and minus signs at its start (a tool's option), cut
// to kMaxMapNameLength characters; "quellix" when nothing is left.
QString CleanMapName(const QString& typed);

// The seed box after GENERATE has tidied it: blanks at both ends removed, cut before an inner
// blank. Empty means "Random" gets selected (the box stays empty).
QString CleanSeedText(const QString& typed);

// What the generator is asked for, as the settings stand after the clean-ups: the seed ("0"
// for "Random"), the output name (the map name + ".map", "0" for "Name after seed"), and
// "preview" when the console window is to stay open.
QStringList GeneratorArguments(const SettingsTexts& settings);

// A status box's name without its last four characters (its ".map" or ".bsp"). Nothing when
// that leaves no name at all: the box holds no map the pipeline could work on.
std::optional<QString> WithoutExtension(const QString& status_text);

// The game and compile-tools folders, and what the compile scripts need besides.
struct CompileFolders : Folders {
    QString files_dir;                // the folder of both programs
    ToolSet tools = kClassicToolSet;  // the set the tools folder holds
};

// The twelve lines of compile.bat for the map base name (file name without ".map"), naming the
// tools of folders.tools with the profile's options, as the compile's plan renders them
// (compile_plan.h). A % in a folder is written %%, so that the batch reads the folder as it is.
// The folder changes are cd /d, which also change the drive: the tools may sit on another drive
// than the programs.
QStringList CompileBatLines(const QString& base, const CompileFolders& folders,
                            CompileProfile profile = CompileProfile::Normal);
// The lines joined by CR LF, no line end after the last.
QString CompileBatText(const QString& base, const CompileFolders& folders,
                       CompileProfile profile = CompileProfile::Normal);

// The folder compile.sh compiles in, files_dir + "/compile". The tools may be installed
// where the user cannot write (/usr/bin), so the map, the light file and what the tools make
// go into a folder of ours beside the programs.
QString CompileWorkDir(const QString& files_dir);

// compile.sh: the steps of the batch for /bin/sh, in the work folder instead of the tools
// folder: the map is copied into work_dir and the tools run there by their full paths. Every
// folder and name is single-quoted. Unlike the batch it stops at the first tool that fails:
// nothing is copied into the game, the failed tool's name and status go into
// kFailedToolFile in the work folder, and the marker goes all the same.
QString CompileShText(const QString& base, const CompileFolders& folders, const QString& work_dir,
                      CompileProfile profile = CompileProfile::Normal);

// Written by compile.sh into its work folder when a tool fails: "<tool> <status>".
inline const QString kFailedToolFile = QStringLiteral("failed_tool.txt");

// What kFailedToolFile says: the tool's name and its exit status.
struct FailedToolRecord {
    QString tool;
    int status = 0;
};
std::optional<FailedToolRecord> ParseFailedTool(const QByteArray& bytes);

// The light file, base + ".rad" where the tools compile, and its one line.
QString LightFileName(const QString& base);
QString LightFileText();

// "start map_prev.txt": the command temp.bat runs to open a document.
QString OpenDocumentCommand(const QString& document);
// "@echo off", CR LF, the command.
QString TempBatText(const QString& command);
// The preview as a desktop's text viewer reads it (outside Windows): the picture's code page
// 437 bytes turned into UTF-8, NUL as a blank, LF line ends.
inline const QString kReadablePreviewFile = QStringLiteral("map_prev_utf8.txt");
QByteArray ReadablePreview(const QByteArray& preview);

// temp.sh: opens the document with xdg-open.
QString TempShText(const QString& document);
inline const QString kDocumentOpener = QStringLiteral("xdg-open");
// The message when no program opens documents (xdg-open is missing); `path` is the document.
QString NoDocumentOpenerText(const QString& path);

// The game's arguments after its program: -console +map map.
QStringList GameArguments(const QString& map);
// The Windows game program and the two POSIX launchers, in the order they are preferred.
QString WindowsGameProgram(const QString& game_dir);
QStringList PosixGamePrograms(const QString& game_dir);

// The bytes of compile.bat and temp.bat: the command interpreter reads a batch file in the
// console's (OEM) code page, not in the one other files use. Nothing when a character has no
// form there, so the batch would name another folder. Elsewhere the file-name encoding.
std::optional<QByteArray> BatchFileBytes(const QString& text);

// One word for /bin/sh: the text in single quotes, each embedded ' written as '\''.
QString ShellQuote(const QString& text);

// PLAY! while a compile runs and no level waits: the level comes when the compile ends.
QString CompileRunningForPlayText(const QString& compiling);
// COMPILE while a compile (perhaps an earlier window's) still runs in the files folder.
QString CompileStillRunningText(const QString& compiling, const QString& files_dir);
// PLAY! with a level the game folder does not hold whole (any more).
QString LevelNotInGameText(const QString& game_bsp);

// COMPILE with a tools folder that holds `held` (its set's first tool) but not `missing`.
QString MissingToolText(const QString& tools_dir, const QString& held, const QString& missing);

// The first letter of `text` that has no form in the console's code page (a batch's bytes);
// nothing when every letter has one.
std::optional<QChar> FirstLetterWithoutBatchForm(const QString& text);
// The script cannot name `folder`: the message names the folder and the letter.
QString UnreadableFolderInBatchText(const QString& script_name, const QString& folder,
                                    QChar letter);

}  // namespace qlix
