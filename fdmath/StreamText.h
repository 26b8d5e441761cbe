#pragma once

#include <sstream>
#include <string>

#include "fdmath/SequenceOutput.h"

// What the value's inserter writes on a fresh, default-formatted stream.
template <class T>
std::string streamText(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}
