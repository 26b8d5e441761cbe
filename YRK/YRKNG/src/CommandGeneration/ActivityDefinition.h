#pragma once

#include <string>

#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"

namespace yrkng {

// A named timeline fragment of one experiment with its own parameters and,
// optionally, the experiment plugin's timeline function called when a call of
// the activity is expanded.
class ActivityDefinition : public TimelineEntryDefinition {
 public:
  explicit ActivityDefinition(const std::string& name) : TimelineEntryDefinition(name) {}

  // Raises the minimum duration to the latest entry timed from the start
  // (plain offsets and offsets from the start marker); entries timed from the
  // end or from events do not count.
  void calculateMinDuration() override;

  void setTimelinePlugin(const std::string& name) { timelinePlugin = name; }
  std::string getTimelinePlugin() const override { return timelinePlugin; }
  void setPTRPlugin(const std::string& name) { ptrPlugin = name; }
  std::string getPTRPlugin() const { return ptrPlugin; }

 private:
  std::string timelinePlugin;
  std::string ptrPlugin;
};

}  // namespace yrkng
