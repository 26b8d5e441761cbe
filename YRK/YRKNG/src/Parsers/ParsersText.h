#pragma once

#include <string>
#include <vector>

// Small text helpers of the parsers; trimming and splitting are the engine's
// string utilities' (Core/StringUtils), in the forms the parsers call.
namespace yrkng {
namespace parsers_text {

// Blank, tab, LF and CR: what the parsers trim from values.
extern const char* const kBlanks;

// The text between the first and the last character not in `set`; empty when
// every character is in it.
std::string trim(const std::string& text, const std::string& set = kBlanks);
// The non-empty parts between separators, in order.
std::vector<std::string> splitString(const std::string& text, const std::string& separators);
// The whole text read as a decimal int or double, classic locale, nothing
// left over (a number out of range fails).
bool readWholeInt(const std::string& text, int& value);
bool readWholeDouble(const std::string& text, double& value);
// The lines of a text split at line feeds (a final line feed ends the last line).
std::vector<std::string> splitLines(const std::string& text);
// The whole file `name` of the directory list (YRKFileOpen); false when it
// cannot be opened.
bool readFileText(const std::string& directory, const std::string& name, std::string& text);
// The deepest nesting of arrays and objects in a JSON text (brackets inside
// strings do not count); `offset` receives where `limit` is first exceeded.
int jsonNestingDepth(const std::string& text, int limit, size_t& offset);
// "s" for counts of 2 and more, nothing below.
const char* plural(int count);

}  // namespace parsers_text
}  // namespace yrkng
