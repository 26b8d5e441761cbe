// The execution time of an event reference of a JSON timeline, asked of the
// event handler.
#include <stdexcept>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Parsers/TimelineJsonParser.h"

namespace yrkng {

double TimelineJsonParser::getExecutionDateTime(const std::string& eventName, int count, double delta) {
  IREventEntry_t reference{};
  IRinitEventEntry(&reference);
  YRKSafeStrCopy(reference.eventLabel, sizeof reference.eventLabel, eventName.c_str());
  reference.kind = IR_COUNTED_EVENT;
  reference.countFrom = count;
  reference.hasDelta = 1;
  reference.deltaTime = delta;
  double time = 0.0;
  if (EHGetExecutionTime(&reference, &time) == 0) throw std::runtime_error("Unable to retrieve execution date time");
  return time;
}

}  // namespace yrkng
