// SPDX-License-Identifier: GPL-3.0-or-later
#include "low/low.h"

#include "low/record.h"

#if defined(PLANT_ANGLE)
#include <high/high.h>
#elif defined(PLANT_QUOTED)
#include "high/high.h"
#endif

// Returns the size of Record; either PLANT_ macro adds the high header.
int Low() { return sizeof(Record); }
