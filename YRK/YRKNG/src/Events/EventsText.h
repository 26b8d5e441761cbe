#pragma once

#include <string>
#include <vector>

// Text helpers private to the event layer: splitting and the engine's date
// texts.
namespace yrkng {
namespace eventstext {

// The pieces between separators; empty pieces dropped unless `keepEmpty`.
std::vector<std::string> split(const std::string& text, const std::string& separator, bool keepEmpty);
// The engine's date text of an absolute time in the given date format, no
// alignment, milliseconds only when the engine's output setting asks.
std::string formatDate(int format, double time);

}  // namespace eventstext
}  // namespace yrkng
