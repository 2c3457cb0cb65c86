/*
 * Declares High() and also brings in record.h from the low directory.
 */
#pragma once
#include "low/record.h"
int High();
