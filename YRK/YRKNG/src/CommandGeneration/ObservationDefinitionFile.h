#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/GenericDefFile.h"
#include "YRK/YRKNG/src/CommandGeneration/ObsPTRSnippet.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

namespace yrkng {

// The reader of an observation definition file ("FileType: OBSERVATION"):
// one observation per "ObservationName:" line, filled from the keywords that
// follow (experiment, parameters, computed parameters, timing, timeline,
// pointing snippets, resource envelopes, plugin functions, event labels) and
// handed to the input-reader extension at the next name or the end of the file.
class ObservationDefinitionFile : public GenericDefFile {
 public:
  ObservationDefinitionFile(const std::string& fileName, const std::string& directory);
  ~ObservationDefinitionFile() override;

  // Completes the definition still current, also after an error.
  bool endOfFile(bool processed) override;
  void processTimelineStartKeyword() override;
  void processJSONTimelineStartKeyword() override;
  void saveTimelineEntries() override;
  void processParametersKeyword() override;
  virtual void processPluginTimelineKeyword();
  virtual void processMinDurationKeyword();
  virtual void processMaxDurationKeyword();
  virtual void processComputedParamsKeyword();
  virtual void processPTR_StartTimeDeltaKeyword();
  virtual void processPTR_EndTimeDeltaKeyword();

  // True when an observation is current, else reports the keyword.
  bool checkHasObservation(const std::string& keywordName);

  // Timing: a date or relative time of the engine's syntaxes, or a plain
  // number of seconds (relative, ITL).
  static bool extractTime(const std::string& text, double& value, YRKTimeType_t& timeType,
                          YRKTimeFormat_t& timeFormat);
  bool checkDeltaTimeReference(const std::string& text) const;
  ObsPTRSnippet::DeltaReference strToDeltaReference(const std::string& text) const;
  // "START|CENTER|END [-][ddd.]hh:mm:ss"; none after reporting.
  std::optional<ObsPTRSnippet::DeltaPtrTime> parseDeltaTime(const std::string& keywordName, const std::string& text);

  // Pointing snippets.
  bool checkIfReadyToInsertPtrDefinitions(const std::string& keywordName);
  bool advanceUntilKeyword(const std::string& keyword, std::string& text);
  ObsPTRSnippet& getDefaultObsPTRSnippet();

 private:
  void processObservationName();
  void processStartDeltaKeyword();
  void processEndDeltaKeyword();
  void processParentSegment();
  void processVersionKeyword();
  void processExperimentKeyword();
  void processWriteObsInPTRCommentsKeyword();
  void processOpportunitiesKeyword();
  void processConstraintsKeyword();
  void processEventStartLabelKeyword();
  void processEventEndLabelKeyword();
  void processPluginPTRKeyword();
  void processDataRateEnvelopeKeyword();
  void processPowerEnvelopeKeyword();
  void processDataVolumeEnvelopeKeyword();
  void processPTR_StartKeyword();
  void processPTR_EndKeyword();
  void processPTR_List_StartKeyword();
  void processPTR_List_EndKeyword();
  void processPTR_Include_FileKeyword();

  // Hands the current observation to its experiment and finalises it; a
  // refused duplicate is reported and deleted.
  void closeObservation();
  ObservationDefinition* current() const { return pending.get(); }
  // Reads a delta or duration keyword's time: none after reporting.
  std::optional<double> readRelativeTime(const std::string& keyword, const std::string& wrongPrefix);
  void processTextKeyword(const char* keyword, void (ObservationDefinition::*setter)(const std::string&));
  void processPluginFunction(const char* keyword, bool timeline);
  void processTimelineBlock(const char* keyword, bool json);
  void storeParsedSnippets(const std::string& text);
  bool checkDataFlow(const std::string& flow);
  // Reads a data-rate or data-volume profile into `profile`; false after an
  // error of the profile or of its data flow.
  bool readFlowEnvelope(const char* unit, bool averages);
  // Collects a PTR block; true when the observation may take it and it holds text.
  bool collectPtrBlock(const std::string& keyword, const std::string& endKeyword, std::string& text);
  bool addComputedParameters(const std::string& text);

  std::unique_ptr<ObservationDefinition> pending;
  std::set<std::string> deltaReferences;
  std::map<std::string, ObsPTRSnippet::DeltaReference> deltaReferenceMap;
};

}  // namespace yrkng
