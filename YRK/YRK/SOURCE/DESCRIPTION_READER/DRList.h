#pragma once

#include <cstring>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Lists of the description reader: a count and an array of pointers to
// separately allocated records, the array growing 16 pointers at a time.
// Every function answers null or false after the Fatal "Out of memory".

template <typename T>
bool DRAppend(T**& list, int& count, T* record) {
  void* grown = DRReallocateMemory(list, count, static_cast<int>(sizeof(T*)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  list = static_cast<T**>(grown);
  list[count++] = record;
  return true;
}

// A zero-filled record, not yet in any list.
template <typename T>
T* DRNewZeroed() {
  T* record = static_cast<T*>(DR_ALLOCATE(sizeof(T)));
  if (record != nullptr) std::memset(static_cast<void*>(record), 0, sizeof(T));
  return record;
}

// Appends a zero-filled record.
template <typename T>
T* DRNewRecord(T**& list, int& count) {
  T* record = DRNewZeroed<T>();
  if (record == nullptr) return nullptr;
  if (!DRAppend(list, count, record)) {
    DRFreeMemory(record);
    return nullptr;
  }
  return record;
}

// Removes entry `index`, keeping the order of the others; frees the array
// when the list becomes empty. The record itself is the caller's.
template <typename T>
void DRRemoveAt(T**& list, int& count, int index) {
  for (int i = index; i + 1 < count; ++i) list[i] = list[i + 1];
  --count;
  if (count == 0) {
    DRFreeMemory(list);
    list = nullptr;
  }
}

// Frees every record with `release` and then the array.
template <typename T>
void DRFreeList(T**& list, int& count, void (*release)(T*)) {
  if (list != nullptr) {
    for (int i = 0; i < count; ++i) release(list[i]);
    DRFreeMemory(list);
  }
  list = nullptr;
  count = 0;
}

// A separately allocated 40-character label.
char* DRNewLabel(const char* text);
// Replaces a label pointer field: the old label is released first.
bool DRReplaceLabel(char*& field, const char* text);
bool DRAddLabel(char**& list, int& count, const char* text);
void DRFreeLabelList(char**& list, int& count);
int DRFindLabel(char* const* list, int count, const char* text);
