#pragma once

#include <istream>
#include <string>
#include <vector>

namespace yrkng {

// Text helpers of the next-generation engine. Bytes are tested and converted
// with the single-byte character functions of the default locale; blank space
// is blank, tab, line feed, vertical tab, form feed and carriage return.
class StringUtils {
public:
  static void ltrim_inplace(std::string& text);
  static void rtrim_inplace(std::string& text);
  static void trim_inplace(std::string& text);
  static std::string ltrim(std::string text);
  static std::string rtrim(std::string text);
  // Without the leading and trailing characters of the set; unchanged for an empty set.
  static std::string trim(const std::string& text, const std::string& chars);
  // Without leading and trailing blanks, tabs, line feeds and carriage returns.
  static std::string trimmed(std::string text);
  // Without the last n characters; unchanged when n is 0 or beyond the length.
  static std::string chop(const std::string& text, std::size_t n);
  // From pos to the end; std::out_of_range beyond the end of a non-empty text.
  static std::string mid(const std::string& text, std::size_t pos);
  // Appends the non-empty runs free of delimiter characters.
  static void splitString(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);
  // The pieces between separators, empty ones included.
  static std::vector<std::string> splitString(const std::string& text, const std::string& separator);
  static std::string toUpperStr(const std::string& text);
  static bool startsWith(const std::string& text, const std::string& prefix);
  static bool endsWith(const std::string& text, const std::string& suffix);
  static bool startsWithCaseInsensitive(const std::string& text, const std::string& prefix);
  static bool endsWithCaseInsensitive(const std::string& text, const std::string& suffix);
  static bool isQuoted(const std::string& text);
  static std::string removeQuotes(std::string text);
  // Drops bytes of 128 and above, then every character neither printable nor a line feed.
  static void stripUnicode(std::string& text);
  static std::string tabsToSpaces(const std::string& text);
  // True when a number starts the text and only blank space or nothing follows.
  static bool strToDouble(const std::string& text, double& value);
  // One line ended by a line feed, a carriage return or both; a last line
  // without end is returned and the next call meets the end of the input.
  static std::istream& safeGetline(std::istream& stream, std::string& line);
  static std::istream& safeGetline(std::istream& stream, std::string& line, char delimiter);
  static bool lineIsComment(const std::string& line, const std::string& blanks);
  // The packed version word as "major.minor.patchrrevision"; the text lives in
  // a buffer shared by every call.
  static const char* formatVersion(unsigned version);
};

}  // namespace yrkng
