#pragma once

#include <functional>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The options of an event reference as the ITL and PTR line syntaxes write
// them ("TIME_REF = UTC+PD", "COUNT = 3", ...), in their order, with the count
// that decides whether they wrap (a counted event's COUNT2 counts nothing).
struct OWEventOptions {
  std::vector<std::string> options;
  int count = 0;
};

// `windowBound` gives the text of an EARLIEST or LATEST bound (a time
// relative to the reference date).
OWEventOptions OWGetEventOptions(const IREventEntry_t* event, const std::function<std::string(double)>& windowBound);
