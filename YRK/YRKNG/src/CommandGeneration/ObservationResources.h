#pragma once

#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"
#include "YRK/YRKNG/src/CommandGeneration/ResourceEnvelope.h"

namespace yrkng {

class ObservationInstance;

// The resources one observation consumes: its labels, absolute window and its
// power, data-rate and data-volume envelopes (owned). Queried at the
// executor's current date.
class ObservationResources {
 public:
  // Experiment and module "UNDEFINED", times 0, no envelopes.
  explicit ObservationResources(const char* label);
  explicit ObservationResources(ObservationInstance* instance);
  ObservationResources(const ObservationResources&) = delete;
  ObservationResources& operator=(const ObservationResources&) = delete;
  ~ObservationResources();

  void addDataRateEnvelope(ResourceEnvelope* envelope) { dataRateEnvelopes.push_back(envelope); }
  void addPowerEnvelope(ResourceEnvelope* envelope) { powerEnvelopes.push_back(envelope); }
  void addDataVolumeEnvelope(ResourceEnvelope* envelope) { dataVolumeEnvelopes.push_back(envelope); }
  // The first of the experiment's own (flow index below 0), or null.
  ResourceEnvelope* getDataRateEnvelope() const { return ownEnvelope(dataRateEnvelopes); }
  ResourceEnvelope* getDataVolumeEnvelope() const { return ownEnvelope(dataVolumeEnvelopes); }
  ResourceEnvelope* getPowerEnvelope() const { return powerEnvelopes.empty() ? nullptr : powerEnvelopes.front(); }

  // False (value unchanged) when no envelope answers, or, for power and data
  // rate, while the observation is at its end time.
  bool getDataRateResource(double* value, int flowIndex) const;
  bool getPowerResource(double* value) const;
  bool getDataVolumeResource(double* value, int flowIndex, YRKBool_t* triggered, double* triggeredValue) const;
  // Index of the data flow of that label (letter case ignored) in the
  // experiment's description; -1 when none.
  int getDataFlowIndex(const char* flow) const;

  void getTimeWindow(double& start, double& end) const {
    start = startTime;
    end = endTime;
  }
  void setModuleLabel(const char* module);
  void setExperimentLabel(const char* experiment) { experimentLabel = experiment; }
  void setStartTime(double time) { startTime = time; }
  void setEndTime(double time) {
    endTime = time;
    atEndTime = false;
  }
  std::string getModuleLabel() const { return moduleLabel; }
  bool getHasModule() const { return hasModule; }
  std::string getExperimentLabel() const { return experimentLabel; }
  std::string getLabel() const { return label; }
  double getStartTime() const { return startTime; }
  double getEndTime() const { return endTime; }
  bool getAtEndTime() const { return atEndTime; }
  void setAtEndTime(bool value) { atEndTime = value; }

 private:
  static ResourceEnvelope* ownEnvelope(const std::vector<ResourceEnvelope*>& list);
  static const ResourceEnvelope* flowEnvelope(const std::vector<ResourceEnvelope*>& list, int flowIndex);
  // Volumes spread as rates over the time to the next pair (or the end).
  static ResourceEnvelope* averagedEnvelope(int count, DRProfileValue_t** values, double duration);
  static ResourceEnvelope* plainEnvelope(int count, DRProfileValue_t** values);

  bool hasModule = false;
  std::string moduleLabel = "UNDEFINED";
  std::string experimentLabel = "UNDEFINED";
  std::string label;
  double startTime = 0.0;
  double endTime = 0.0;
  bool atEndTime = false;
  std::vector<ResourceEnvelope*> dataRateEnvelopes;
  std::vector<ResourceEnvelope*> powerEnvelopes;
  std::vector<ResourceEnvelope*> dataVolumeEnvelopes;
};

// The observations of one experiment, owned, in the lists of those not yet
// started (by start), active (by end) and finished; their summed resources
// at the executor's current date.
class ExperimentResources {
 public:
  explicit ExperimentResources(const std::string& experiment) : experimentLabel(experiment) {}
  ExperimentResources(const ExperimentResources&) = delete;
  ExperimentResources& operator=(const ExperimentResources&) = delete;
  ~ExperimentResources() { resetResources(); }

  bool addConsumer(ObservationResources* consumer);
  void sortLists();
  void updateInactiveList();
  void updateActiveList();
  void resetResources();
  const std::vector<ObservationResources*>& getResourcesList() const { return consumers; }
  const std::vector<ObservationResources*>& getActiveResourcesList() const { return activeList; }
  std::string getExperimentLabel() const { return experimentLabel; }

  // The orders of the pending (by start) and active (by end) lists.
  static bool compareStartTimes(const ObservationResources* a, const ObservationResources* b);
  static bool compareEndTimes(const ObservationResources* a, const ObservationResources* b);

  // Add the active observations' values to the sums; true when one answered.
  bool getPowerProfileValue(double* sum) const;
  bool getDataRateProfileValue(double* sum, int flowIndex) const;
  bool getDataVolumeProfileValue(double* sum, int flowIndex, YRKBool_t* triggered, double* triggeredSum) const;

 private:
  std::vector<ObservationResources*> consumers;
  std::vector<ObservationResources*> activeList;
  std::vector<ObservationResources*> inactiveList;
  std::vector<ObservationResources*> finishedList;
  std::string experimentLabel;
};

}  // namespace yrkng
