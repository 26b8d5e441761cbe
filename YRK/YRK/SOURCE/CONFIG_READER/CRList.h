#pragma once

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

// Lists of the configuration reader: arrays of pointers to records, grown in
// blocks of 16 pointers, each record allocated on its own.

// Appends a zero-filled record; null (after the Fatal report) when out of memory.
template <typename T>
T* CRNewRecord(T**& list, int& count) {
  void* grown = CRReallocateMemory(list, count, static_cast<int>(sizeof(T*)), __FILE__, __LINE__);
  if (grown == nullptr) return nullptr;
  list = static_cast<T**>(grown);
  T* record = static_cast<T*>(CR_ALLOCATE(sizeof(T)));
  if (record == nullptr) return nullptr;
  std::memset(static_cast<void*>(record), 0, sizeof(T));
  list[count++] = record;
  return record;
}

// Drops the record appended last (a refused line leaves no record).
template <typename T>
void CRRemoveLast(T**& list, int& count) {
  if (count == 0) return;
  CRFreeMemory(list[--count]);
  list[count] = nullptr;
}

template <typename T>
void CRFreeList(T**& list, int& count) {
  CRFreeArray(count, reinterpret_cast<void**>(list));
  list = nullptr;
  count = 0;
}

// Label lists: arrays of pointers to 40-character labels.
inline bool CRAddLabel(char**& list, int& count, const char* text) {
  void* grown = CRReallocateMemory(list, count, static_cast<int>(sizeof(char*)), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  list = static_cast<char**>(grown);
  char* label = static_cast<char*>(CR_ALLOCATE(YRK_LABEL_SIZE));
  if (label == nullptr) return false;
  YRKSafeStrCopy(label, YRK_LABEL_SIZE, text);
  list[count++] = label;
  return true;
}

inline int CRFindLabel(char* const* list, int count, const char* text) {
  for (int i = 0; i < count; ++i)
    if (YRKCompareLabels(list[i], text)) return i;
  return -1;
}
