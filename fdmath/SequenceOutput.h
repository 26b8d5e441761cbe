#pragma once

#include <ostream>
#include <vector>

// Writes a list as "{ a, b, c }" ("{  }" when empty), each element through
// its own inserter; lists of lists are written in the same form.
template <class T>
std::ostream& operator<<(std::ostream& os, const std::vector<T>& values) {
  os << "{ ";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      os << ", ";
    }
    const T element = values[i];
    os << element;
  }
  os << " }";
  return os;
}
