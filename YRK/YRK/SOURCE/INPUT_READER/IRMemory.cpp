/*
 * Wraps the shared memory utilities so that blocks of the input reader are charged to its own
 * memory user and carry the file and line of the request. Single blocks hand outOfMemory to the
 * allocator as a callback, while the array functions look at the outcome themselves and then
 * report. The text copies build on IRAllocateMemory, so their failures follow the same path.
 */
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"

#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKMemoryUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

void outOfMemory() { IRReportError(YRK_SEVERITY_FATAL, YRK_TRACE_HIERARCHY, "Out of memory"); }

}  // namespace

void* IRAllocateMemory(size_t size, const char* file, int line) {
  return YRKModuleAllocate(YRK_MEMORY_USER_IR, size, file, line, outOfMemory);
}

void* IRReallocateMemory(void* array, int count, int elementSize, const char* file, int line) {
  void* grown =
      YRKGrowArray(YRK_MEMORY_USER_IR, array, count, static_cast<size_t>(elementSize), IR_ARRAY_STEP, file, line);
  if (grown == nullptr) outOfMemory();
  return grown;
}

void* IRResizeArray(void* array, int capacity, int elementSize, const char* file, int line) {
  // One step of `capacity` elements from an empty count is exactly that size.
  void* resized =
      YRKGrowArray(YRK_MEMORY_USER_IR, array, 0, static_cast<size_t>(elementSize), capacity, file, line);
  if (resized == nullptr) outOfMemory();
  return resized;
}

void* IRMaxAllocateMemory(void* buffer, int count, size_t* capacity, int elementSize, const char* file, int line) {
  int failed = 0;
  void* grown = YRKEnsureCapacity(YRK_MEMORY_USER_IR, buffer, count, capacity, static_cast<size_t>(elementSize),
                                  IR_ARRAY_STEP, file, line, &failed);
  // The flag decides, not the returned pointer.
  if (failed != 0) outOfMemory();
  return grown;
}

void IRFreeMemory(void* block) { YRKFreeMemory(block); }

void IRFreeSafeMemory(void** pointer) {
  // A second call through the same pointer finds null and does nothing.
  if (pointer == nullptr || *pointer == nullptr) return;
  YRKFreeMemory(*pointer);
  *pointer = nullptr;
}

char* IRCopyText(const char* text, const char* file, int line) {
  if (text == nullptr) return nullptr;
  // One byte more than strlen, so that the copy takes the terminator along.
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(IRAllocateMemory(size, file, line));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

char* IRCopyLabel(const char* text, size_t size, const char* file, int line) {
  char* copy = static_cast<char*>(IRAllocateMemory(size, file, line));
  if (copy == nullptr) return nullptr;
  std::memset(copy, 0, size);
  // A null text becomes an empty label, unlike IRCopyText, which returns null.
  YRKSafeStrCopy(copy, size, text != nullptr ? text : "");
  return copy;
}
