/*
 * Passes the executor's allocations to the shared memory utilities under its own memory user and
 * raises the fatal message on failure. Blocks obtained here are released through TEFreeMemory or
 * TEFreeSafeMemory.
 */
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

namespace {

void outOfMemory() { TEReportError(YRK_SEVERITY_FATAL, "Out of memory"); }

}  // namespace

void* TEAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_TE, size, file, line, outOfMemory);
}

// The caller must keep its old pointer until the result is known to be non-null.
void* TEReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown =
      YRKGrowArray(YRK_MEMORY_USER_TE, array, count, static_cast<size_t>(elementSize), TE_ARRAY_STEP, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

void TEFreeMemory(void* block) {
  if (block != nullptr) YRKFreeMemory(block);
}

void TEFreeSafeMemory(void** pointer) {
  if (pointer == nullptr || *pointer == nullptr) return;
  YRKFreeMemory(*pointer);
  *pointer = nullptr;
}
