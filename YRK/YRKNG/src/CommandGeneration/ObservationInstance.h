#pragma once

#include <map>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/ObsPTRSnippet.h"
#include "YRK/YRKNG/src/CommandGeneration/ProfileDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryInstance.h"

namespace yrkng {

class ObservationDefinition;

// One scheduled observation: a core observation entry with its definition.
// It checks its duration against the definition, expands the definition's
// timeline at its own time, gives the times and text of its pointing snippet,
// and keeps its parameters and resource profiles up to date from the
// definition (unless the timeline statement gave them).
class ObservationInstance : public TimelineEntryInstance {
 public:
  explicit ObservationInstance(IRTimelineEntry_s* entry);
  ObservationInstance(const std::string& experiment, const std::string& observation, const std::string& module);
  ObservationInstance(const ObservationInstance& other);
  ObservationInstance& operator=(const ObservationInstance& other);
  ~ObservationInstance() override;

  YRKValue* getParameter(const char* name) const override;
  // A copy of the map; the values stay owned by the instance.
  std::map<std::string, YRKValue*> getParameters() const override;
  double getDuration() const override;
  std::string getExperimentLabel() const override;
  std::string getInstanceLabel() const override;
  void setObservationPrime(bool prime) override;
  ITimelineInstance* clone() const override;
  void setDuration(const double& duration) override;
  IRTimelineEntry_s* getUpdatedInstance() override;
  void init() override;
  void expand(ITimeline* timeline, const CGExpLevel_t& level) override;
  DRParameterCall_t*** getInstanceParameters() override;
  int* getNrOfInstanceParameters() override;
  void updateParameters() override;
  void modifyEndTaggedEntry(IRTimeEntry_t* timeEntry) override;

  // A new core record for the labels; throws std::runtime_error when the
  // observation is not defined.
  void createTimelineInstance(const std::string& experiment, const std::string& observation,
                              const std::string& module);
  void setTimelineDefinition();
  IRObservationDef_s* getObsInstanceDefinition() const;
  ObservationDefinition* getObservationDefinition() const;
  std::string getModuleName() const;
  std::string getPTRSnippetId() const;
  bool getIsPrime() const;
  bool getIsRider() const;
  bool getHasModule() const;

  double getStartTime() const;
  double getEndTime() const;
  double getTime(const ObsPTRSnippet::DeltaPtrTime& delta, bool isStart) const;
  std::string getPTRText() const;

  void updateComputedParameters();
  void updateInstanceParameters();
  void updateProfiles();

  int getNrOfPowerValues() const;
  DRProfileValue_t** getPowerValues() const;
  int getNrOfDataRateValues() const;
  DRProfileValue_t** getDataRateValues() const;
  int getNrOfDataVolumes() const;
  DRProfileValue_t** getDataVolumeValues() const;
  bool getDVUseAverageValues() const;
  int getNrOfFlowDataRates() const;
  IRFlowProfile_t** getFlowDataRateList() const;
  int getNrOfFlowDataVolumes() const;
  IRFlowProfile_t** getFlowDataVolumeList() const;
  void resetObsInstanceProfiles();

  static void resetProfilesValues(DRProfileValue_t** values, int count);
  static void resetFlowProfiles(IRFlowProfile_t** profiles, int count);
  static int findProfileDefIndex(const std::vector<ProfileDefinition>& list);
  static bool profileUseAverages(const std::vector<ProfileDefinition>& list, int index);

 private:
  void releaseParameters();
  // A field of the core's observation record; zero without a record.
  template <typename T>
  T recordField(T IRObservationDef_s::*field) const {
    const IRObservationDef_s* observation = getObsInstanceDefinition();
    return observation != nullptr ? observation->*field : T();
  }
  std::string recordLabel(const char (IRObservationDef_s::*label)[IR_LABEL_SIZE]) const;
  // Appends the steps of a profile definition to a list of profile values.
  void fillProfile(const ProfileDefinition& profile, int& count, DRProfileValue_t**& values);
  // Turns end-relative times (-0.999 and less) of a list into times from the start.
  void adjustProfile(int count, DRProfileValue_t** values) const;
  double parameterNumber(const char* name);

  std::map<std::string, YRKValue*> parameters;
  std::string experimentLabel;
  std::string observationLabel;
  std::string moduleLabel;
};

}  // namespace yrkng
