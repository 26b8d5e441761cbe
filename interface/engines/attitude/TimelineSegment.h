#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "interface/reporting/ReportHelper.h"
#include "interface/time/AbsTime.h"

// One element of a JSON segment timeline: a time window with the segment
// definition it instantiates, the text of its pointing block and the policy
// that says which of its borders the slews to its neighbours may move.
struct SegmentInstance {
  enum slewPolicy_e { FLEXIBLE_BLOCK = 0, KEEP_BLOCK = 1, KEEP_START = 2, KEEP_END = 3, NONE = 4 };

  AbsTime start;  // after a cut: the cut start
  AbsTime end;    // after a cut: the cut end
  AbsTime startAsRead;
  AbsTime endAsRead;
  std::string segmentDefinition;
  std::string timeline;
  std::string pointingRequestSnippet;
  slewPolicy_e slewPolicy = NONE;
  bool cut = false;  // the filter moved start or end

  static const char* policyName(slewPolicy_e policy);
  // The slew after the instance may move its end (FLEXIBLE_BLOCK, KEEP_START).
  static bool hasOpenEnd(slewPolicy_e policy) { return policy == FLEXIBLE_BLOCK || policy == KEEP_START; }
  static bool hasFixedEnd(slewPolicy_e policy) { return policy == KEEP_BLOCK || policy == KEEP_END; }
  // The slew before the instance may move its start (FLEXIBLE_BLOCK, KEEP_END).
  static bool hasOpenStart(slewPolicy_e policy) { return policy == FLEXIBLE_BLOCK || policy == KEEP_END; }
  static bool hasFixedStart(slewPolicy_e policy) { return policy == KEEP_BLOCK || policy == KEEP_START; }
};

// Reader of a JSON segment timeline: a root object with "trajectory",
// "mnemonic", "name", "segments" (the instances) and "default_block". The
// instances may be restricted to the user's filter period (crossing ones cut
// or dropped) and are sorted by start. Reports under the module "HIX".
class TimelineSegment : public ReportHelper {
public:
  // Instances shorter than this after a cut are left out (seconds).
  static constexpr double kMinimumCutDuration = 300.0;

  explicit TimelineSegment(ReportHandler* handler);

  // Instances crossing a border of the period are cut when resizeBlocks is
  // set, dropped otherwise; the filter is active when both times are valid.
  void setTimeFilter(const AbsTime& start, const AbsTime& end, bool resizeBlocks);
  // Reads the file, replacing what an earlier load read: 0, or -1 after an
  // error naming the fault (and, for an instance, its element and member).
  int loadFromJsonFile(const std::string& path);

  const std::vector<std::unique_ptr<SegmentInstance>>& getInstances() const { return instances_; }
  const AbsTime& getTimelineStart() const { return timelineStart_; }
  const AbsTime& getTimelineEnd() const { return timelineEnd_; }
  const std::string& getTrajectory() const { return trajectory_; }
  const std::string& getMnemonic() const { return mnemonic_; }
  const std::string& getName() const { return name_; }
  const std::string& getDefaultBlock() const { return defaultBlock_; }

  // Start of a before start of b: the order of the list.
  static bool compareInstances(const SegmentInstance* a, const SegmentInstance* b);

private:
  bool parseSegmentElement(const rapidjson::Value& segments);
  // Null, after an error, when the element is not an object or a member is wrong.
  std::unique_ptr<SegmentInstance> parseSegmentInstElement(const rapidjson::Value& element, std::size_t index);
  bool readTime(const rapidjson::Value& element, const char* member, std::size_t index, AbsTime& time);
  bool readText(const rapidjson::Value& element, const char* member, std::size_t index, std::string& text);
  // Appends a cut instance that keeps at least kMinimumCutDuration; reports its exclusion otherwise.
  bool addSegmentInstance(std::unique_ptr<SegmentInstance> instance);
  bool readRootText(const rapidjson::Value& root, const char* member, const char* missing, std::string& text);
  void clear();

  AbsTime timelineStart_;
  AbsTime timelineEnd_;
  AbsTime filterStart_;
  AbsTime filterEnd_;
  bool resizeBlocks_ = false;
  bool filterActive_ = false;
  std::string fileName_;
  std::string trajectory_;
  std::string mnemonic_;
  std::string name_;
  std::vector<std::unique_ptr<SegmentInstance>> instances_;
  std::string defaultBlock_;
  std::map<std::string, SegmentInstance::slewPolicy_e> slewPolicies_;
};
