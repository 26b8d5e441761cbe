#include "YRK/YRKNG/src/Events/EventsText.h"

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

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

std::string formatDate(int format, double time) {
  char text[88] = "";
  YRKFormatDateValue(static_cast<YRKTimeFormat_t>(format), 0, 0, text, time);
  return text;
}

}  // namespace eventstext
}  // namespace yrkng
