#include "text/textlines/LineTable.h"

#include <algorithm>

namespace utils {
namespace text {

LineTable::LineTable(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // The LF of a CR LF pair ends no line of its own.
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) breaks.push_back(i);
  }
}

int LineTable::lineOf(std::size_t offset) const {
  return 1 + static_cast<int>(std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
}

}  // namespace text
}  // namespace utils
