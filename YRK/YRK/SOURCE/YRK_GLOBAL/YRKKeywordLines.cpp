#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKKeywordLines.h"

#include <cstdio>
#include <cstring>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

int YRKKeywordOf(const char* first, int firstIsLabel, const char* second, int secondIsLabel, std::string* keyword) {
  const size_t length = std::strlen(first);
  int itemsStart = 0;
  if (firstIsLabel != 0 && length > 0 && first[length - 1] == ':') {
    keyword->assign(first, length - 1);
    itemsStart = 1;
  } else if (second != nullptr && secondIsLabel != 0 && std::strcmp(second, ":") == 0) {
    keyword->assign(first);
    itemsStart = 2;
  } else {
    return 0;
  }
  return keyword->empty() || !YRKCheckIfKeyword(keyword->c_str()) ? -1 : itemsStart;
}

std::string YRKKeywordExpectation(int minDatasets, int maxDatasets, int nrOfItems, const char* singleItemLabel) {
  char text[256];
  if (nrOfItems == 1) {
    if (minDatasets == 1 && maxDatasets == 1) {
      std::snprintf(text, sizeof text, "a single %s", singleItemLabel);
    } else if (minDatasets == maxDatasets) {
      std::snprintf(text, sizeof text, "%d %s items", minDatasets, singleItemLabel);
    } else {
      std::snprintf(text, sizeof text, "%d to %d %s items", minDatasets, maxDatasets, singleItemLabel);
    }
  } else if (minDatasets == 1 && maxDatasets == 1) {
    std::snprintf(text, sizeof text, "the following data items:");
  } else if (minDatasets == maxDatasets) {
    std::snprintf(text, sizeof text, "%d datasets of:", minDatasets);
  } else {
    std::snprintf(text, sizeof text, "%d to %d datasets of:", minDatasets, maxDatasets);
  }
  return text;
}
