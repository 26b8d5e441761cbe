#pragma once

#include <ostream>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/ITimeline.h"

namespace yrkng {

// The next-generation timeline: an ordered list of entry instances, each owned
// by the timeline. Built from the core's timeline list (copyTimeline),
// expanded (definitions add their entries as children), sorted by time and
// written back into the core's list (updateTimeline).
class Timeline : public ITimeline {
 public:
  // Expansion goes no deeper than this: a definition whose entries lead back to
  // itself stops there with an error instead of growing without end.
  static const unsigned MAX_EXPANSION_DEPTH = 32;

  Timeline() = default;
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  ~Timeline() override;

  std::vector<TimelineEntryInstance*> getInstances(TimelineInstanceType_e type) const override;
  std::vector<TimelineEntryInstance*> getInstances() const override;
  bool removeTimelineInstance(ITimelineInstance* instance) override;
  ITimelineInstance* copyTimelineInstance(ITimelineInstance* instance) override;
  ITimelineInstance* createTimelineInstance(TimelineInstanceType_e type, const std::string& experiment,
                                            const std::string& label) override;
  void addTimelineInstance(TimelineEntryInstance* instance) override;

  void clear();
  // Appends one instance per core entry, leaving out observation end entries.
  void copyTimeline();
  void expandTimeline(const CGExpLevel_t& level);
  // Stable: equal times keep their order.
  void sortByTime();
  // Replaces the core's timeline list by this timeline's entries
  // (observations as start and end entry) and re-sorts it.
  void updateTimeline();
  size_t size() const { return instances.size(); }

 private:
  std::vector<TimelineEntryInstance*> instances;
  // While expandTimeline walks the list: the position being expanded (removals
  // at or before it move it back) and the instances removed at it, deleted once
  // their expansion has returned.
  long walkPosition = -1;
  std::vector<TimelineEntryInstance*> retired;
};

std::ostream& operator<<(std::ostream& stream, const ITimeline& timeline);

}  // namespace yrkng
