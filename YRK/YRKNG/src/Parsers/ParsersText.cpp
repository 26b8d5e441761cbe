#include "YRK/YRKNG/src/Parsers/ParsersText.h"

#include <locale>
#include <sstream>

namespace yrkng {
namespace parsers_text {

const char* const kBlanks = " \t\n\r";

std::string trim(const std::string& text, const std::string& set) {
  const size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

std::vector<std::string> splitString(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  size_t start = text.find_first_not_of(separators);
  while (start != std::string::npos) {
    const size_t end = text.find_first_of(separators, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
  }
  return parts;
}

namespace {

// Stream extraction in the classic locale that must consume the whole text.
template <typename Number>
bool readWhole(const std::string& text, Number& value) {
  if (text.empty()) return false;
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  stream.unsetf(std::ios_base::skipws);
  Number read{};
  stream >> read;
  if (stream.fail()) return false;
  if (stream.peek() != std::char_traits<char>::eof()) return false;
  value = read;
  return true;
}

}  // namespace

bool readWholeInt(const std::string& text, int& value) { return readWhole(text, value); }
bool readWholeDouble(const std::string& text, double& value) { return readWhole(text, value); }

const char* plural(int count) { return count >= 2 ? "s" : ""; }

}  // namespace parsers_text
}  // namespace yrkng
