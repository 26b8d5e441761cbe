#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRList.h"

char* DRNewLabel(const char* text) {
  char* label = static_cast<char*>(DR_ALLOCATE(DR_LABEL_SIZE));
  if (label != nullptr) YRKSafeStrCopy(label, DR_LABEL_SIZE, text);
  return label;
}

bool DRReplaceLabel(char*& field, const char* text) {
  DRFreeMemory(field);
  field = DRNewLabel(text);
  return field != nullptr;
}

bool DRAddLabel(char**& list, int& count, const char* text) {
  char* label = DRNewLabel(text);
  if (label == nullptr) return false;
  if (!DRAppend(list, count, label)) {
    DRFreeMemory(label);
    return false;
  }
  return true;
}

void DRFreeLabelList(char**& list, int& count) {
  DRFreeList(list, count, +[](char* label) { DRFreeMemory(label); });
}

int DRFindLabel(char* const* list, int count, const char* text) {
  for (int i = 0; i < count; ++i)
    if (YRKCompareLabels(list[i], text)) return i;
  return -1;
}
