#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sims {

// Byte-wise text operations of the attitude module. Case folding and
// character classes are those of the POSIX locale.
class StringUtils {
public:
  static bool equals(const char* a, const char* b, bool caseSensitive);
  static bool equals(const std::string& a, const std::string& b, bool caseSensitive);
  // -1, 0 or 1; bytes compare as signed values.
  static int compare(const char* a, const char* b, bool caseSensitive);
  static int compare(const std::string& a, const std::string& b, bool caseSensitive);
  static bool contains(const std::string& text, const std::string& part);
  // One of the ASCII digits 0 to 9, whatever the locale.
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  static std::string toUpper(std::string text);
  static std::string toLower(std::string text);

  // Every occurrence present before the operation is replaced, left to right;
  // an empty search text leaves the text unchanged.
  static std::string replace(std::string text, const std::string& from, const std::string& to);
  static void replace_first(std::string& text, const std::string& from, const std::string& to);
  static void replace_all(std::string& text, const std::string& from, const std::string& to);

  // Newlines become blanks, then surrounding white space goes.
  static std::string cleanString(std::string text);
  // The cleaned parts between separators, empty parts kept.
  static std::vector<std::string> splitString(const std::string& text, char separator);
  static void stripUnicode(std::string& text);
  static std::string tabsToSpaces(const std::string& text);

  static void ltrim_inplace(std::string& text);
  static void rtrim_inplace(std::string& text);
  static void trim_inplace(std::string& text);
  static std::string ltrim(std::string text);
  static std::string rtrim(std::string text);
  static std::string trim(const std::string& text, const std::string& characters);
  static std::string trimmed(std::string text);
  static std::string chop(const std::string& text, size_t n);
  static std::string mid(const std::string& text, size_t position);

  static std::string intToStr(int value);
  // Six significant digits, printf's general format.
  static std::string dblToStr(double value);
  static bool strToDouble(const std::string& text, double& value);
  static bool strToInt(const std::string& text, int& value);
  static std::optional<int> strToInt(const std::string& text);
};

}  // namespace sims
