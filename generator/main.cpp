// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "generator/run.h"

// Hands all arguments, program name included, to RunGenerator and returns its result.
int main(int argc, char** argv) {
    return qlix::RunGenerator(std::vector<std::string>(argv, argv + argc));
}
