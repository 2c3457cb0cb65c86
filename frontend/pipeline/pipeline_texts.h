#pragma once
// The texts the pipeline hands to other programs: the generator's arguments, the compile
// batch and its light file, the marker, the document opener and the game's command line,
// in their Windows form (exact bytes) and their POSIX counterparts. Pure functions.

#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/core/folders.h"
#include "frontend/core/paths.h"
#include "frontend/core/tool_sets.h"
#include "settings/frontend_dofile.h"

namespace qlix {

// The files of the pipeline, in the program folder unless noted.
inline const QString kMapPreviewFile = QStringLiteral("map_prev.txt");
inline const QString kBatchMarkerFile = QStringLiteral("batch.tmp");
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
    QString program_dir;              // the folder of both programs
    ToolSet tools = kClassicToolSet;  // the set the tools folder holds
};

// The twelve lines of compile.bat for the map base name (file name without ".map"), naming the
// tools of folders.tools. A % in a folder is written %%, so that the batch reads the folder as
// it is.
QStringList CompileBatLines(const QString& base, const CompileFolders& folders);
// The lines joined by CR LF, no line end after the last.
QString CompileBatText(const QString& base, const CompileFolders& folders);

// The folder compile.sh compiles in, program_dir + "/compile". The tools may be installed
// where the user cannot write (/usr/bin), so the map, the light file and what the tools make
// go into a folder of ours beside the programs.
QString CompileWorkDir(const QString& program_dir);

// compile.sh: the steps of the batch for /bin/sh, in the work folder instead of the tools
// folder: the map is copied into work_dir and the tools run there by their full paths. Every
// folder and name is single-quoted.
QString CompileShText(const QString& base, const CompileFolders& folders, const QString& work_dir);

// The light file, base + ".rad" where the tools compile, and its one line.
QString LightFileName(const QString& base);
QString LightFileText();

// "start map_prev.txt": the command temp.bat runs to open a document.
QString OpenDocumentCommand(const QString& document);
// "@echo off", CR LF, the command.
QString TempBatText(const QString& command);
// temp.sh: opens the document with xdg-open.
QString TempShText(const QString& document);

// The game's arguments after its program: -console +map map.
QStringList GameArguments(const QString& map);
// The Windows game program and the two POSIX launchers, in the order they are preferred.
QString WindowsGameProgram(const QString& game_dir);
QStringList PosixGamePrograms(const QString& game_dir);

// One word for /bin/sh: the text in single quotes, each embedded ' written as '\''.
QString ShellQuote(const QString& text);

}  // namespace qlix
