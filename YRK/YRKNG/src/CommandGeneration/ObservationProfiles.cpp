// Parameters, computed parameters and resource profiles of observation instances.
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationInstance.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace yrkng {

namespace {
// A profile time at or below this counts back from the observation end, -1 being the end.
const double END_RELATIVE_LIMIT = -0.999;

// Leading number of a text; 0 when it does not begin with one.
double readNumber(const char* text) {
  std::istringstream stream(text != nullptr ? text : "");
  stream.imbue(std::locale::classic());
  double value = 0.0;
  if (!(stream >> value)) return 0.0;
  return value;
}

double combine(int operatorCode, double first, double second) {
  switch (operatorCode) {
    case CG_OP_ADD: return first + second;
    case CG_OP_SUB: return first - second;
    case CG_OP_MUL: return first * second;
    case CG_OP_DIV: return second != 0.0 ? first / second : 0.0;
    case CG_OP_POW: return std::pow(first, second);
    default: return 0.0;
  }
}

template <typename T>
bool append(int& count, T**& list, T* element) {
  void* grown = IRReallocateMemory(list, count, sizeof(T*), __FILE__, __LINE__);
  if (grown == nullptr) return false;
  list = static_cast<T**>(grown);
  list[count++] = element;
  return true;
}

IRFlowProfile_t* findFlow(int count, IRFlowProfile_t** list, const char* label, int averaged) {
  for (int i = 0; i < count; ++i)
    if (list[i] != nullptr && YRKCompareLabels(list[i]->label, label) && (averaged < 0 || list[i]->isAverage == averaged))
      return list[i];
  return nullptr;
}

const ProfileDefinition* findFlowDefinition(const std::vector<ProfileDefinition>& list, const char* flow,
                                            int averaged) {
  for (const ProfileDefinition& profile : list)
    if (profile.toFlow && YRKCompareLabels(profile.flowName.c_str(), flow) &&
        (averaged < 0 || profile.average == (averaged == 1)))
      return &profile;
  return nullptr;
}
}  // namespace

void ObservationInstance::updateParameters() {
  TimelineEntryInstance::updateParameters();
  updateComputedParameters();
  updateInstanceParameters();
  updateProfiles();
}

double ObservationInstance::parameterNumber(const char* name) {
  const DRParameterCall_t* call = getInstanceParameter(name);
  return call != nullptr && call->value != nullptr ? readNumber(call->value->text) : 0.0;
}

void ObservationInstance::updateComputedParameters() {
  const ObservationDefinition* observation = getObservationDefinition();
  if (observation == nullptr) return;
  DRParameterCall_t* target = nullptr;
  for (const DRComputedParam_t& computed : observation->getComputedParams()) {
    if (computed.resultIsOperator == 0) target = getInstanceParameter(computed.result);
    const double first = computed.operand1IsReal != 0 ? computed.operand1Value : parameterNumber(computed.operand1);
    const double second = computed.operand2IsReal != 0 ? computed.operand2Value : parameterNumber(computed.operand2);
    // A missing target is reported when the definition is read; skipped here.
    if (target == nullptr || target->value == nullptr) continue;
    double result = combine(computed.operatorCode, first, second);
    if (computed.resultIsOperator != 0) {
      const double current = readNumber(target->value->text);
      // A chained step combines the target's value with the new result.
      result = computed.resultOperator == CG_OP_SUB || computed.resultOperator == CG_OP_DIV ||
                       computed.resultOperator == CG_OP_POW
                   ? combine(computed.resultOperator, current, result)
                   : combine(computed.resultOperator, result, current);
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << result;
    YRKSafeStrCopy(target->value->text, sizeof target->value->text, text.str().c_str());
    target->cachedComputed = 1;
  }
}

void ObservationInstance::updateInstanceParameters() {
  const ObservationDefinition* observation = getObservationDefinition();
  if (observation == nullptr) return;
  releaseParameters();
  parameters = observation->getParameters();
  DRParameterCall_t** calls = *getInstanceParameters();
  const int count = *getNrOfInstanceParameters();
  for (int i = 0; i < count; ++i) {
    if (calls[i] == nullptr || calls[i]->value == nullptr) continue;
    auto found = parameters.find(calls[i]->label);
    if (found != parameters.end()) YRKValueImpl::setDataValue(*found->second, *calls[i]->value);
  }
}

IRTimelineEntry_s* ObservationInstance::getUpdatedInstance() {
  IRTimelineEntry_s* copy = TimelineEntryInstance::getUpdatedInstance();
  if (copy == nullptr || copy->observationDef == nullptr) return copy;
  IRObservationDef_s* observation = copy->observationDef;
  for (const auto& parameter : parameters)
    for (int i = 0; i < observation->nrOfParameters; ++i) {
      DRParameterCall_t* call = observation->parameter[i];
      if (call != nullptr && call->hasValue != 0 && call->value != nullptr && parameter.first == call->label)
        setParamValue(call->value, parameter.second);
    }
  return copy;
}

void ObservationInstance::fillProfile(const ProfileDefinition& profile, int& count, DRProfileValue_t**& values) {
  const double duration = getDuration();
  for (const ProfilePair& pair : profile.pairs) {
    double value = 0.0;
    if (pair.isNumber) {
      value = readNumber(pair.value.c_str());
    } else {
      const DRParameterCall_t* call = getInstanceParameter(pair.value.c_str());
      // A value naming no parameter is reported when the definition is read.
      if (call == nullptr || call->value == nullptr) continue;
      value = readNumber(call->value->text);
    }
    DRProfileValue_t* point =
        IRCreateDataVolumeProfileValue(pair.time + (pair.relativeToEnd ? duration : 0.0), value * pair.factor);
    if (point == nullptr || !append(count, values, point)) return;
  }
}

void ObservationInstance::adjustProfile(int count, DRProfileValue_t** values) const {
  const double duration = getDuration();
  for (int i = 0; i < count; ++i)
    if (values[i] != nullptr && values[i]->timeOffset <= END_RELATIVE_LIMIT)
      values[i]->timeOffset = duration + 1 + values[i]->timeOffset;
}

void ObservationInstance::updateProfiles() {
  const ObservationDefinition* observation = getObservationDefinition();
  IRObservationDef_s* o = getObsInstanceDefinition();
  if (observation == nullptr || o == nullptr) return;
  const auto& powerDefs = observation->getPowerProfileDefList();
  if (o->nrOfPowerValues > 0) {
    adjustProfile(o->nrOfPowerValues, o->powerProfile);
  } else if (!powerDefs.empty()) {
    fillProfile(powerDefs.front(), o->nrOfPowerValues, o->powerProfile);
  }
  const auto& rateDefs = observation->getDataRateProfileDefList();
  const int rate = findProfileDefIndex(rateDefs);
  if (o->nrOfDataRateValues > 0) {
    adjustProfile(o->nrOfDataRateValues, o->dataRateProfile);
  } else if (rate >= 0 && (o->nrOfDataVolumeValues == 0 || o->isAverageVolume == 0)) {
    fillProfile(rateDefs[static_cast<size_t>(rate)], o->nrOfDataRateValues, o->dataRateProfile);
  }
  const auto& volumeDefs = observation->getDataVolumeProfileDefList();
  const int volume = findProfileDefIndex(volumeDefs);
  if (volume >= 0 && o->nrOfDataVolumeValues == 0 &&
      (!profileUseAverages(volumeDefs, volume) || o->nrOfDataRateValues == 0)) {
    fillProfile(volumeDefs[static_cast<size_t>(volume)], o->nrOfDataVolumeValues, o->dataVolumeProfile);
    o->isAverageVolume = profileUseAverages(volumeDefs, volume) ? 1 : 0;
  } else {
    adjustProfile(o->nrOfDataVolumeValues, o->dataVolumeProfile);
  }
  const DRExperiment_t* experiment = DRGetExperimentL(o->experiment);
  if (experiment == nullptr) return;
  for (int f = 0; f < experiment->nrOfDataflowDefs; ++f) {
    const char* flow = experiment->dataflowDef[f]->label;
    IRFlowProfile_t* rateProfile = findFlow(o->nrOfFlowDataRateProfiles, o->flowDataRateProfile, flow, -1);
    IRFlowProfile_t* averaged = findFlow(o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile, flow, 1);
    if (rateProfile != nullptr) adjustProfile(rateProfile->nrOfValues, rateProfile->value);
    if (averaged != nullptr) adjustProfile(averaged->nrOfValues, averaged->value);
    if (rateProfile == nullptr && averaged == nullptr) {
      if (const ProfileDefinition* def = findFlowDefinition(rateDefs, flow, -1)) {
        IRFlowProfile_t* created = IRCreateDataFlowProfile(flow);
        if (created != nullptr && append(o->nrOfFlowDataRateProfiles, o->flowDataRateProfile, created))
          fillProfile(*def, created->nrOfValues, created->value);
      }
      if (const ProfileDefinition* def = findFlowDefinition(volumeDefs, flow, 1)) {
        IRFlowProfile_t* created = IRCreateDataFlowProfile(flow);
        if (created != nullptr && append(o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile, created)) {
          created->isAverage = 1;
          fillProfile(*def, created->nrOfValues, created->value);
        }
      }
    }
    IRFlowProfile_t* plain = findFlow(o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile, flow, 0);
    if (plain != nullptr) {
      adjustProfile(plain->nrOfValues, plain->value);
    } else if (const ProfileDefinition* def = findFlowDefinition(volumeDefs, flow, 0)) {
      IRFlowProfile_t* created = IRCreateDataFlowProfile(flow);
      if (created != nullptr && append(o->nrOfFlowDataVolumeProfiles, o->flowDataVolumeProfile, created))
        fillProfile(*def, created->nrOfValues, created->value);
    }
  }
}

int ObservationInstance::getNrOfPowerValues() const { return recordField(&IRObservationDef_s::nrOfPowerValues); }
DRProfileValue_t** ObservationInstance::getPowerValues() const { return recordField(&IRObservationDef_s::powerProfile); }
int ObservationInstance::getNrOfDataRateValues() const { return recordField(&IRObservationDef_s::nrOfDataRateValues); }
DRProfileValue_t** ObservationInstance::getDataRateValues() const {
  return recordField(&IRObservationDef_s::dataRateProfile);
}
int ObservationInstance::getNrOfDataVolumes() const { return recordField(&IRObservationDef_s::nrOfDataVolumeValues); }
DRProfileValue_t** ObservationInstance::getDataVolumeValues() const {
  return recordField(&IRObservationDef_s::dataVolumeProfile);
}
bool ObservationInstance::getDVUseAverageValues() const { return recordField(&IRObservationDef_s::isAverageVolume) == 1; }
int ObservationInstance::getNrOfFlowDataRates() const {
  return recordField(&IRObservationDef_s::nrOfFlowDataRateProfiles);
}
IRFlowProfile_t** ObservationInstance::getFlowDataRateList() const {
  return recordField(&IRObservationDef_s::flowDataRateProfile);
}
int ObservationInstance::getNrOfFlowDataVolumes() const {
  return recordField(&IRObservationDef_s::nrOfFlowDataVolumeProfiles);
}
IRFlowProfile_t** ObservationInstance::getFlowDataVolumeList() const {
  return recordField(&IRObservationDef_s::flowDataVolumeProfile);
}

void ObservationInstance::resetObsInstanceProfiles() {
  IRObservationDef_s* o = getObsInstanceDefinition();
  if (o == nullptr) return;
  resetProfilesValues(o->powerProfile, o->nrOfPowerValues);
  resetProfilesValues(o->dataRateProfile, o->nrOfDataRateValues);
  resetProfilesValues(o->dataVolumeProfile, o->nrOfDataVolumeValues);
  resetFlowProfiles(o->flowDataRateProfile, o->nrOfFlowDataRateProfiles);
  resetFlowProfiles(o->flowDataVolumeProfile, o->nrOfFlowDataVolumeProfiles);
  o->powerProfile = o->dataRateProfile = o->dataVolumeProfile = nullptr;
  o->flowDataRateProfile = o->flowDataVolumeProfile = nullptr;
  o->nrOfPowerValues = o->nrOfDataRateValues = o->nrOfDataVolumeValues = 0;
  o->nrOfFlowDataRateProfiles = o->nrOfFlowDataVolumeProfiles = 0;
}

void ObservationInstance::resetProfilesValues(DRProfileValue_t** values, int count) {
  for (int i = 0; i < count; ++i) {
    void* point = values[i];
    IRFreeSafeMemory(&point);
  }
  void* array = values;
  IRFreeSafeMemory(&array);
}

void ObservationInstance::resetFlowProfiles(IRFlowProfile_t** profiles, int count) {
  for (int i = 0; i < count; ++i) {
    if (profiles[i] == nullptr) continue;
    resetProfilesValues(profiles[i]->value, profiles[i]->nrOfValues);
    void* profile = profiles[i];
    IRFreeSafeMemory(&profile);
  }
  void* array = profiles;
  IRFreeSafeMemory(&array);
}

int ObservationInstance::findProfileDefIndex(const std::vector<ProfileDefinition>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].toFlow) return static_cast<int>(i);
  return -1;
}

bool ObservationInstance::profileUseAverages(const std::vector<ProfileDefinition>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)].average;
}

}  // namespace yrkng
