// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The front end's writer and reader of dofile.txt. The front end keeps no settings record of
// its own: these functions work on the texts and states of its window's controls, gathered in
// SettingsTexts, and on the file's bytes. Pure: no file operations, no Qt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/dofile_settings.h"

namespace qlix {

constexpr int kMonsterBoxCount = 14;  // monsterlimit and the 13 monster kinds

// GetNextNumber's marks: a line without a number, and the end of the text.
constexpr std::int16_t kNoNumber = -1;
constexpr std::int16_t kEndOfText = -2;

constexpr char kDoFileHeader[] = "// Quellix DoFile - read help.txt before editing";
constexpr char kFrontEndOnlyHeading[] = "// Front-End only:";
constexpr char kDoFileReadError[] = "Error in dofile.txt, the file could not be read completely.";

// The settings as the main window shows them, in the bytes the file holds (the window converts
// to and from the platform's code page). The initial values are the window's at its start.
struct SettingsTexts {
    // monsterlimit, then the 13 monster kinds in key order.
    std::array<std::string, kMonsterBoxCount> monster_boxes{
        "100", "5", "30", "20", "2", "10", "20", "30", "40", "10", "0", "0", "5", "30"};
    std::string frequency_box = "100";
    std::array<bool, kWeaponCount> weapons{};  // in key order
    bool seed_specified = false;               // "Specify:" (else "Random")
    bool name_specified = true;                // "Specify: (no extension)" (else "Name after seed")
    bool console_preview = false;              // "On command prompt"
    bool notepad_preview = true;               // "In Notepad"
    std::string seed_text = "123456789";
    std::string map_name = "quellix";

    bool operator==(const SettingsTexts&) const = default;
};

// The platform a path or script is written for: Windows (a drive letter and backslashes, batch
// files for cmd) or a POSIX system (paths from the root with slashes, scripts for /bin/sh).
enum class Platform { Windows, Posix };

// The platform this program runs on.
Platform HostPlatform();

// The numeric test of the number boxes: an optionally signed decimal number with an optional
// fraction, with optional blanks or TABs around it ("12", " -3.5\t", "+.5", "7."). Nothing
// else counts: no exponents, no hexadecimal, no currency signs or thousands separators, no
// blank between the sign and the digits.
bool IsNumericText(std::string_view text);

// The value of a text that passes IsNumericText, rounded to the nearest whole number; ties go
// to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2). Values outside the signed
// 16-bit range are clamped to -32768 or 32767, so a box holding 40000 is read back as 32767
// instead of failing. Nothing for a text that fails the test.
std::optional<std::int16_t> NumericValue(std::string_view text);

// Takes the next number out of `text`: the value of the longest numeric prefix of at most
// five characters before the first line end, skipping lines without one (and lines holding
// -1). kEndOfText when fewer than five characters remain or no line end is left; a text
// without a line end is left whole, otherwise the consumed lines are removed.
std::int16_t GetNextNumber(std::string& text);

// The numbers a box can hold and get back from the file: GetNextNumber reads at most five
// characters. The window's boxes take 0 to kMostNumberReadBack; the generator reads a
// negative value as a line without digits.
constexpr std::int16_t kLeastNumberReadBack = -9999;
constexpr std::int16_t kMostNumberReadBack = 32767;

// The whole number a box's text is read back as once written, or nothing when it is read back
// as something else or not at all: a text that is no number, or one of GetNextNumber's marks
// (-1 anywhere, -2 in a monster box). Fractions round, as the reader rounds them; values
// beyond what five characters hold are clamped.
std::optional<std::int16_t> ValueReadBack(std::string_view text, bool monster_box);

// SaveDoFile's normalisation: each number box becomes the whole number it is read back as
// ("3.5" becomes "4", "99999999999" "32767"); boxes that are not read back as a number (letters,
// "12abc", empty, -1) become "0", the monster-limit and frequency boxes "100".
void NormaliseNumberBoxes(SettingsTexts& texts);

// A seed or name box's text without its line breaks, which would move every later line.
std::string WithoutLineBreaks(std::string_view text);

// The wad line for the game folder. Windows: the folder without its drive letter and colon,
// then "\valve\halflife.wad;" (an empty or one-character folder leaves nothing before the
// backslash). Posix: the folder's full path, then "/valve/halflife.wad;".
std::string WadLine(std::string_view game_dir, Platform platform);

// The whole file as SaveDoFile writes it (after NormaliseNumberBoxes): CR LF line ends, none
// after the last line.
std::string DoFileText(const SettingsTexts& texts, std::string_view game_dir, Platform platform);

struct LoadedDoFile {
    SettingsTexts texts;
    // A monster value was missing, or the generator would find the file damaged: show
    // kDoFileReadError.
    bool read_error = false;
};

// LoadDoFile's reading of the file's bytes into the window's controls. `bytes` is the whole
// file; a file of two bytes or less is read as one blank. Lines may end in CR LF or LF alone;
// the map name is the rest of its line, without a line end after it.
LoadedDoFile ParseDoFileText(std::string_view bytes);

}  // namespace qlix
