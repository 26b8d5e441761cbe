#pragma once

#include <cstddef>
#include <vector>

namespace utils {
namespace text {

// The line breaks of a text, found once, so that the line of any position is
// a binary search away whatever order the positions are asked in. CR LF, a
// lone CR and a lone LF each end one line.
class LineTable {
 public:
  LineTable() = default;
  LineTable(const char* text, std::size_t length);

  // The 1-based line holding the character at `offset`: one more than the
  // line ends before it.
  int lineOf(std::size_t offset) const;

 private:
  std::vector<std::size_t> breaks;  // offsets of the characters that end a line, ascending
};

}  // namespace text
}  // namespace utils
