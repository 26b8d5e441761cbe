#pragma once

#include <cstddef>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"

// Allocation of the description reader (memory user "DR"). A failure reports
// the Fatal "Out of memory" and stops the load: with an error logger
// registered control comes back, and nothing more of the file is processed.

extern int DRLoadStopped;

void* DRAllocateMemory(size_t size, const char* file, int line);
// Grows the array when count is a multiple of 16, to (count / 16 + 1) x 16 elements.
void* DRReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
// Makes room for element `count` when the recorded capacity (bytes) is smaller.
void* DRMaxAllocateMemory(void* array, int count, size_t* capacity, int elementSize, const char* file, int line);
void DRFreeMemory(void* block);
void DRFreeParamValueMinMax(int* count, DRLimit_t** pairs);

#define DR_ALLOCATE(size) DRAllocateMemory((size), __FILE__, __LINE__)
