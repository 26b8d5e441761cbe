#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinitionFile.h"

// The resource envelopes of an observation definition. Per data flow (or for
// the default flow) an observation has at most one data-rate envelope or
// averaged data-volume envelope, and independently at most one plain
// data-volume envelope; one power envelope in all.
namespace yrkng {

namespace {
enum Averaging { ANY, AVERAGED, NOT_AVERAGED };

// A stored definition of the same flow as `profile` (or of the default flow).
bool holdsFlow(const std::vector<ProfileDefinition>& list, const ProfileDefinition& profile, Averaging averaging) {
  for (const ProfileDefinition& stored : list) {
    if (stored.toFlow != profile.toFlow) continue;
    if (stored.toFlow && YRKCompareLabels(stored.flowName.c_str(), profile.flowName.c_str()) == 0) continue;
    if (averaging == ANY || stored.average == (averaging == AVERAGED)) return true;
  }
  return false;
}
}  // namespace

bool ObservationDefinitionFile::checkDataFlow(const std::string& flow) {
  const std::string experiment = pending->getExperiment();
  if (experiment.empty()) {
    reportError("No observation experiment defined - required when using data flows");
    return false;
  }
  const DRExperiment_t* description = DRGetExperimentL(experiment.c_str());
  if (description == nullptr) {
    reportError("Invalid observation experiment " + experiment);
    return false;
  }
  for (int i = 0; i < description->nrOfDataflowDefs; ++i)
    if (YRKCompareLabels(description->dataflowDef[i]->label, flow.c_str()) != 0) return true;
  reportError("Invalid data flow " + flow + " for experiment " + experiment);
  return false;
}

void ObservationDefinitionFile::processPowerEnvelopeKeyword() {
  if (!checkHasObservation("PowerEnvelope:")) return;
  if (!pending->getPowerProfileDefList().empty()) {
    reportError("Observation " + pending->getLabel() + " already has a power envelope");
    return;
  }
  profileUnit = "Watts";
  averageAllowed = false;
  toFlowAllowed = false;
  if (processProfile()) pending->addPowerProfileDefinition(profile);
}

bool ObservationDefinitionFile::readFlowEnvelope(const char* unit, bool averages) {
  profileUnit = unit;
  averageAllowed = averages;
  toFlowAllowed = true;
  return processProfile() && (!profile.toFlow || checkDataFlow(profile.flowName));
}

void ObservationDefinitionFile::processDataRateEnvelopeKeyword() {
  if (!checkHasObservation("DataRateEnvelope:") || !readFlowEnvelope("bits/sec", false)) return;
  if (holdsFlow(pending->getDataRateProfileDefList(), profile, ANY) ||
      holdsFlow(pending->getDataVolumeProfileDefList(), profile, AVERAGED)) {
    reportError(profile.toFlow ? "Data rate profile already found for data flow " + profile.flowName
                               : "Data rate profile already found for default data flow");
    return;
  }
  pending->addDataRateProfileDefinition(profile);
}

void ObservationDefinitionFile::processDataVolumeEnvelopeKeyword() {
  if (!checkHasObservation("DataVolumeEnvelope:") || !readFlowEnvelope("bytes", true)) return;
  const bool conflict = profile.average ? holdsFlow(pending->getDataRateProfileDefList(), profile, ANY) ||
                                              holdsFlow(pending->getDataVolumeProfileDefList(), profile, AVERAGED)
                                        : holdsFlow(pending->getDataVolumeProfileDefList(), profile, NOT_AVERAGED);
  if (conflict) {
    reportError(profile.toFlow ? "Data volume profile already found for data flow " + profile.flowName
                               : "Data volume profile already found for default data flow");
    return;
  }
  pending->addDataVolumeProfileDefinition(profile);
}

}  // namespace yrkng
