// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/pipeline/pipeline_texts.h"

#include <QDir>

#include "frontend/core/text_files.h"
#include "frontend/pipeline/compile_plan.h"
#include "frontend/pipeline/log_follower.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qlix {
namespace {

// Works out the names, arguments, script texts and messages the pipeline needs from values passed
// in, keeping no changing state between calls. Both compile scripts come from PlanCompile and are
// then rendered for their platform; when there is no plan, the result is empty text rather than an
// error, so callers have to check for that. GeneratorArguments joins the settings as they stand
// and cleans nothing, so CleanMapName and CleanSeedText have to run before it. Batch text turns
// into bytes in BatchFileBytes, which may refuse; FirstLetterWithoutBatchForm asks that same
// function letter by letter to find the cause.
const QString kCrLf = QStringLiteral("\r\n");

// The characters the command interpreter gives a meaning of its own; a name holding them
// would change what the lines of compile.bat do.
bool IsInterpreterSpecial(QChar c) {
    return c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'^' || c == u'%' || c == u'"';
}

// cmd splits a command's arguments at these as at blanks ("copy a=b.map" copies two files),
// and its copy joins the files around a + ("copy a+b.map" copies the file a with a b.map).
bool SplitsBatchArguments(QChar c) { return c == u'=' || c == u';' || c == u',' || c == u'+'; }

// Blanks are spaces only, as the boxes' own trimming knows them.
// Path separators, the drive colon and control characters would put the map in another
// folder or break the lines it is named on, and the compile and the game would not find it.
bool BreaksTheFileName(QChar c) {
    // A tab is not a blank to TrimBlanksAndCut, so a name such as "a", tab, "b" arrives here whole
    // and leaves as "ab".
    return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// "  my map " gives first = 2 and end = 8, so "my map" is taken and then cut at its inner blank to
// "my". With nothing but blanks, the first loop stops at end and the result is empty.
QString TrimBlanksAndCut(const QString& typed) {
    qsizetype first = 0;
    qsizetype end = typed.size();
    while (first < end && typed[first] == u' ') ++first;
    while (end > first && typed[end - 1] == u' ') --end;
    QString text = typed.mid(first, end - first);
    const qsizetype inner_blank = text.indexOf(u' ');
    if (inner_blank >= 0) text.truncate(inner_blank);
    return text;
}

}  // namespace

QString GeneratorProgramName(Platform platform) {
    return platform == Platform::Windows ? QStringLiteral("qlix_gen.exe")
                                         : QStringLiteral("qlix_gen");
}

QString CompileScriptName(Platform platform) {
    return platform == Platform::Windows ? QStringLiteral("compile.bat")
                                         : QStringLiteral("compile.sh");
}

QString TempScriptName(Platform platform) {
    return platform == Platform::Windows ? QStringLiteral("temp.bat") : QStringLiteral("temp.sh");
}

// The steps depend on their order: each removal can bring a minus to the front or leave nothing,
// so the minus signs go after the removals and the fallback name comes last.
QString CleanMapName(const QString& typed) {
    QString name = TrimBlanksAndCut(typed);
    name.removeIf(IsInterpreterSpecial);
    name.removeIf(BreaksTheFileName);
    name.removeIf(SplitsBatchArguments);
    // Every tool would take a name that starts with a minus for one of its options.
    qsizetype dashes = 0;
    while (dashes < name.size() && name[dashes] == u'-') ++dashes;
    // "&-x" has become "-x" by now and ends as "x"; stripping the minus signs before the removals
    // would have missed it. Minus signs further in stay.
    name.remove(0, dashes);
    // Cut so that the name with ".map" fits the generator's output name; never between the two
    // halves of a surrogate pair.
    if (name.size() > kMaxMapNameLength) {
        // 27 characters plus the four of ".map" make the 31 the generator keeps. If the 27th is
        // the first half of a pair, keep drops to 26 and the whole pair goes.
        qsizetype keep = kMaxMapNameLength;
        if (name[keep - 1].isHighSurrogate()) --keep;
        name.truncate(keep);
    }
    if (name.isEmpty()) name = QStringLiteral("quellix");
    return name;
}

QString CleanSeedText(const QString& typed) { return TrimBlanksAndCut(typed); }

// The generator gets these by position, so a setting that is off still sends "0" to hold its
// place; only the trailing "preview" may be absent.
QStringList GeneratorArguments(const SettingsTexts& settings) {
    QStringList arguments;
    arguments << (settings.seed_specified ? FromFileString(settings.seed_text)
                                          : QStringLiteral("0"));
    arguments << (settings.name_specified
                      ? FromFileString(settings.map_name) + QStringLiteral(".map")
                      : QStringLiteral("0"));
    if (settings.console_preview) arguments << QStringLiteral("preview");
    return arguments;
}

// The last four characters go whatever they are, with no check for a dot: "a.map" gives "a", while
// ".map" alone gives nothing.
std::optional<QString> WithoutExtension(const QString& status_text) {
    if (status_text.size() <= 4) return std::nullopt;
    return status_text.left(status_text.size() - 4);
}

QStringList CompileBatLines(const QString& base, const CompileFolders& folders,
                            CompileProfile profile) {
    const std::optional<CompilePlan> plan =
        PlanCompile(Platform::Windows, base + QStringLiteral(".map"), folders, profile);
    // Without a plan the list is empty, and CompileBatText then joins it to an empty string.
    return plan ? CompileBatLinesOf(*plan) : QStringList();
}

QString CompileBatText(const QString& base, const CompileFolders& folders, CompileProfile profile) {
    return CompileBatLines(base, folders, profile).join(kCrLf);
}

QString CompileWorkDir(const QString& files_dir) {
    return JoinPath(Platform::Posix, files_dir, QStringLiteral("compile"));
}

QString CompileShText(const QString& base, const CompileFolders& folders, const QString& work_dir,
                      CompileProfile profile) {
    std::optional<CompilePlan> plan =
        PlanCompile(Platform::Posix, base + QStringLiteral(".map"), folders, profile);
    if (!plan) return QString();
    // The plan was made for the tools folder; only the folder the compile runs in is replaced, and
    // this has to happen before the script is rendered.
    plan->compile_dir = work_dir;
    return CompileShTextOf(*plan);
}

// simplified() drops the line end and folds runs of white space, so "tool  1" with a newline reads
// as tool and 1. Empty bytes, a third word or a status that does not fit an int give nothing.
std::optional<FailedToolRecord> ParseFailedTool(const QByteArray& bytes) {
    const QList<QByteArray> words = bytes.simplified().split(' ');
    if (words.size() != 2) return std::nullopt;
    bool number = false;
    const int status = words[1].toInt(&number);
    if (!number || words[0].isEmpty()) return std::nullopt;
    return FailedToolRecord{QString::fromLatin1(words[0]), status};
}

QString LightFileName(const QString& base) { return base + QStringLiteral(".rad"); }

QString LightFileText() { return QStringLiteral("LITEPANEL1      240 250 220 4000"); }

QString OpenDocumentCommand(const QString& document) { return QStringLiteral("start ") + document; }

QString TempBatText(const QString& command) {
    return QStringLiteral("@echo off") + kCrLf + command;
}

QByteArray ReadablePreview(const QByteArray& preview) { return LogText(preview).toUtf8(); }

QString NoDocumentOpenerText(const QString& path) {
    return QStringLiteral("Could not open ") + path +
           QStringLiteral(
               ": no program opens text files here (xdg-open, which opens them on a Linux "
               "desktop, was not found). Install xdg-utils, or open the file with a text "
               "editor.");
}

// Line ends are a bare LF, since /bin/sh would take a CR as part of the last word, here the
// document's name.
QString TempShText(const QString& document) {
    return QStringLiteral("#!/bin/sh\n") + kDocumentOpener + u' ' + ShellQuote(document) + u'\n';
}

// The map has to follow "+map" directly, as its value. Each entry is an argument of its own, so no
// quoting is added here.
QStringList GameArguments(const QString& map) {
    return {QStringLiteral("-console"), QStringLiteral("+map"), map};
}

QString WindowsGameProgram(const QString& game_dir) {
    return game_dir + QStringLiteral("\\hl.exe");
}

QStringList PosixGamePrograms(const QString& game_dir) {
    return {game_dir + QStringLiteral("/hl.sh"), game_dir + QStringLiteral("/hl_linux")};
}

std::optional<QByteArray> BatchFileBytes(const QString& text) {
#ifdef _WIN32
    // Empty text is valid and gives empty bytes; the conversion below returns 0 for it, which
    // would read as a failure.
    if (text.isEmpty()) return QByteArray();
    const std::wstring wide = text.toStdWString();
    BOOL used_default = FALSE;
    // This first call only measures and reports characters without a form. Without
    // WC_NO_BEST_FIT_CHARS, Windows could put in a similar letter without setting used_default,
    // and the batch would name a different path.
    const int length =
        WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &used_default);
    if (length <= 0 || used_default) return std::nullopt;
    QByteArray bytes(length, '\0');
    // The same text and flags as in the measuring call, so the bytes fill the buffer exactly; the
    // length was given, so no closing NUL is written.
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        bytes.data(), length, nullptr, nullptr);
    return bytes;
#else
    return ToFileNameBytes(text);
#endif
}

QString ShellQuote(const QString& text) {
    QString quoted = text;
    // Embedded quotes are replaced before the outer ones go on, otherwise those would be escaped
    // too. it's becomes 'it'\''s': close the quotes, an escaped quote, open them again. Empty text
    // becomes '', still one word.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString CompileRunningForPlayText(const QString& compiling) {
    return QStringLiteral("A compile is running: PLAY! starts ") + compiling +
           QStringLiteral(" once it has compiled.");
}

QString CompileStillRunningText(const QString& compiling, const QString& files_dir) {
    return QStringLiteral("A compile of ") + compiling + QStringLiteral(" is still running in ") +
           files_dir +
           QStringLiteral(". Please wait for it to end (or Stop it) and COMPILE again.");
}

QString LevelNotInGameText(const QString& game_bsp) {
    return QStringLiteral("The game folder does not hold the compiled level whole: ") + game_bsp +
           QStringLiteral(". Please COMPILE a map and try again.");
}

QString MissingToolText(const QString& tools_dir, const QString& held, const QString& missing) {
    return QStringLiteral("The compile tools folder ") + tools_dir + QStringLiteral(" holds ") +
           held + QStringLiteral(" but not ") + missing +
           QStringLiteral(
               ", so the level cannot be compiled. Please choose a folder that holds "
               "all four compile tools in Settings.");
}

std::optional<QChar> FirstLetterWithoutBatchForm(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A letter outside the first plane is one pair of halves, which have no form alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Asking the function that makes the real bytes keeps this answer in line with what can be
        // written.
        if (!BatchFileBytes(text.mid(i, length))) return text[i];
        // The loop adds one itself, so a pair at index 3 moves on to 5 and its second half is not
        // tested alone.
        i += length - 1;
    }
    return std::nullopt;
}

QString UnreadableFolderInBatchText(const QString& script_name, const QString& folder,
                                    QChar letter) {
    return QStringLiteral("Could not write ") + script_name + QStringLiteral(": the folder ") +
           folder + QStringLiteral(" holds the letter ") + letter +
           QStringLiteral(
               ", which the command interpreter cannot read in a batch file. Move the game, "
               "the compile tools or Quellix to a folder without it.");
}

}  // namespace qlix
