#pragma once

#include "attitude/xml/FDXmlHandler.h"
#include "attitude/xml/ScheduleDefinitions.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sims {

// Reads an attitude schedule: a document ("AttitudeSchedule") that divides a
// period into attitude blocks, each with the observations that want the
// spacecraft's attitude during it. The reader checks the structure and the
// values, the timing of the blocks against each other and the overall period,
// orders each block's observations by scheduling priority and iteration, and
// keeps the blocks read without fault for the module facade to query.
class AttitudeSchedule : public FDXmlHandler {
public:
  // Orders observations by priority, then iteration.
  struct SortHelperFunctor {
    bool operator()(const ScheduleDefinitions::ObservationBlock_s& a,
                    const ScheduleDefinitions::ObservationBlock_s& b) const;
  };

  explicit AttitudeSchedule(const ModuleRegistryIF* registry);

  void cleanup();
  // Empties the schedule, then reads the text; an empty text is accepted and
  // leaves the schedule not loaded.
  bool initialiseSchedule(const char* text);
  bool parseAttitudeSchedule(const char* text);

  void setFileTraceData(const std::string& fileName);
  void resetFileTraceData();

  bool getScheduleIsLoaded() const { return scheduleIsLoaded; }
  bool getScheduleHasErrors() const { return scheduleHasErrors; }
  bool getScheduleTimeRange(double& start, double& end) const;
  const std::vector<ScheduleDefinitions::AttitudeBlock_s>& getAttitudeBlockVector() const { return attitudeBlocks; }
  void dumpAttitudeSchedule(std::ostream& out) const;

  bool parseAttitudeBlock(const XmlNode* node, ScheduleDefinitions::AttitudeBlock_s& block) const;
  bool parseObservationBlock(const XmlNode* node, ScheduleDefinitions::ObservationBlock_s& observation) const;
  bool checkTimingConsistency();
  bool sortObservationBlocks();

private:
  bool readRoot(const XmlNode* root);
  bool readPriority(const XmlNode* node, const char* name, int& value) const;

  double overallStartTime = 0.0;
  double overallEndTime = 0.0;
  std::vector<ScheduleDefinitions::AttitudeBlock_s> attitudeBlocks;
  bool scheduleIsLoaded = false;
  bool scheduleHasErrors = false;
};

}  // namespace sims
