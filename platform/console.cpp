// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <array>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace qlix {
namespace {

// Code page 437 as UTF-8; byte 0 is drawn as a blank, as the console does.
constexpr std::array<std::string_view, 256> kCp437 = {
    " ", "☺", "☻",  "♥",      "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",  "◄",
    "↕", "‼", "¶",  "§",      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",
    "$", "%", "&",  "'",      "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5",
    "6", "7", "8",  "9",      ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F",  "G",
    "H", "I", "J",  "K",      "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",  "Y",
    "Z", "[", "\\", "]",      "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",  "k",
    "l", "m", "n",  "o",      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}",
    "~", "⌂", "Ç",  "ü",      "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä",  "Å",
    "É", "æ", "Æ",  "ô",      "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á",  "í",
    "ó", "ú", "ñ",  "Ñ",      "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓",  "│",
    "┤", "╡", "╢",  "╖",      "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─",  "┼",
    "╞", "╟", "╚",  "╔",      "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓",  "╫",
    "╪", "┘", "┌",  "█",      "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ",
    "Ω", "δ", "∞",  "φ",      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·",  "√",
    "ⁿ", "²", "■",  "\u00A0",
};

void PrepareStandardOutput() {
#ifdef _WIN32
    // We write CR LF ourselves; text mode would turn it into CR CR LF.
    static const bool prepared = [] {
        _setmode(_fileno(stdout), _O_BINARY);
        return true;
    }();
    (void)prepared;
#endif
}

// Raw bytes for the Windows console, which draws them in its own code page as it always has,
// and for output that is not a terminal.
bool PreviewGoesOutRaw() {
#ifdef _WIN32
    return true;
#else
    return isatty(STDOUT_FILENO) == 0;
#endif
}

}  // namespace

std::string_view Cp437Glyph(unsigned char byte) { return kCp437[byte]; }

void WriteConsoleText(std::string_view text) {
    PrepareStandardOutput();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void WriteConsolePreview(std::string_view bytes) {
    const bool raw = PreviewGoesOutRaw();
    std::string shown;
    // Each row is flushed as soon as its line end is written, as a console user sees it.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view row = bytes.substr(start, end - start);
        start = end;
        if (raw) {
            WriteConsoleText(row);
            continue;
        }
        shown.clear();
        for (char byte : row) {
            // Line ends pass through; everything else is drawn as its code page 437 glyph.
            if (byte == '\r' || byte == '\n') {
                shown += byte;
            } else {
                shown += Cp437Glyph(static_cast<unsigned char>(byte));
            }
        }
        WriteConsoleText(shown);
    }
}

void ConsolePause() {
#ifdef _WIN32
    std::fflush(stdout);
    // The console's own command, started with an argument list.
    _spawnlp(_P_WAIT, "cmd.exe", "cmd.exe", "/c", "pause", nullptr);
#else
    WriteConsoleText("Press any key to continue . . . ");
    if (isatty(STDIN_FILENO) != 0) {
        termios saved{};
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            char key = 0;
            [[maybe_unused]] ssize_t got = read(STDIN_FILENO, &key, 1);
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        }
    } else {
        char key = 0;
        [[maybe_unused]] ssize_t got = read(STDIN_FILENO, &key, 1);
    }
    WriteConsoleText("\r\n");
#endif
}

}  // namespace qlix
