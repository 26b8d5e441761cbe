#pragma once

#include <cstddef>
#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Tracked allocation of the timeline executor (memory user 6): every block
// records the source file and line that asked for it, tables grow in blocks of
// 64 entries, and a failure is the Fatal message "Out of memory" (which returns
// once an error logger is registered; callers then stop at the null result).

#define TE_ARRAY_STEP 64

void* TEAllocateMemory(size_t size, const char* file, int line);
// When count is a multiple of 64 (0 included), (re)allocates the array to hold
// (count / 64 + 1) x 64 elements; otherwise returns it unchanged. Null after the
// Fatal message; the old array then stays valid.
void* TEReallocateMemory(void* array, int count, int elementSize, const char* file, int line);
void TEFreeMemory(void* block);
// Frees the block the pointer holds, if any, and clears the pointer.
void TEFreeSafeMemory(void** pointer);

#define TE_ALLOCATE(size) TEAllocateMemory((size), __FILE__, __LINE__)

// A zero-filled record.
template <typename T>
T* TENewRecord(const char* file, int line) {
  T* record = static_cast<T*>(TEAllocateMemory(sizeof(T), file, line));
  if (record != nullptr) std::memset(static_cast<void*>(record), 0, sizeof(T));
  return record;
}
#define TE_NEW(T) TENewRecord<T>(__FILE__, __LINE__)

// Appends an element to a counted array: grow, store, increment. False (and
// nothing changed) when the heap is exhausted.
template <typename T>
bool TEAppendTo(T*& array, int& count, const T& element, const char* file, int line) {
  void* grown = TEReallocateMemory(array, count, static_cast<int>(sizeof(T)), file, line);
  if (grown == nullptr) return false;
  array = static_cast<T*>(grown);
  array[count++] = element;
  return true;
}
#define TE_APPEND(array, count, element) TEAppendTo((array), (count), (element), __FILE__, __LINE__)

// A new zero-filled record appended to a table of records; null (and nothing
// changed) when the heap is exhausted.
template <typename T>
T* TEAppendNewRecord(T**& table, int& count, const char* file, int line) {
  T* record = TENewRecord<T>(file, line);
  if (record == nullptr) return nullptr;
  if (!TEAppendTo(table, count, record, file, line)) {
    TEFreeMemory(record);
    return nullptr;
  }
  return record;
}
#define TE_APPEND_NEW(table, count) TEAppendNewRecord((table), (count), __FILE__, __LINE__)

// Frees every record of a table with `freeRecord`, then the table.
template <typename T>
void TEFreeTable(T**& table, int& count, void (*freeRecord)(T*)) {
  for (int i = 0; i < count; ++i)
    if (table[i] != nullptr) freeRecord(table[i]);
  TEFreeMemory(table);
  table = nullptr;
  count = 0;
}

template <typename T>
void TEFreeBlock(T* record) {
  TEFreeMemory(record);
}
