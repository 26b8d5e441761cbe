#pragma once

#include <cstddef>
#include <cstdio>

// The allocator of the experiment engine's procedural core. Every block is
// attributed to a memory user (see YRKTypes.h). On the plain heap unless a
// caller switches memory-debug mode on (before the first allocation): blocks
// are then framed by guard words, filled with a pattern, listed with their
// source file and line, and counted per user.

extern const char* const YRKMemoryUserMnemonic[7];
extern const char* const YRKMemoryUserMnemonic2[7];

#include <cstdint>

typedef struct {
  unsigned user;
  void* rawBlock;
  size_t rawSize;
  void* userPointer;
  size_t userSize;
  void* prefixPointer;
  void* postfixPointer;
  int traced;
  char file[40];
  int line;
} YRKMemoryBlock_t;

// Element 0 total blocks, 1-7 blocks of users 0-6, 8 total bytes, 9-15 bytes of users 0-6.
extern uint64_t YRKCurrentMemoryCount[16];
extern uint64_t YRKMaximumMemoryCount[16];
extern uint64_t YRKOverallMemoryCount[16];
// Element 0 invalid pointers, 1 total guard faults, 2-8 guard faults of users 0-6.
extern int YRKFaultCount[9];
extern YRKMemoryBlock_t** YRKMemoryBlock;
extern int YRKNrOfMemoryBlocks;
extern FILE* YRKErrorFilePtr;

extern int YRKMemoryDebugMode;
// The memory user of the module whose Fatal report ended the run (-1 while none).
extern int YRKMemoryFatalUser;
extern int YRKMemoryVerbose;
extern int YRKMemoryDetails;

void YRKMemoryUtilsInitialise(int debugMode, int verbose, int details);
void YRKMemorySetErrorFile(FILE* file);
void* YRKAllocateMemory(unsigned user, size_t size);
// A null pointer reallocates as a new block of the engine's own user (0) and
// frees as nothing, in both modes.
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
void* YRKGrowArray(unsigned user, void* array, int count, size_t elementSize, int step, const char* file, int line);

// Shared body of the ensure-capacity wrappers: makes room for the same rounded
// number of records when the byte capacity is smaller, updating the capacity.
// Sets *failed to 1 and returns null on exhaustion (the old buffer stays valid).
void* YRKEnsureCapacity(unsigned user, void* buffer, int count, size_t* capacity, size_t elementSize, int step,
                        const char* file, int line, int* failed);
