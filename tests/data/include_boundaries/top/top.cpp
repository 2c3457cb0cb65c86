// SPDX-License-Identifier: GPL-3.0-or-later
#include "high/high.h"

#if defined(PLANT_PRIVATE)
#include "low/low.h"
#endif

// Adds one to High(); PLANT_PRIVATE also includes the low header.
int Top() { return High() + 1; }
