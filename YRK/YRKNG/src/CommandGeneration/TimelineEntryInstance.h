#pragma once

#include <map>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/CommandGeneration/CGLogger.h"
#include "YRK/YRKNG/src/PluginApi/ITimelineInstance.h"

namespace yrkng {

class TimelineEntryDefinition;

// One entry of the next-generation timeline: it owns a deep copy of a core
// timeline entry (freed with the instance) and points to the definition it was
// made from (not owned). It serves plain entries itself; observations,
// activities and actions derive from it. The virtual operations continue the
// table of ITimelineInstance and are part of the plugins' binary interface.
class TimelineEntryInstance : public ITimelineInstance {
 public:
  explicit TimelineEntryInstance(TimelineInstanceType_e type);
  // Takes a deep copy of the entry; the caller keeps its own.
  TimelineEntryInstance(IRTimelineEntry_s* entry, TimelineInstanceType_e type);
  TimelineEntryInstance(const TimelineEntryInstance& other);
  TimelineEntryInstance& operator=(const TimelineEntryInstance& other);
  ~TimelineEntryInstance() override;

  YRKValue* getParameter(const char* name) const override;
  std::map<std::string, YRKValue*> getParameters() const override;
  double getExecutionTime() const override;
  bool setExecutionTime(double time) override;
  std::string getYrkEventState() const override;
  int32_t getEventCount() const override;
  double getDuration() const override;
  std::string getExperimentLabel() const override;
  std::string getInstanceLabel() const override;
  void setObservationPrime(bool prime) override;
  ITimelineInstance* clone() const override;
  void setDuration(const double& duration) override;
  IRTimelineEntry_s* getUpdatedInstance() override;
  void init() override;
  void expand(ITimeline* timeline, const CGExpLevel_t& level) override;
  virtual DRParameterCall_t*** getInstanceParameters();
  virtual int* getNrOfInstanceParameters();
  virtual void updateParameters();
  virtual void applyParameters(const int& count, DRParameterCall_t**& calls);
  virtual void modifyEndTaggedEntry(IRTimeEntry_t* timeEntry);

  // A new empty core entry: time kind 0 at 0 s, every payload empty.
  void createTimelineInstance();
  IRTimelineEntry_s* getTimelineInstance() const { return record; }
  TimelineInstanceType_e getInstanceType() const { return instanceType; }
  TimelineEntryDefinition* getDefinition() const { return definition; }
  void setDefinition(TimelineEntryDefinition* value) { definition = value; }

  // Installs the record (taking ownership) and frees the time or event part it replaces.
  void setTimeEntry(IRTimeEntry_t* timeEntry);
  void setEventEntry(IREventEntry_t* eventEntry);

  // First instance parameter of that name, letter case ignored; null when none.
  DRParameterCall_t* getInstanceParameter(const char* name);
  // Writes a plugin value back into a core value record, by the record's value type.
  static void setParamValue(DRParamValue_t* value, YRKValue* source);
  static bool compareTimelineEntryInstances(TimelineEntryInstance* first, TimelineEntryInstance* second);

  void reportError(const std::string& text) const { logger.logError(text); }
  void reportWarning(const std::string& text) const { logger.logWarning(text); }
  void reportInfo(const std::string& text) const { logger.logInfo(text); }

 protected:
  // The definition's entries appended to the timeline as children at this
  // instance's time.
  void expandTimeBasedEntry(ITimeline* timeline);
  // Drops the record's time and event parts.
  void releaseTiming();

  IRTimelineEntry_s* record = nullptr;
  TimelineInstanceType_e instanceType;
  int32_t nrOfInstanceParameters = 0;
  DRParameterCall_t** instanceParameters = nullptr;
  TimelineEntryDefinition* definition = nullptr;
  CGLogger logger;
};

// The value type of a parameter's raw or engineering type; 0 outside the tables.
int rawType2ValueType(int rawType);
int engType2ValueType(int engType);

}  // namespace yrkng
