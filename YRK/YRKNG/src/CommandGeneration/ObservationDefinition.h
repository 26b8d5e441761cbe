#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/CommandGeneration/CGLogger.h"
#include "YRK/YRKNG/src/CommandGeneration/ObsPTRSnippet.h"
#include "YRK/YRKNG/src/CommandGeneration/ProfileDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"

namespace yrkng {

class YRKValue;

// Operators of a computed parameter.
enum { CG_OP_ADD = 0, CG_OP_SUB = 1, CG_OP_MUL = 2, CG_OP_DIV = 3, CG_OP_POW = 4, CG_OP_CONCAT = 5 };

// A reusable block of instrument activity: a timeline relative to the
// observation's start or end, parameters, computed parameters, resource
// profiles, pointing snippets, plugin functions and the labels of the events
// generated for each scheduled observation.
class ObservationDefinition : public TimelineEntryDefinition {
 public:
  explicit ObservationDefinition(const std::string& label);

  void calculateMinDuration() override;
  // Event labels (when event definitions are generated) and the checks of
  // computed parameters and profiles; false only when the event name was cut.
  bool finaliseObservation();
  void checkComputedParams();
  void checkProfiles();
  bool shouldGenerateEvents() const;

  void addComputedParameter(const DRComputedParam_t& parameter) { computedParams.push_back(parameter); }
  const std::vector<DRComputedParam_t>& getComputedParams() const { return computedParams; }
  void addPowerProfileDefinition(const ProfileDefinition& p) { powerProfiles.push_back(p); }
  void addDataRateProfileDefinition(const ProfileDefinition& p) { dataRateProfiles.push_back(p); }
  void addDataVolumeProfileDefinition(const ProfileDefinition& p) { dataVolumeProfiles.push_back(p); }
  const std::vector<ProfileDefinition>& getPowerProfileDefList() const { return powerProfiles; }
  const std::vector<ProfileDefinition>& getDataRateProfileDefList() const { return dataRateProfiles; }
  const std::vector<ProfileDefinition>& getDataVolumeProfileDefList() const { return dataVolumeProfiles; }
  // New plugin values of the parameters that have a value; the caller owns them.
  std::map<std::string, YRKValue*> getParameters() const;

  void addObsPTRSnippet(const ObsPTRSnippet& snippet) { snippets.push_back(snippet); }
  bool hasObsPTRSnippet(const std::string& id) const { return findSnippet(id) != nullptr; }
  const ObsPTRSnippet* getObsPTRSnippet(const std::string& id) const { return findSnippet(id); }
  // The first snippet with that id, to change in place; valid until the next snippet is added.
  ObsPTRSnippet* findObsPTRSnippet(const std::string& id) { return const_cast<ObsPTRSnippet*>(findSnippet(id)); }
  std::vector<ObsPTRSnippet> getObsPTRSnippets() const { return snippets; }
  size_t getNrOfObsPTRSnippets() const { return snippets.size(); }

  void setObsDefFileName(const std::string& v) { defFileName = v; }
  std::string getObsDefFileName() const { return defFileName; }
  void setVersion(const std::string& v) { version = v; }
  std::string getVersion() const { return version; }
  void setParentSegment(const std::string& v) { parentSegment = v; }
  std::string getParentSegment() const { return parentSegment; }
  void setTimelinePlugin(const std::string& v) { timelinePlugin = v; }
  std::string getTimelinePlugin() const override { return timelinePlugin; }
  void setPTRPlugin(const std::string& v) { ptrPlugin = v; }
  std::string getPTRPlugin() const { return ptrPlugin; }
  void setDeltaStart(double v) { deltaStart = v; }
  double getDeltaStart() const { return deltaStart; }
  void setDeltaEnd(double v) { deltaEnd = v; }
  double getDeltaEnd() const { return deltaEnd; }
  void setDefaultObsPTRSnippet(const std::string& v) { defaultSnippet = v; }
  std::string getDefaultObsPTRSnippet() const { return defaultSnippet; }
  void setWriteObsInPTRComments(bool v) { writeObsInPTRComments = v; }
  bool getWriteObsInPTRComments() const { return writeObsInPTRComments; }
  void setEventStartAffix(const std::string& v) { eventStartAffix = v; }
  std::string getEventStartAffix() const { return eventStartAffix; }
  void setEventEndAffix(const std::string& v) { eventEndAffix = v; }
  std::string getEventEndAffix() const { return eventEndAffix; }
  void setEventStartLabel(const std::string& v) { eventStartLabel = v; }
  std::string getEventStartLabel() const { return eventStartLabel; }
  void setEventEndLabel(const std::string& v) { eventEndLabel = v; }
  std::string getEventEndLabel() const { return eventEndLabel; }
  std::string getEventName() const { return eventName; }
  uint64_t getEventCount() const { return eventCount; }
  void setEventCount(unsigned long v) { eventCount = v; }
  void resetEventCount(unsigned long v) { eventCount = v; }
  void incrementEventCount() { ++eventCount; }

 private:
  const ObsPTRSnippet* findSnippet(const std::string& id) const;
  bool parameterExists(const char* name) const { return getParameter(name) != nullptr; }

  double deltaStart = 0.0;
  double deltaEnd = 0.0;
  std::vector<ProfileDefinition> powerProfiles;
  std::vector<ProfileDefinition> dataRateProfiles;
  std::vector<ProfileDefinition> dataVolumeProfiles;
  std::vector<ObsPTRSnippet> snippets;
  std::string defaultSnippet;
  bool writeObsInPTRComments = false;
  std::string eventStartAffix = "_SO";
  std::string eventEndAffix = "_EO";
  std::string eventStartLabel;
  std::string eventEndLabel;
  std::string eventName;
  uint64_t eventCount = 0;
  std::vector<DRComputedParam_t> computedParams;
  std::string timelinePlugin;
  std::string ptrPlugin;
  CGLogger logger;
  std::string defFileName;
  std::string parentSegment;
  std::string version;
};

}  // namespace yrkng
