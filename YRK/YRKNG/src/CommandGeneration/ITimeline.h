#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/PluginApi/TimelineTypes.h"

namespace yrkng {

class ITimelineInstance;
class TimelineEntryInstance;

// The timeline as experiment plugins see it. Plugins call it through its
// virtual table: never reorder, insert or remove an operation.
class ITimeline {
 public:
  virtual ~ITimeline() = default;
  // New lists of instances the timeline keeps owning, in timeline order.
  virtual std::vector<TimelineEntryInstance*> getInstances(TimelineInstanceType_e type) const = 0;
  virtual std::vector<TimelineEntryInstance*> getInstances() const = 0;
  // Deletes the first occurrence; false (nothing deleted) when absent.
  virtual bool removeTimelineInstance(ITimelineInstance* instance) = 0;
  // Appends a copy owned by the timeline; null for null or a foreign object.
  virtual ITimelineInstance* copyTimelineInstance(ITimelineInstance* instance) = 0;
  // Appends a new instance of an observation, activity or action; null otherwise.
  virtual ITimelineInstance* createTimelineInstance(TimelineInstanceType_e type, const std::string& experiment,
                                                    const std::string& label) = 0;
  // Appends the instance and takes ownership.
  virtual void addTimelineInstance(TimelineEntryInstance* instance) = 0;
};

}  // namespace yrkng
