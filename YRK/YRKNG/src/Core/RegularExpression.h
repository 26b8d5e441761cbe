#pragma once

#include <string>
#include <vector>

namespace yrkng {

// The texts captured by one search, the whole match first; empty when the
// search found nothing.
class RegularExpressionMatch {
public:
  explicit RegularExpressionMatch(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  bool hasMatch() const { return !texts_.empty(); }
  // Text n (0 the whole match); empty for n outside the list.
  std::string captured(int n) const;

private:
  std::vector<std::string> texts_;
};

// A case-insensitive ECMAScript search for the first match anywhere in a text.
// A pattern that does not compile never throws: the search finds nothing and
// says why on the standard error stream. Not for text of unbounded length: the
// standard library's engine recurses once per character a repetition takes and
// tries every start position, so a long line can exhaust the stack; no reader
// applies it to input (the event query language scans its statements).
class RegularExpression {
public:
  explicit RegularExpression(std::string pattern) : pattern_(std::move(pattern)) {}
  RegularExpressionMatch match(const std::string& text);
  // Texts captured by the last search, the whole match included.
  int captureCount() const { return captureCount_; }
  std::string errorString() const { return errorString_; }

private:
  std::string pattern_;
  std::string errorString_;
  int captureCount_ = 0;
};

}  // namespace yrkng
