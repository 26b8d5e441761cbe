#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRMemory.h"

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"

int DRLoadStopped = 0;

namespace {

const int kStep = 16;

void outOfMemory() {
  DRLoadStopped = 1;
  DRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Out of memory");
}

}  // namespace

void* DRAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_DR, size, file, line, outOfMemory);
}

void* DRReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown = YRKGrowArray(YRK_MEMORY_USER_DR, array, count, static_cast<size_t>(elementSize), kStep, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

void* DRMaxAllocateMemory(void* array, int count, size_t* capacity, int elementSize, const char* file, int line) {
  int failed = 0;
  void* grown = YRKEnsureCapacity(YRK_MEMORY_USER_DR, array, count, capacity, static_cast<size_t>(elementSize), kStep,
                                  file, line, &failed);
  if (failed != 0) outOfMemory();
  return grown;
}

void DRFreeMemory(void* block) { YRKFreeMemory(block); }

void DRFreeParamValueMinMax(int* count, DRLimit_t** pairs) {
  if (*pairs != nullptr) {
    for (int i = 0; i < *count; ++i) {
      DRFreeParamValue((*pairs)[i].minimum);
      DRFreeParamValue((*pairs)[i].maximum);
    }
    DRFreeMemory(*pairs);
  }
  *pairs = nullptr;
  *count = 0;
}
