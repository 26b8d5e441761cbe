#pragma once

#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"

// Lists of the input reader: arrays of pointers grown in steps of 64 pointers,
// each record allocated on its own.

// Makes room for one more pointer; false (after the Fatal report) when out of memory.
template <typename T>
bool IRGrowList(T**& list, int count) {
  void* grown = IRReallocateMemory(list, count, static_cast<int>(sizeof(T*)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  list = static_cast<T**>(grown);
  return true;
}

// Appends an existing record; false when out of memory (the record stays the caller's).
template <typename T>
bool IRAppend(T**& list, int& count, T* record) {
  if (!IRGrowList(list, count)) return false;
  list[count++] = record;
  return true;
}

// Appends a zero-filled record; null (after the Fatal report) when out of memory.
template <typename T>
T* IRNewRecord(T**& list, int& count) {
  if (!IRGrowList(list, count)) return nullptr;
  T* record = static_cast<T*>(IR_ALLOCATE(sizeof(T)));
  if (record == nullptr) return nullptr;
  std::memset(static_cast<void*>(record), 0, sizeof(T));
  list[count++] = record;
  return record;
}

// Drops the record appended last.
template <typename T>
void IRRemoveLast(T**& list, int& count) {
  if (count == 0) return;
  IRFreeMemory(list[--count]);
  list[count] = nullptr;
}

// Frees every record (plain records owning nothing) and the array.
template <typename T>
void IRFreeList(T**& list, int& count) {
  for (int i = 0; i < count; ++i) IRFreeMemory(list[i]);
  IRFreeMemory(list);
  list = nullptr;
  count = 0;
}
