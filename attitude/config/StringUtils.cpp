#include "attitude/config/StringUtils.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace sims {

namespace {

// The POSIX locale's white space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char foldCase(char c, bool caseSensitive) { return (!caseSensitive && c >= 'a' && c <= 'z') ? c - 32 : c; }

}  // namespace

bool StringUtils::equals(const char* a, const char* b, bool caseSensitive) {
  for (;; ++a, ++b) {
    if (*a == '\0' || *b == '\0') return *a == *b;
    if (foldCase(*a, caseSensitive) != foldCase(*b, caseSensitive)) return false;
  }
}

bool StringUtils::equals(const std::string& a, const std::string& b, bool caseSensitive) {
  return equals(a.c_str(), b.c_str(), caseSensitive);
}

int StringUtils::compare(const char* a, const char* b, bool caseSensitive) {
  for (;; ++a, ++b) {
    if (*a == '\0') return *b == '\0' ? 0 : -1;
    if (*b == '\0') return 1;
    const auto left = static_cast<signed char>(foldCase(*a, caseSensitive));
    const auto right = static_cast<signed char>(foldCase(*b, caseSensitive));
    if (left < right) return -1;
    if (left > right) return 1;
  }
}

int StringUtils::compare(const std::string& a, const std::string& b, bool caseSensitive) {
  return compare(a.c_str(), b.c_str(), caseSensitive);
}

bool StringUtils::contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string StringUtils::toUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string StringUtils::toLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string StringUtils::replace(std::string text, const std::string& from, const std::string& to) {
  replace_all(text, from, to);
  return text;
}

void StringUtils::replace_first(std::string& text, const std::string& from, const std::string& to) {
  const size_t position = text.find(from);
  if (position != std::string::npos) text.replace(position, from.size(), to);
}

void StringUtils::replace_all(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  size_t position = 0;
  while ((position = text.find(from, position)) != std::string::npos) {
    text.replace(position, from.size(), to);
    position += to.size();
  }
}

std::string StringUtils::cleanString(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  trim_inplace(text);
  return text;
}

std::vector<std::string> StringUtils::splitString(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    parts.push_back(cleanString(text.substr(start, end - start)));
    start = end + 1;
  }
  parts.push_back(cleanString(text.substr(start)));
  return parts;
}

void StringUtils::stripUnicode(std::string& text) {
  std::string kept;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && ((byte >= 0x20 && byte <= 0x7E) || byte == '\n')) kept += c;
  }
  text = kept;
}

std::string StringUtils::tabsToSpaces(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\t') {
      result += "   ";
    } else {
      result += c;
    }
  }
  return result;
}

void StringUtils::ltrim_inplace(std::string& text) {
  size_t first = 0;
  while (first < text.size() && isSpace(text[first])) ++first;
  text.erase(0, first);
}

void StringUtils::rtrim_inplace(std::string& text) {
  size_t end = text.size();
  while (end > 0 && isSpace(text[end - 1])) --end;
  text.erase(end);
}

void StringUtils::trim_inplace(std::string& text) {
  rtrim_inplace(text);
  ltrim_inplace(text);
}

std::string StringUtils::ltrim(std::string text) {
  ltrim_inplace(text);
  return text;
}

std::string StringUtils::rtrim(std::string text) {
  rtrim_inplace(text);
  return text;
}

std::string StringUtils::trim(const std::string& text, const std::string& characters) {
  if (characters.empty()) return text;
  const size_t first = text.find_first_not_of(characters);
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

std::string StringUtils::trimmed(std::string text) { return trim(text, " \t\n\r"); }

std::string StringUtils::chop(const std::string& text, size_t n) {
  if (n == 0 || n > text.size()) return text;
  return text.substr(0, text.size() - n);
}

std::string StringUtils::mid(const std::string& text, size_t position) {
  if (text.empty()) return "";
  if (position > text.size()) throw std::out_of_range("StringUtils::mid: position beyond the end of the text");
  return text.substr(position);
}

std::string StringUtils::intToStr(int value) { return std::to_string(value); }

std::string StringUtils::dblToStr(double value) { return fmt::format("{:.6g}", value); }

bool StringUtils::strToDouble(const std::string& text, double& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  value = std::strtod(begin, &end);
  if (end == begin) return false;
  return *end == '\0' || isSpace(*end);
}

bool StringUtils::strToInt(const std::string& text, int& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long converted = std::strtol(begin, &end, 10);
  if (errno != 0 || end == begin || converted < INT_MIN || converted > INT_MAX || *end != '\0') return false;
  value = static_cast<int>(converted);
  return true;
}

std::optional<int> StringUtils::strToInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace sims
