#pragma once

#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

namespace yrkng {

// What observation and activity definitions share: a timeline of core entries
// relative to the instance, parameters with defaults and duration limits. Owns
// its entries and parameters.
class TimelineEntryDefinition {
 public:
  explicit TimelineEntryDefinition(const std::string& label);
  TimelineEntryDefinition(const TimelineEntryDefinition&) = delete;
  TimelineEntryDefinition& operator=(const TimelineEntryDefinition&) = delete;
  virtual ~TimelineEntryDefinition();
  // Both take ownership of the arrays and what they hold.
  virtual void setTimelineEntries(int count, IRTimelineEntry_s** entries);
  virtual void calculateMinDuration();
  // The experiment plugin's timeline function that an instance runs when it
  // expands; empty when none. Observation and activity definitions name one.
  virtual std::string getTimelinePlugin() const { return ""; }

  void setParameters(DRParameterCall_t** calls, int count);
  std::string getLabel() const { return label; }
  void setExperiment(const std::string& value) { experiment = value; }
  std::string getExperiment() const { return experiment; }
  int getNrOfTimelineEntries() const { return nrOfEntries; }
  int getNrOfParameters() const { return nrOfParameters; }
  IRTimelineEntry_s* getTimelineEntry(const int& index) const;
  DRParameterCall_t* getParameter(int index) const;
  // Exact (case-sensitive) name.
  DRParameterCall_t* getParameter(const char* name) const;

  // The user's minimum when one is set, else the one calculated from the content.
  double getMinimumDuration() const { return userMinimumSet ? userMinimumDuration : minimumDuration; }
  void setMinimumDuration(const double& value) { minimumDuration = value; }
  void setUserDefinedMinDuration(const double& value);
  void resetUserDefinedMinDuration();
  bool hasUserDefinedMinDuration() const { return userMinimumSet; }
  // Only values above 0 limit anything.
  void setMaximumDuration(const double& value) { maximumDuration = value; }
  const double& getMaximumDuration() const { return maximumDuration; }

 protected:
  int nrOfEntries = 0;
  IRTimelineEntry_s** entries = nullptr;
  DRParameterCall_t** parameters = nullptr;
  int nrOfParameters = 0;
  std::string label;
  std::string experiment;
  double minimumDuration = 0.0;
  bool userMinimumSet = false;
  double userMinimumDuration = 0.0;
  double maximumDuration = -1.0;

 private:
  void releaseEntries();
};

}  // namespace yrkng
