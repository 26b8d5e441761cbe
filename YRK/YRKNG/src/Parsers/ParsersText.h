#pragma once

#include <string>
#include <vector>

// Small text helpers of the parsers (the engine's string utilities offer the
// same; these stay private to the component until the parsers move onto them).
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
// "s" for counts of 2 and more, nothing below.
const char* plural(int count);

}  // namespace parsers_text
}  // namespace yrkng
