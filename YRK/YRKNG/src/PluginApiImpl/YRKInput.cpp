#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TETimeline.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"
#include "platform/StandardStreams.h"

namespace yrkng {

namespace {

TEExperiment_t* experimentRecord(const char* label) {
  const int id = TEGetExperimentID(label);
  return id < 0 ? nullptr : TEExperiment[id];
}

void checkInputType(InputParmType_t kind, DataType_t type) {
  if (kind == IPT_CONSTRAINT && type != DT_BOOL) throw std::runtime_error("Constraint Input requested with non-boolean type");
  if (kind == IPT_EVENT && type != DT_BOOL && type != DT_UINT && type != DT_STRING)
    throw std::runtime_error("Event Input requested with non-boolean or string type");
  if (kind == IPT_ENVIRONMENT && type != DT_DOUBLE)
    throw std::runtime_error("Environment Input requested with non-double type");
}

}  // namespace

YRKInput::YRKInput(DataType_t valueType, unsigned valueSize, InputParmType_t kind, const char* first,
                   const char* second)
    : YRKValueImpl(valueType, valueSize), inputType(kind) {
  checkInputType(kind, valueType);
  YRKSafeStrCopy(firstName, sizeof firstName, first != nullptr ? first : "UNDEFINED");
  YRKSafeStrCopy(secondName, sizeof secondName, second != nullptr ? second : "");
}

void YRKInput::checkUpdated(const char* word) const {
  if (updated) return;
  if (std::string(word) == "string")
    throw std::runtime_error("Warning: Attempt to get string when the value has not been updated by YRKNG\n");
  throw std::runtime_error(std::string("Error: Attempt to get ") + word +
                           " when the value has not been updated by YRKNG\n");
}

unsigned int YRKInput::getUInt(unsigned int index) const {
  checkUpdated("UInt");
  return YRKValueImpl::getUInt(index);
}
int YRKInput::getInt(unsigned int index) const {
  checkUpdated("Int");
  return YRKValueImpl::getInt(index);
}
double YRKInput::getDouble(unsigned int index) const {
  checkUpdated("Double");
  return YRKValueImpl::getDouble(index);
}
bool YRKInput::getBool(unsigned int index) const {
  checkUpdated("Bool");
  return YRKValueImpl::getBool(index);
}
const char* YRKInput::getString() const {
  checkUpdated("string");
  return YRKValueImpl::getString();
}

void YRKInput::update(void* object) {
  try {
    refresh(object);
  } catch (const std::exception& error) {
    const std::string text = std::string("Object ") + secondName + " : " + error.what();
    qent::standardOutput() << " buffer: " << text << "\n";
    throw std::runtime_error(text);
  }
}

// Counts and flags of the engine (event counters, boolean and enumerated
// parameters) fit an input declared as a flag as well as one declared as a
// number: writing them as a number into a flag would throw at every update.
void YRKInput::storeUnsigned(unsigned value) {
  if (getType() == DT_BOOL)
    setBool(value != 0, 0);
  else
    setUInt(value, 0);
}

void YRKInput::refresh(void* object) {
  switch (inputType) {
    case IPT_ACTION_PARAMETER: readActionParameter(object); return;
    case IPT_STATE_PARAMETER: readStateParameter(); return;
    case IPT_EVENT: readEvent(); return;
    case IPT_ENVIRONMENT: readEnvironment(); return;
    case IPT_MODULE_STATE: {
      const int module = TEGetModuleID(firstName, secondName);
      if (module >= 0) setString(TEExperiment[TEGetExperimentID(firstName)]->modules[module]->stateLabel);
      return;
    }
    case IPT_CONSTRAINT:
      if (elementId < 0) elementId = TEGetConstraintID(firstName, secondName);
      if (elementId >= 0) setBool(TEConstraint[elementId]->violated != 0, 0);
      return;
    case IPT_ACTION_STATUS:
      if (actionId < 0) {
        actionId = TEGetActionID(firstName, secondName);
        if (actionId < 0)
          throw std::runtime_error(std::string("Action ") + secondName +
                                   " is not in the TEAction_t list, contact the developers");
      }
      // Refreshed at every update: the status is what the plugin asks for.
      setBool(TEAction[actionId]->state != TE_ACTION_IDLE, 0);
      return;
    case IPT_MTL_TOTAL:
    case IPT_MTL_PERIOD:
      if (elementId < 0) elementId = TEGetExperimentID(firstName);
      if (elementId >= 0)
        setUInt(inputType == IPT_MTL_TOTAL ? TETimelineGetMTLCmdsTotal(elementId) : TETimelineGetMTLCmdsPeriod(elementId),
                0);
      return;
    default: break;
  }
  TEExperiment_t* experiment = experimentRecord(firstName);
  if (experiment == nullptr) return;
  const double* resources = experiment->resources.value;
  switch (inputType) {
    case IPT_MODE: setString(experiment->modeLabel); break;
    case IPT_MEMORY: setDouble(resources[TE_RES_MEMORY], 0); break;
    case IPT_LAST_POWER: setDouble(resources[TE_RES_AVG_POWER], 0); break;
    case IPT_LAST_DATARATE_UPLOAD: setDouble(resources[TE_RES_AVG_UPLOAD], 0); break;
    case IPT_LAST_DATARATE_DOWNLOAD: setDouble(resources[TE_RES_AVG_DOWNLOAD], 0); break;
    case IPT_ACCUMULATED_MEMORY: setDouble(resources[TE_RES_ACCUMULATED], 0); break;
    default: break;
  }
}

// Every value of the running action whose label is the second name, in order
// (a later one overwrites an earlier one): the parameters, then the internal
// variables.
void YRKInput::readActionParameter(void* object) {
  const TEAction_t* action = static_cast<const TEAction_t*>(object);
  if (action == nullptr) return;
  struct Found {
    const DRParameter_s* definition;
    const DRParamValue_t* value;
  };
  std::vector<Found> found;
  for (int i = 0; i < action->nrOfParameters; ++i) {
    const TEParameter_t* parameter = action->parameters[i];
    if (parameter->defined && parameter->definition != nullptr &&
        YRKCompareLabels(parameter->definition->label, secondName))
      found.push_back({parameter->definition, &parameter->value});
  }
  const DRAction_s* description = action->definition;
  for (int i = 0; description != nullptr && i < action->nrOfInternalVariables && i < description->nrOfVariables; ++i)
    if (action->internalVariables[i]->defined && YRKCompareLabels(description->variable[i]->label, secondName))
      found.push_back({description->variable[i]->parameter, &action->internalVariables[i]->value});
  for (const Found& entry : found) {
    const DRParamValue_t& value = *entry.value;
    if (value.calibType == DR_CALIB_RAW && entry.definition != nullptr && setEngValue(*entry.definition, value)) return;
    storeParameterValue(value);
  }
}

void YRKInput::readStateParameter() {
  const int id = TEGetStateParamID(firstName, secondName);
  if (id >= 0) storeParameterValue(TEStateParam[id]->value);
}

// A parameter value by its type; types without a value form store nothing.
void YRKInput::storeParameterValue(const DRParamValue_t& value) {
  switch (value.valueType) {
    case DR_VALUE_BOOL:
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT: storeUnsigned(value.uintValue); break;
    case DR_VALUE_INT: setInt(value.intValue, 0); break;
    case DR_VALUE_REAL: setDouble(value.realValue, 0); break;
    case DR_VALUE_OCTET:
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT: setString(value.text); break;
    default: break;
  }
}

void YRKInput::readEvent() {
  if (eventState == nullptr) return;
  const bool active = eventState->currentState != 0;
  switch (getType()) {
    case DT_STRING:
      setString(active ? eventState->eventDef->stateLabel1 : eventState->eventDef->stateLabel2);
      break;
    case DT_UINT: setUInt(static_cast<unsigned>(eventState->count), 0); break;
    case DT_BOOL: setBool(eventState->currentState == 1, 0); break;
    default: break;
  }
}

void YRKInput::readEnvironment() {
  if (env == nullptr) return;
  if (elementId == -1) elementId = env->getParameterId(secondName);
  if (elementId <= 0) return;
  std::vector<double> values(getSize());
  env->getParameterValues(elementId, values.data());
  for (unsigned i = 0; i < getSize(); ++i) setDouble(values[i], i);
}

}  // namespace yrkng
