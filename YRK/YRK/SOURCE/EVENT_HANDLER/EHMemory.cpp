#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"

#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

void outOfMemory() { EH_DIRECT(YRK_SEVERITY_FATAL, "Out of memory"); }

}  // namespace

void* EHAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_EH, size, file, line, outOfMemory);
}

void* EHReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown =
      YRKGrowArray(YRK_MEMORY_USER_EH, array, count, static_cast<size_t>(elementSize), EH_ARRAY_STEP, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

void* EHMaxAllocateMemory(void* buffer, int count, size_t* capacity, int elementSize, const char* file, int line) {
  int failed = 0;
  void* grown = YRKEnsureCapacity(YRK_MEMORY_USER_EH, buffer, count, capacity, static_cast<size_t>(elementSize),
                                  EH_ARRAY_STEP, file, line, &failed);
  if (failed != 0) outOfMemory();
  return grown;
}

void EHFreeMemory(void* block) { YRKFreeMemory(block); }

void EHFreeArray(int count, void** array) {
  if (array == nullptr) return;
  for (int i = 0; i < count; ++i) YRKFreeMemory(array[i]);
  YRKFreeMemory(array);
}

EHPropertyValue_t* EHCreatePropertyValue() {
  EHPropertyValue_t* value = static_cast<EHPropertyValue_t*>(EH_ALLOCATE(sizeof(EHPropertyValue_t)));
  if (value != nullptr) std::memset(value, 0, sizeof(EHPropertyValue_t));
  return value;
}

void EHFreePropertyValue(EHPropertyValue_t* value) {
  if (value == nullptr) return;
  YRKFreeMemory(value->textValue);
  YRKFreeMemory(value);
}

void EHFreeEventPropertyValues(EHEventItem_t* occurrence) {
  if (occurrence->propertyValues == nullptr) return;
  for (int i = 0; i < occurrence->nrOfPropertyValues; ++i) EHFreePropertyValue(occurrence->propertyValues[i]);
  YRKFreeMemory(occurrence->propertyValues);
  occurrence->propertyValues = nullptr;
  occurrence->nrOfPropertyValues = 0;
  YRKFreeMemory(occurrence->propertyIndexes);
  occurrence->propertyIndexes = nullptr;
  occurrence->nrOfPropertyIndexes = 0;
}

void EHFreeEventItem(EHEventItem_t* occurrence) {
  if (occurrence == nullptr) return;
  EHFreeEventPropertyValues(occurrence);
  YRKFreeMemory(occurrence->propertyIndexes);
  YRKFreeMemory(occurrence);
}

int EHCopyPropertyText(char** holder, const char* text) {
  if (YRKDinStringCopy(YRK_MEMORY_USER_EH, holder, text) != nullptr) return 1;
  EHReportError(EH_BUFFERED, YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "There is no enough memory to store event data");
  return 0;
}
