#pragma once

#include <regex>
#include <string>
#include <vector>

// Text helpers private to the event layer: splitting, the query language's
// pattern search and the engine's date texts.
namespace yrkng {
namespace eventstext {

// The pieces between separators; empty pieces dropped unless `keepEmpty`.
std::vector<std::string> split(const std::string& text, const std::string& separator, bool keepEmpty);
// The first match of an ECMAScript pattern anywhere in the text, ignoring case.
bool search(const std::string& text, const std::string& pattern, std::smatch& match);
// Trimmed group of a match.
std::string group(const std::smatch& match, size_t index);
// The engine's date text of an absolute time in the given date format, no
// alignment, milliseconds only when the engine's output setting asks.
std::string formatDate(int format, double time);

}  // namespace eventstext
}  // namespace yrkng
