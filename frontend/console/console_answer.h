// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Quellix answers on the console instead of opening its window. Quellix.exe and the
// console program Quellix.com beside it both answer with these texts.

#include <string>

namespace qlix {

// The version or the usage text for --version (-v) or --help (-h) as the only argument; empty
// when the window opens.
std::string ConsoleAnswer(int argc, const char* const argv[]);

}  // namespace qlix
