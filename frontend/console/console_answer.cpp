// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/console/console_answer.h"

#include <string_view>

#include "platform/version.h"

namespace qlix {
namespace {

// Compares the one argument after the program's name with four fixed spellings and returns a
// finished text ending in a line break; an empty result tells the caller that nothing is to be
// printed.
constexpr char kHelp[] =
    "usage: Quellix [--help | -h | --version | -v]\n"
    "Opens the Quellix window: set the monsters and the powerups or pick a preset, then\n"
    "GENERATE, COMPILE and PLAY!. It keeps its files (dofile.txt, config.txt, the levels) in\n"
    "its own folder, or in the user's data folder when that folder is not the user's to write.\n"
    "  -h, --help     show this text\n"
    "  -v, --version  show the version\n";

}  // namespace

std::string ConsoleAnswer(int argc, const char* const argv[]) {
    // argc counts the program's own name, so 2 means one argument; "--help" beside another word
    // gets no answer.
    if (argc != 2) return {};
    const std::string_view argument = argv[1];
    if (argument == "--version" || argument == "-v") {
        return std::string("Quellix ") + kVersion + "\n";
    }
    if (argument == "--help" || argument == "-h") return kHelp;
    return {};
}

}  // namespace qlix
