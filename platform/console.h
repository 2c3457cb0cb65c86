// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The generator's console: standard output and the key-press pause, in place of the Windows
// console and its "pause" command on every platform.

#include <string_view>

namespace qlix {

// Writes the bytes unchanged to standard output and flushes.
void WriteConsoleText(std::string_view text);

// Writes preview bytes. When standard output is a terminal that does not use code page 437,
// each byte is shown as code page 437 shows it (219 as a full block, 0 as a blank);
// redirected output gets the bytes unchanged.
void WriteConsolePreview(std::string_view bytes);

// "Press any key to continue . . .", then one key from a terminal, or at most one byte from
// redirected input, so a run without input never hangs.
void ConsolePause();

// The UTF-8 text of a code page 437 byte as the console draws it.
std::string_view Cp437Glyph(unsigned char byte);

}  // namespace qlix
