#include "tests/support/TestNames.h"

#include <cctype>

namespace qent_test {

namespace {

constexpr std::size_t kLongestName = 60;
constexpr std::size_t kHead = 40;  // at most, of a name cut short
constexpr std::size_t kTail = 19;

}  // namespace

std::string caseName(const std::string& text) {
  std::string name;
  bool separated = false;  // characters were dropped since the last one kept
  const auto append = [&](const std::string& piece) {
    if (separated && !name.empty()) name += '_';
    name += piece;
    separated = false;
  };
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      append(std::string(1, c));
    } else if (c == '-') {
      append("minus");
    } else if (c == '+') {
      append("plus");
    } else {
      separated = true;
    }
  }
  // A long text (a whole message) keeps its first and its last words, which
  // tell most cases apart, and CTest's listing stays narrow.
  if (name.size() > kLongestName) {
    std::size_t headEnd = name.rfind('_', kHead);
    if (headEnd == std::string::npos || headEnd == 0) headEnd = kHead;
    std::size_t tailStart = name.find('_', name.size() - kTail);
    tailStart = tailStart == std::string::npos ? name.size() - kTail : tailStart + 1;
    name = name.substr(0, headEnd) + "_" + name.substr(tailStart);
  }
  return name.empty() ? "empty" : name;
}

std::string spelt(const std::string& text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case ' ': result += " space "; break;
      case '.': result += " point "; break;
      case '(': result += " open "; break;
      case ')': result += " close "; break;
      default: result += c;
    }
  }
  return result;
}

std::string withoutClosingTags(const std::string& xml) {
  std::string text;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml.compare(i, 2, "</") == 0) {
      const std::size_t end = xml.find('>', i);
      if (end == std::string::npos) break;
      i = end;
      text += ' ';
    } else {
      text += xml[i];
    }
  }
  return text;
}

}  // namespace qent_test
