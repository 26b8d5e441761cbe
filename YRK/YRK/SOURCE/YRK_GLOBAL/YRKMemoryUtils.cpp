#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

#include <cstdlib>

const char* const YRKMemoryUserMnemonic[7] = {"YRK", "CR ", "DR ", "IR ", "EH ", "MH ", "TE "};
const char* const YRKMemoryUserMnemonic2[7] = {"YRK", "CR", "DR", "IR", "EH", "MH", "TE"};

int YRKMemoryDebugMode = 0;
int YRKMemoryVerbose = 0;
int YRKMemoryDetails = 0;
static FILE* YRKMemoryErrorFilePtr = nullptr;

void YRKMemoryUtilsInitialise(int debugMode, int verbose, int details) {
  YRKMemoryDebugMode = debugMode;
  YRKMemoryVerbose = verbose;
  YRKMemoryDetails = details;
}

void YRKMemorySetErrorFile(FILE* file) { YRKMemoryErrorFilePtr = file; }

void* YRKAllocateMemory(unsigned, size_t size) {
  // malloc(0) may answer null, which callers would take for exhaustion.
  return std::malloc(size == 0 ? 1 : size);
}

void* YRKReallocateMemory(void* pointer, size_t size) {
  return std::realloc(pointer, size == 0 ? 1 : size);
}

void YRKFreeMemory(void* pointer) { std::free(pointer); }

void YRKSetFileLineTrace(void*, const char*, int) {}

void YRKMemoryStatistics(int) {}

int YRKMemoryUtilsCleanup() { return 1; }

void* YRKModuleAllocate(unsigned user, size_t size, const char* file, int line, void (*outOfMemory)()) {
  void* block = YRKAllocateMemory(user, size);
  if (block == nullptr) {
    outOfMemory();
    return nullptr;
  }
  YRKSetFileLineTrace(block, file, line);
  return block;
}

static size_t roundedBytes(int count, size_t elementSize, int step) {
  return static_cast<size_t>(count / step + 1) * static_cast<size_t>(step) * elementSize;
}

void* YRKGrowArray(unsigned user, void* array, int count, size_t elementSize, int step,
                   const char* file, int line) {
  if (count % step != 0) return array;
  const size_t bytes = roundedBytes(count, elementSize, step);
  if (array == nullptr) {
    void* fresh = YRKAllocateMemory(user, bytes);
    if (fresh != nullptr) YRKSetFileLineTrace(fresh, file, line);
    return fresh;
  }
  return YRKReallocateMemory(array, bytes);
}

void* YRKEnsureCapacity(unsigned user, void* buffer, int count, size_t* capacity,
                        size_t elementSize, int step, const char* file, int line, int* failed) {
  *failed = 0;
  const size_t bytes = roundedBytes(count, elementSize, step);
  if (buffer != nullptr && *capacity >= bytes) return buffer;
  void* grown = buffer == nullptr ? YRKAllocateMemory(user, bytes) : YRKReallocateMemory(buffer, bytes);
  if (grown == nullptr) {
    *failed = 1;
    return nullptr;
  }
  if (buffer == nullptr) YRKSetFileLineTrace(grown, file, line);
  *capacity = bytes;
  return grown;
}
