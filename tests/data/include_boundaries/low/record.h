/*
 * Defines the empty struct Record, included by high.h and low.cpp.
 */
#pragma once
struct Record {};
