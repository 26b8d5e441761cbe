#pragma once

#include <string>
#include <vector>

namespace yrkng {

class ObservationDefinition;
class TimelineEntryDefinition;

// One experiment of the observation definitions: owns its observation and
// activity definitions. This holds what the timeline model needs of an
// experiment (look-ups by exact label, minimum durations, event counters); the
// definition-file readers fill it.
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
  TimelineEntryDefinition* getActivityDefinition(const std::string& name) const;
  // Take ownership; false (the caller keeps it) for null or a label already present.
  bool addObservationDefinition(ObservationDefinition* definition);
  bool addActivityDefinition(TimelineEntryDefinition* definition);
  const std::vector<ObservationDefinition*>& getObservationDefinitions() const { return observations; }

  // Activities first, since an observation's minimum counts its activities'.
  void computeMinimumDurations();
  void resetObsEventCounters(unsigned long count);
  // Adds the start and end event definitions of its observations to the event
  // handler (ids from 90000 up, skipping those in use); false when a name was
  // already defined (that observation gets none, the others still do).
  bool generateEventDefinitions();

 private:
  std::string label;
  std::vector<ObservationDefinition*> observations;
  std::vector<TimelineEntryDefinition*> activities;
};

}  // namespace yrkng
