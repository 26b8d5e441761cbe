#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "inputfile/InputFile.h"

namespace yrkng {

// One way of cutting mission time into numbered periods: from a start time
// and a duration, from the occurrences of an event, or by grouping the
// periods of a child definition (a fixed number of them, or as a mapping
// file lists them). Times are absolute engine seconds. A window includes both
// ends; windows made from a duration, events or a frequency end 1 ms before
// the next one starts.
class PlanningPeriodDef {
public:
  typedef std::pair<double, double> Window;
  typedef std::vector<std::pair<int, Window>> PeriodList;

  explicit PlanningPeriodDef(const std::string& name);

  const std::string& getPeriodName() const { return periodName; }
  bool isResolved() const { return resolved; }

  bool isChildBasedDefinition() const { return childBasedDefinition; }
  PlanningPeriodDef* getChildDefPtr() const { return childDefPtr; }
  void setChildDefPtr(PlanningPeriodDef* child) { childDefPtr = child; }
  const std::string& getChildDefName() const { return childDefName; }
  void setChildDefName(const std::string& name);
  int getChildFrequency() const { return childFrequency; }
  void setChildFrequency(int frequency);
  bool getHasChildFrequency() const { return hasChildFrequency; }

  bool isTimeBasedDefinition() const { return timeBasedDefinition; }
  double getDuration() const { return duration; }
  void setDuration(double seconds);
  double getStartTime() const { return startTime; }
  void setStartTime(double time);

  bool isEventBasedDefinition() const { return eventBasedDefinition; }
  const std::string& getEventName() const { return eventName; }
  void setEventName(const std::string& name);

  bool getHasMappingFile() const { return hasMappingFile; }
  const std::string& getMappingFileName() const { return mappingFileName; }
  void setMappingFileName(const std::string& name);
  double getValidityStartTime() const { return validityStartTime; }
  void setValidityStartTime(double time) { validityStartTime = time; }
  double getValidityEndTime() const { return validityEndTime; }
  void setValidityEndTime(double time) { validityEndTime = time; }

  int getFileLocation() const { return fileLocation; }
  void setFileLocation(int line) { fileLocation = line; }
  bool getHasPeriodData() const { return hasPeriodData; }

  // Binds the child definition and reads the mapping file, checks the event
  // and the numbers generation divides by; true when the definition can
  // generate. Messages go to the configuration reader at the definition's line.
  bool resolvePlanningPeriod();
  // Reads "parent firstChild lastChild" lines into the child mapping.
  void readMappingFile(qent::InputFile& file);

  void resetPeriods();
  // Generates the periods of the range once (the child first); nothing while
  // unresolved or already generated.
  void generatePeriods(double start, double end);
  PeriodList generatePeriodsFromEvent(double start, double end) const;
  PeriodList generatePeriodsFromDuration(double start, double end) const;
  PeriodList generatePeriodsFromChild(double start, double end);
  PeriodList generateFixedPeriodsFromChild(double start, double end);

  bool getPeriodWindow(int index, Window& window) const;
  bool getChildPeriodWindow(int index, Window& window) const;
  // The first period (by index) whose window holds the time.
  bool getPeriodIndex(const double& time, int& index) const;
  std::vector<int> getChildPeriods(int parentIndex) const;
  int getFirstPeriod() const;
  int getLastPeriod() const;
  Window getFirstPeriodWindow() const;
  Window getLastPeriodWindow() const;

private:
  bool resolveChild();
  bool childChainReturnsHere() const;
  void reportAtDefinition(int severity, const std::string& text) const;

  std::string periodName;
  bool resolved = false;
  bool childBasedDefinition = false;
  PlanningPeriodDef* childDefPtr = nullptr;
  std::string childDefName;
  int childFrequency = 0;
  bool hasChildFrequency = false;
  bool timeBasedDefinition = false;
  double duration = 0.0;
  double startTime = 0.0;
  bool eventBasedDefinition = false;
  std::string eventName;
  bool hasMappingFile = false;
  std::string mappingFileName;
  double validityStartTime = 0.0;
  double validityEndTime = 0.0;
  std::multimap<int, int> childMapping;
  int fileLocation = 0;
  bool hasPeriodData = false;
  std::map<int, Window> periods;
  std::multimap<int, int> usedChildMapping;
  // Set while the definition generates, so that a child chain leading back
  // here cannot recurse without end.
  bool generating = false;
};

}  // namespace yrkng
