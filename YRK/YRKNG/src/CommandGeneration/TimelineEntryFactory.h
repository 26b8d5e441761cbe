#pragma once

#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"

namespace yrkng {

class TimelineEntryInstance;

// Creates initialised timeline entry instances. Both return null, after
// logging the reason as an error, when construction or initialisation fails.
class TimelineEntryFactory {
 public:
  // An observation, activity or action given by labels; null for other types.
  static TimelineEntryInstance* createTimelineInstance(TimelineInstanceType_e type, const std::string& experiment,
                                                       const std::string& label);
  // The instance class chosen by the core entry's kind; the entry is deep-copied.
  static TimelineEntryInstance* createTimelineInstance(IRTimelineEntry_s* entry);
};

}  // namespace yrkng
