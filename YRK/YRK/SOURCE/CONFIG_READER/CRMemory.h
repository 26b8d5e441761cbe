#pragma once

#include <cstddef>

// Allocation functions of the configuration reader (memory user "CR"): a
// failure is the Fatal report "Out of memory" with the position trace.

void* CRAllocateMemory(size_t size, const char* file, int line);
void* CRReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
void* CRMaxAllocateMemory(void* buffer, int count, size_t* size, int elementSize, const char* file, int line);
void CRFreeMemory(void* block);
void CRFreeArray(int count, void** array);

#define CR_ALLOCATE(size) CRAllocateMemory((size), __FILE__, __LINE__)
