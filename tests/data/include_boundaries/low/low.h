/*
 * Declares Low(), the function without parameters whose int High() returns.
 */
#pragma once
int Low();
