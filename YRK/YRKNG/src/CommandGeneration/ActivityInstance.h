#pragma once

#include <string>

#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace yrkng {

// An activity statement of the timeline, bound to its experiment's activity
// definition (not owned). Expanding it runs the definition's experiment-plugin
// timeline function, if any, then adds the definition's entries at the
// activity's time with the activity's parameter values, once.
class ActivityInstance : public TimelineEntryInstance {
 public:
  // Takes a deep copy of the entry.
  explicit ActivityInstance(IRTimelineEntry_s* entry);
  // The entry is made by init().
  ActivityInstance(const std::string& experiment, const std::string& activity);
  // A copy of the entry sharing the source's definition.
  ActivityInstance(const ActivityInstance& other);
  ActivityInstance& operator=(const ActivityInstance&) = delete;
  ~ActivityInstance() override = default;

  // The definition's minimum duration: entries timed from the end of the
  // activity are placed after it.
  double getDuration() const override;
  std::string getExperimentLabel() const override;
  std::string getInstanceLabel() const override;
  ITimelineInstance* clone() const override;
  void init() override;
  void expand(ITimeline* timeline, const CGExpLevel_t& level) override;
  DRParameterCall_t*** getInstanceParameters() override;
  int* getNrOfInstanceParameters() override;

  // A new core entry for the labels; throws std::runtime_error when the
  // experiment has no such activity.
  void createTimelineInstance(const std::string& experiment, const std::string& activity);
  // Binds the definition of the record's labels, when the experiment is defined.
  void setTimelineDefinition();
  IRActivityDef_t* getActivityDefinition() const { return record != nullptr ? record->activityDef : nullptr; }

 private:
  std::string experimentLabel;
  std::string activityLabel;
};

}  // namespace yrkng
