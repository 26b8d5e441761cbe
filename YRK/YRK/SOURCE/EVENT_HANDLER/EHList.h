#pragma once

#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHMemory.h"

// Lists of the event handler: arrays grown in steps of 128 elements, records
// of pointer lists allocated one by one.

// Makes room for one more element; false (after the Fatal report) when out of memory.
template <typename T>
bool EHGrowList(T*& list, int count) {
  void* grown = EHReallocateMemory(list, count, static_cast<int>(sizeof(T)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  list = static_cast<T*>(grown);
  return true;
}

// Appends an element by value; false when out of memory.
template <typename T>
bool EHAppend(T*& list, int& count, T value) {
  if (!EHGrowList(list, count)) return false;
  list[count++] = value;
  return true;
}

// Appends a zero-filled record to a pointer list; null when out of memory.
template <typename T>
T* EHNewRecord(T**& list, int& count) {
  T* record = static_cast<T*>(EH_ALLOCATE(sizeof(T)));
  if (record == nullptr) return nullptr;
  std::memset(static_cast<void*>(record), 0, sizeof(T));
  if (!EHAppend(list, count, record)) {
    EHFreeMemory(record);
    return nullptr;
  }
  return record;
}

// Frees every record (plain records owning nothing) and the array.
template <typename T>
void EHFreeList(T**& list, int& count) {
  EHFreeArray(count, reinterpret_cast<void**>(list));
  list = nullptr;
  count = 0;
}

// Frees an array of plain elements.
template <typename T>
void EHFreeElements(T*& list, int& count) {
  EHFreeMemory(list);
  list = nullptr;
  count = 0;
}
