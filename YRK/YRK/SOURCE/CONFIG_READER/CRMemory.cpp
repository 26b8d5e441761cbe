/*
 * Routes the configuration reader's allocations to the shared memory utilities under one memory
 * user, so that a failed request ends in the same Fatal report whichever function made it.
 */
#include "YRK/YRK/SOURCE/CONFIG_READER/CRMemory.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

namespace {

const int kStep = 16;

void outOfMemory() { CRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Out of memory"); }

}  // namespace

void* CRAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_CR, size, file, line, outOfMemory);
}

void* CRReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown = YRKGrowArray(YRK_MEMORY_USER_CR, array, count, static_cast<size_t>(elementSize), kStep, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

// Failure is read from the `failed` flag and not from the returned pointer, so a null result alone
// raises no report here.
void* CRMaxAllocateMemory(void* buffer, int count, size_t* size, int elementSize, const char* file, int line) {
  int failed = 0;
  void* grown = YRKEnsureCapacity(YRK_MEMORY_USER_CR, buffer, count, size, static_cast<size_t>(elementSize), kStep,
                                  file, line, &failed);
  if (failed != 0) outOfMemory();
  return grown;
}

void CRFreeMemory(void* block) { YRKFreeMemory(block); }

// The blocks go first and the pointer array last, since only the array leads to them.
void CRFreeArray(int count, void** array) {
  if (array == nullptr) return;
  for (int i = 0; i < count; ++i) YRKFreeMemory(array[i]);
  YRKFreeMemory(array);
}
