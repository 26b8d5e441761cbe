#pragma once

#include <string>
#include <vector>

namespace yrkng {

class ActivityDefinition;
class ObservationDefinition;

// The registry of one experiment: owns its observation and activity
// definitions (labels unique per kind, compared exactly), finds them by label,
// computes their minimum durations once the definition files are read and
// creates the observations' event definitions. The definition-file readers
// fill it through the input-reader extension.
class ExperimentDefinition {
 public:
  // The operations-centre pseudo-experiment, labelled from the configuration.
  ExperimentDefinition();
  explicit ExperimentDefinition(const std::string& label);
  ExperimentDefinition(const ExperimentDefinition&) = delete;
  ExperimentDefinition& operator=(const ExperimentDefinition&) = delete;
  ~ExperimentDefinition();

  std::string getExperimentLabel() const { return label; }
  // Exact labels; null when none.
  ObservationDefinition* getObservationDefinition(const std::string& name) const;
  ActivityDefinition* getActivityDefinition(const std::string& name) const;
  // Take ownership; false (the caller keeps it) for null or a label already present.
  bool addObservationDefinition(ObservationDefinition* definition);
  bool addActivityDefinition(ActivityDefinition* definition);
  const std::vector<ObservationDefinition*>& getObservationDefinitions() const { return observations; }

  // Activities first, since an observation's minimum counts its activities'.
  void computeMinimumDurations();
  void resetObsEventCounters(unsigned long count);
  // The smallest event id from 90000 up that no event definition uses.
  static int getNextAvailableEventId();
  // Adds the start and end event definitions of its observations to the event
  // handler (ids from 90000 up, skipping those in use); false when a name was
  // already defined (that observation gets none, the others still do).
  bool generateEventDefinitions();

 private:
  std::string label;
  std::vector<ObservationDefinition*> observations;
  std::vector<ActivityDefinition*> activities;
};

}  // namespace yrkng
