#include "YRK/YRKNG/src/CommandGeneration/ActionInstance.h"

#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/TimelineEntryDefinition.h"
#include "YRK/YRKNG/src/PluginApi/YRKValueImpl.h"

namespace yrkng {

namespace {
const DRActionCall_t* callOf(const IRTimelineEntry_s* entry) {
  if (entry == nullptr || entry->actionDef == nullptr || entry->actionDef->hasActionCall == 0) return nullptr;
  return entry->actionDef->actionCall;
}

// The call's parameter of that name that carries a value.
DRParameterCall_t* valuedCall(const DRActionCall_t* call, const char* name) {
  if (call == nullptr) return nullptr;
  for (int i = 0; i < call->nrOfParameters; ++i) {
    DRParameterCall_t* parameter = call->parameter[i];
    if (parameter != nullptr && parameter->hasValue != 0 && parameter->value != nullptr &&
        YRKCompareLabels(parameter->label, name))
      return parameter;
  }
  return nullptr;
}
}  // namespace

ActionInstance::ActionInstance(IRTimelineEntry_s* entry) : TimelineEntryInstance(entry, ACTION_INSTANCE) {}

ActionInstance::ActionInstance(const std::string& experiment, const std::string& action)
    : TimelineEntryInstance(ACTION_INSTANCE), experimentLabel(experiment), actionLabel(action) {}

ActionInstance::ActionInstance(const ActionInstance& other) : TimelineEntryInstance(other) { setTimelineDefinition(); }

ActionInstance::~ActionInstance() {
  parameterValues.clear();
  definition = nullptr;
  ownDefinition.reset();
}

ITimelineInstance* ActionInstance::clone() const { return new ActionInstance(*this); }

DRActionCall_t* ActionInstance::actionCall() const { return const_cast<DRActionCall_t*>(callOf(record)); }

DRParameterCall_t*** ActionInstance::getInstanceParameters() {
  DRActionCall_t* call = actionCall();
  return call != nullptr ? &call->parameter : TimelineEntryInstance::getInstanceParameters();
}

int* ActionInstance::getNrOfInstanceParameters() {
  DRActionCall_t* call = actionCall();
  return call != nullptr ? &call->nrOfParameters : TimelineEntryInstance::getNrOfInstanceParameters();
}

std::string ActionInstance::getExperimentLabel() const {
  const IRActionDef_t* action = getActionDefinition();
  return action != nullptr ? action->experiment : "";
}

std::string ActionInstance::getInstanceLabel() const {
  const DRActionCall_t* call = actionCall();
  return call != nullptr ? call->label : "";
}

DRAction_s* ActionInstance::describedAction(const IRTimelineEntry_s* entry) const {
  DRActionCall_t* call = const_cast<DRActionCall_t*>(callOf(entry));
  if (call == nullptr) return nullptr;
  return DRGetActionAC(entry->actionDef->experiment, call);
}

double ActionInstance::getDuration() const {
  const DRAction_s* action = describedAction(record);
  return action != nullptr ? action->duration : 0.0;
}

void ActionInstance::init() {
  if (record == nullptr) createTimelineInstance(experimentLabel, actionLabel);
  setTimelineDefinition();
  updateParameters();
}

void ActionInstance::createTimelineInstance(const std::string& experiment, const std::string& action) {
  TimelineEntryInstance::createTimelineInstance();
  if (record == nullptr) throw std::runtime_error("Out of memory creating action " + action);
  record->timeKind = IR_TIME_ENTRY;
  record->entryKind = IR_ACTION_ENTRY;
  DRActionCall_t* call = IRCreateNewActionCall();
  if (call == nullptr) throw std::runtime_error("Out of memory creating action " + action);
  record->actionDef = IRCreateNewActionDefinition(call);
  if (record->actionDef == nullptr) {
    IRFreeActionCall(call);
    throw std::runtime_error("Out of memory creating action " + action);
  }
  // As an ITL action statement without mode, profiles or repetition.
  record->actionDef->source = IR_ACTION_FROM_ITL;
  YRKSafeStrCopy(record->actionDef->experiment, sizeof record->actionDef->experiment, experiment.c_str());
  YRKSafeStrCopy(call->label, sizeof call->label, action.c_str());
  call->action = DRGetActionL(experiment.c_str(), action.c_str());
  if (call->action == nullptr)
    throw std::runtime_error("Error creating new action, action could not be found : " + action);
}

void ActionInstance::setTimelineDefinition() {
  auto own = std::unique_ptr<TimelineEntryDefinition>(new TimelineEntryDefinition(getInstanceLabel()));
  own->setExperiment(getExperimentLabel());
  definition = own.get();
  ownDefinition = std::move(own);
}

bool ActionInstance::isParamInITL(const IRTimelineEntry_s* entry, const std::string& name) const {
  return valuedCall(callOf(entry), name.c_str()) != nullptr;
}

DRParamValue_t* ActionInstance::getParamInITL(const IRTimelineEntry_s* entry, const std::string& name) const {
  const DRParameterCall_t* parameter = valuedCall(callOf(entry), name.c_str());
  return parameter != nullptr ? parameter->value : nullptr;
}

DRParameterCall_t* ActionInstance::describedParameter(const IRTimelineEntry_s* entry, const std::string& name) const {
  const DRAction_s* action = describedAction(entry);
  if (action == nullptr) return nullptr;
  for (int i = 0; i < action->nrOfParameters; ++i)
    if (action->parameter[i] != nullptr && YRKCompareLabels(action->parameter[i]->label, name.c_str()))
      return action->parameter[i];
  return nullptr;
}

DRParameter_s* ActionInstance::parameterOf(const IRTimelineEntry_s* entry, DRParameterCall_t* described) const {
  return DRGetParameterAC(entry->actionDef->experiment, described, describedAction(entry));
}

YRKValueImpl* ActionInstance::makeValue(const char* name, bool& found) const {
  found = true;
  const DRParamValue_t* taken = getParamInITL(record, name);
  int valueType = DR_VALUE_UNCHECKED;
  if (taken == nullptr) {
    DRParameterCall_t* described = describedParameter(record, name);
    if (described == nullptr) {
      found = false;
      return nullptr;
    }
    const DRParameter_s* parameter = parameterOf(record, described);
    if (described->hasValue != 0 && described->value != nullptr) {
      taken = described->value;
    } else if (parameter != nullptr && parameter->hasDefault != 0 && parameter->defaultValue != nullptr) {
      taken = parameter->defaultValue;
    } else if (parameter != nullptr) {
      const bool engineering = parameter->engType != DR_ENG_NONE && parameter->rawType == DR_RAW_NONE;
      valueType = engineering ? engType2ValueType(parameter->engType) : rawType2ValueType(parameter->rawType);
    }
  }
  if (taken != nullptr) valueType = taken->valueType;
  // A value naming another parameter has nothing a plugin could read.
  if (valueType == DR_VALUE_PARAMETER) {
    found = false;
    return nullptr;
  }
  std::unique_ptr<YRKValueImpl> value(new YRKValueImpl(YRKValueImpl::getDataType(valueType), 1));
  if (taken != nullptr) YRKValueImpl::setDataValue(*value, *taken);
  return value.release();
}

YRKValue* ActionInstance::getParameter(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& handed : parameterValues)
    if (YRKCompareLabels(handed.second.c_str(), name)) return handed.first.get();
  bool found = false;
  std::unique_ptr<YRKValueImpl> value;
  try {
    value.reset(makeValue(name, found));
  } catch (const std::runtime_error& error) {
    // An unchecked value (read without cross-checking) has no type a plugin
    // value could hold.
    logger.logError("Cannot hand out parameter " + std::string(name) + " of action " + getInstanceLabel() + ": " +
                    error.what());
    return nullptr;
  }
  if (!found) return nullptr;
  value->resetUpdateFlag();
  parameterValues.emplace_back(std::move(value), name);
  return parameterValues.back().first.get();
}

void ActionInstance::applyParameters(const int& count, DRParameterCall_t**& calls) {
  DRActionCall_t* call = actionCall();
  if (call == nullptr) return TimelineEntryInstance::applyParameters(count, calls);
  std::vector<std::string> before;
  for (int i = 0; i < call->nrOfParameters; ++i) {
    const DRParameterCall_t* parameter = call->parameter[i];
    before.push_back(parameter != nullptr && parameter->value != nullptr ? parameter->value->text : "");
  }
  TimelineEntryInstance::applyParameters(count, calls);
  DRAction_s* action = describedAction(record);
  for (int i = 0; i < call->nrOfParameters; ++i) {
    DRParameterCall_t* parameter = call->parameter[i];
    const bool taken = parameter != nullptr && parameter->value != nullptr &&
                       before[static_cast<size_t>(i)] != parameter->value->text;
    if (!taken) continue;
    DRParameter_s* described = DRGetParameterAC(record->actionDef->experiment, parameter, action);
    if (described != nullptr)
      IRCheckParamValue(parameter->value, described, record->actionDef->source, parameter->label,
                        record->actionDef->experiment, call->label, action);
  }
}

DRParamValue_t* ActionInstance::createParamValueFromDefault(DRParamValue_t* value) const {
  if (value == nullptr) return nullptr;
  auto* copy = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  if (copy == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(copy), static_cast<const void*>(value), sizeof(DRParamValue_t));
  copy->longText = nullptr;
  if (value->hasLongText != 0 && value->longText != nullptr) {
    const size_t length = std::strlen(value->longText);
    copy->longText = static_cast<char*>(IR_ALLOCATE(length + 1));
    if (copy->longText != nullptr) std::memcpy(copy->longText, value->longText, length + 1);
  }
  if (value->hasUnit == 0) copy->unit[0] = '\0';
  return copy;
}

DRParamValue_t* ActionInstance::createParamValue(const DRParameter_s* parameter) const {
  auto* value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  if (value == nullptr) return nullptr;
  std::memset(static_cast<void*>(value), 0, sizeof(DRParamValue_t));
  value->radix = DR_RADIX_NONE;
  if (parameter == nullptr) return value;
  if (parameter->engType == DR_ENG_NONE || parameter->rawType != DR_RAW_NONE) {
    value->calibType = DR_CALIB_RAW;
    value->valueType = rawType2ValueType(parameter->rawType);
  } else {
    value->calibType = DR_CALIB_ENG;
    value->valueType = engType2ValueType(parameter->engType);
    if (parameter->hasUnit != 0 && parameter->unit != nullptr) {
      value->hasUnit = 1;
      YRKSafeStrCopy(value->unit, sizeof value->unit, parameter->unit);
    }
  }
  return value;
}

IRTimelineEntry_s* ActionInstance::getUpdatedInstance() {
  if (record == nullptr) return nullptr;
  IRTimelineEntry_s* copy = TimelineUtils::copyTimelineEntry(record);
  DRActionCall_t* call = const_cast<DRActionCall_t*>(callOf(copy));
  if (call == nullptr) return copy;
  for (const auto& handed : parameterValues) {
    if (!handed.first->isUpdated()) continue;
    if (DRParamValue_t* written = getParamInITL(copy, handed.second)) {
      setParamValue(written, handed.first.get());
      continue;
    }
    DRParameterCall_t* described = describedParameter(copy, handed.second);
    if (described == nullptr) continue;
    DRParameterCall_t* added = TimelineUtils::copyParameterCall(described);
    if (added == nullptr) continue;
    if (added->hasValue == 0 || added->value == nullptr) {
      const DRParameter_s* parameter = parameterOf(copy, described);
      added->value = parameter != nullptr && parameter->hasDefault != 0
                         ? createParamValueFromDefault(parameter->defaultValue)
                         : createParamValue(parameter);
      added->hasValue = added->value != nullptr ? 1 : 0;
    }
    if (added->value == nullptr || !IRAppend(call->parameter, call->nrOfParameters, added)) {
      IRFreeParameterCall(added);
      continue;
    }
    setParamValue(added->value, handed.first.get());
  }
  const IRActionDef_t* action = copy->actionDef;
  IRCrossCheckAction(action->experiment, "", call, action->nrOfPowerValues, action->nrOfDataRateValues,
                     action->nrOfObsIds, action->source);
  return copy;
}

}  // namespace yrkng
