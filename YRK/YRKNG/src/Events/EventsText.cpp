#include "YRK/YRKNG/src/Events/EventsText.h"


#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/StringUtils.h"

namespace yrkng {
namespace eventstext {

std::vector<std::string> split(const std::string& text, const std::string& separator, bool keepEmpty) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    const std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    if (at == std::string::npos) break;
    from = at + separator.size();
  }
  return pieces;
}

bool search(const std::string& text, const std::string& pattern, std::smatch& match) {
  const std::regex expression(pattern, std::regex::ECMAScript | std::regex::icase);
  return std::regex_search(text, match, expression);
}

std::string group(const std::smatch& match, size_t index) { return StringUtils::trimmed(match[index].str()); }

std::string formatDate(int format, double time) {
  char text[88] = "";
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(format), 0, 0, text, time);
  return text;
}

}  // namespace eventstext
}  // namespace yrkng
