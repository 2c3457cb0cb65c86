#include "low/low.h"

#include "high/high.h"
#include "low/record.h"

int Low() { return 1; }
