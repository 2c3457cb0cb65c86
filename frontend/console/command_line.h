// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Windows program gets its arguments as one command line, which it splits itself
// (CommandLineToArgvW's rules, which Qt and the C runtime follow too).

#include <string>
#include <vector>

namespace qlix {

// The command line that such a program splits back into exactly `arguments`, the program's
// own name first.
std::wstring WindowsCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace qlix
