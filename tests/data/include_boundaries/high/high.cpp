// SPDX-License-Identifier: GPL-3.0-or-later
#include "high/high.h"

#include "low/low.h"

// Builds on the low layer by adding one to Low().
int High() { return Low() + 1; }
