/*
 * Implements trimming, splitting, comparing, converting and line reading for byte strings. The
 * copying trims wrap the in-place ones, the caseless comparisons lower both texts and use the
 * exact ones, and both line readers share one loop. Apart from the version formatter's static
 * buffer, the functions keep no state between calls.
 */
#include "YRK/YRKNG/src/Core/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace yrkng {

namespace {

const char* const kBlankSpace = " \t\n\v\f\r";

// The character functions are undefined for negative values, so a plain char goes through unsigned
// char first.
bool isBlankSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads one line, ending also at `delimiter` when one is given.
std::istream& readLine(std::istream& stream, std::string& line, const int* delimiter) {
  line.clear();
  // The true argument keeps the sentry from skipping leading blanks, which belong to the line.
  std::istream::sentry guard(stream, true);
  std::streambuf* buffer = stream.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (delimiter && c == *delimiter) return stream;
    if (c == '\n') return stream;
    if (c == '\r') {
      // Peeks before consuming, so a carriage return and line feed count as one ending while a
      // lone carriage return does not swallow the next line's first character.
      if (buffer->sgetc() == '\n') buffer->sbumpc();
      return stream;
    }
    if (c == std::streambuf::traits_type::eof()) {
      // The end is flagged only when nothing was read, so "a\nb" yields "a", then "b", then an
      // empty line with eofbit. That bit alone leaves the stream testing true, so the end shows
      // through eof().
      if (line.empty()) stream.setstate(std::ios::eofbit);
      return stream;
    }
    line += static_cast<char>(c);
  }
}

}  // namespace

void StringUtils::ltrim_inplace(std::string& text) { text.erase(0, text.find_first_not_of(kBlankSpace)); }

void StringUtils::rtrim_inplace(std::string& text) {
  const std::size_t last = text.find_last_not_of(kBlankSpace);
  // A text of blanks only has no last character to keep and is erased from 0.
  text.erase(last == std::string::npos ? 0 : last + 1);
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

std::string StringUtils::trim(const std::string& text, const std::string& chars) {
  if (chars.empty()) return text;
  const std::size_t first = text.find_first_not_of(chars);
  // Without this return, a text made up of the set's characters would make substr throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// Vertical tabs and form feeds stay, unlike in the in-place trims.
std::string StringUtils::trimmed(std::string text) { return trim(text, " \t\n\r"); }

std::string StringUtils::chop(const std::string& text, std::size_t n) {
  // Removing exactly the whole length is allowed and gives an empty text.
  if (n == 0 || n > text.size()) return text;
  return text.substr(0, text.size() - n);
}

std::string StringUtils::mid(const std::string& text, std::size_t pos) {
  if (text.empty()) return text;
  return text.substr(pos);  // std::out_of_range beyond the end
}

void StringUtils::splitString(const std::string& text, std::vector<std::string>& tokens,
                              const std::string& delimiters) {
  // Runs of delimiters act as one: "a,,b" appends "a" and "b". Tokens already in the vector stay.
  std::size_t start = text.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    const std::size_t end = text.find_first_of(delimiters, start);
    tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
  }
}

std::vector<std::string> StringUtils::splitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // An empty separator is found at every position without advancing, so the loop below would never
  // end.
  if (separator.empty()) return {text};
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string::npos; found = text.find(separator, start)) {
    pieces.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  // The rest is added even when empty: "a,,b," gives "a", "", "b" and "".
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string StringUtils::toUpperStr(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool StringUtils::startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringUtils::endsWith(const std::string& text, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a suffix longer than
  // the text.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StringUtils::startsWithCaseInsensitive(const std::string& text, const std::string& prefix) {
  return startsWith(lowered(text), lowered(prefix));
}

bool StringUtils::endsWithCaseInsensitive(const std::string& text, const std::string& suffix) {
  return endsWith(lowered(text), lowered(suffix));
}

bool StringUtils::isQuoted(const std::string& text) {
  return !text.empty() && text.front() == '"' && text.back() == '"';
}

std::string StringUtils::removeQuotes(std::string text) {
  // Drops every double quote, inner ones included, not just an enclosing pair.
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

void StringUtils::stripUnicode(std::string& text) {
  std::string kept;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128) continue;
    // Tabs and carriage returns are not printable, so they go too.
    if (c == '\n' || std::isprint(byte)) kept += c;
  }
  text.swap(kept);
}

std::string StringUtils::tabsToSpaces(const std::string& text) {
  std::string spaced;
  // A tab becomes three spaces whatever its column.
  for (char c : text) spaced += c == '\t' ? std::string("   ") : std::string(1, c);
  return spaced;
}

bool StringUtils::strToDouble(const std::string& text, double& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double read = std::strtod(start, &end);
  if (end == start) return false;
  // Set before the ending is checked: "12abc" returns false but leaves 12 in value, while a text
  // with no number leaves it untouched.
  value = read;
  return *end == '\0' || isBlankSpace(*end);
}

std::istream& StringUtils::safeGetline(std::istream& stream, std::string& line) {
  return readLine(stream, line, nullptr);
}

std::istream& StringUtils::safeGetline(std::istream& stream, std::string& line, char delimiter) {
  // The buffer returns characters as unsigned char values, so the delimiter must be converted
  // alike to match bytes above 127.
  const int ending = static_cast<unsigned char>(delimiter);
  return readLine(stream, line, &ending);
}

bool StringUtils::lineIsComment(const std::string& line, const std::string& blanks) {
  const std::size_t first = line.find_first_not_of(blanks);
  // An empty or all-blank line counts as a comment as well.
  return first == std::string::npos || line[first] == '#';
}

const char* StringUtils::formatVersion(unsigned version) {
  static char buffer[32];
  // One byte per part, highest first: 0x01020304 gives "1.2.3r4". The longest result,
  // "255.255.255r255", fits the buffer.
  std::snprintf(buffer, sizeof buffer, "%d.%d.%dr%d", static_cast<int>((version >> 24) & 0xff),
                static_cast<int>((version >> 16) & 0xff), static_cast<int>((version >> 8) & 0xff),
                static_cast<int>(version & 0xff));
  return buffer;
}

}  // namespace yrkng
