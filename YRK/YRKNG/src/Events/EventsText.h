#pragma once

#include <regex>
#include <string>
#include <vector>

// Text helpers private to the event layer: trimming, case, splitting, the
// query language's pattern search and the engine's date texts.
namespace yrkng {
namespace eventstext {

// Without leading and trailing spaces, tabs, line feeds and carriage returns.
std::string trim(const std::string& text);
std::string toUpper(const std::string& text);
// The pieces between separators; empty pieces dropped unless `keepEmpty`.
std::vector<std::string> split(const std::string& text, const std::string& separator, bool keepEmpty);
// The first match of an ECMAScript pattern anywhere in the text, ignoring case.
bool search(const std::string& text, const std::string& pattern, std::smatch& match);
// Trimmed group of a match.
std::string group(const std::smatch& match, size_t index);
// The engine's date text of an absolute time in the given date format, no
// alignment, milliseconds only when the engine's output setting asks.
std::string formatDate(int format, double time);
// A number as a standard stream writes it (precision 6, general notation).
std::string streamText(double value);

}  // namespace eventstext
}  // namespace yrkng
