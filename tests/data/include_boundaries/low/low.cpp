// SPDX-License-Identifier: GPL-3.0-or-later
#include "low/low.h"

#include "high/high.h"
#include "low/record.h"

// Returns the constant 1, which High() passes on unchanged.
int Low() { return 1; }
