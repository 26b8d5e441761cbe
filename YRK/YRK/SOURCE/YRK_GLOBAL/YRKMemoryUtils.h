#pragma once

#include <cstddef>
#include <cstdio>

// The allocator of the experiment engine's procedural core. Every block is
// attributed to a memory user (see YRKTypes.h). This build runs on the plain
// heap: the memory-debug machinery (guards, counters, block list) is not
// compiled in, so the debug flags are stored but change nothing.

extern const char* const YRKMemoryUserMnemonic[7];
extern const char* const YRKMemoryUserMnemonic2[7];

extern int YRKMemoryDebugMode;
extern int YRKMemoryVerbose;
extern int YRKMemoryDetails;

void YRKMemoryUtilsInitialise(int debugMode, int verbose, int details);
void YRKMemorySetErrorFile(FILE* file);
void* YRKAllocateMemory(unsigned user, size_t size);
void* YRKReallocateMemory(void* pointer, size_t size);
void YRKFreeMemory(void* pointer);
void YRKSetFileLineTrace(void* pointer, const char* file, int line);
void YRKMemoryStatistics(int details);
int YRKMemoryUtilsCleanup();

// Shared body of the modules' allocation wrappers: allocates for the user and
// records the caller's file and line; on exhaustion calls `outOfMemory` (the
// module's Fatal report) and returns null.
void* YRKModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)());

// Shared body of the modules' array wrappers. An array holding `count` records
// grows only when count is a multiple of `step`, to (count / step + 1) x step
// records; otherwise it is returned unchanged. A null array is allocated and
// traced. Returns null when the heap is exhausted; the old array then stays
// valid and owned by the caller.
void* YRKGrowArray(unsigned user, void* array, int count, size_t elementSize, int step,
                   const char* file, int line);

// Shared body of the ensure-capacity wrappers: makes room for the same rounded
// number of records when the byte capacity is smaller, updating the capacity.
// Sets *failed to 1 and returns null on exhaustion (the old buffer stays valid).
void* YRKEnsureCapacity(unsigned user, void* buffer, int count, size_t* capacity,
                        size_t elementSize, int step, const char* file, int line, int* failed);
