#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginLookups.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginValues.h"

namespace yrkng {

namespace {

// The value type of a state parameter: by its engineering type, else its raw type.
DataType_t stateParameterType(const DRParameter_s& parameter) {
  switch (parameter.engType) {
    case DR_ENG_NONE: break;
    case DR_ENG_UINT: return DT_UINT;
    case DR_ENG_INT: return DT_INT;
    case DR_ENG_REAL: return DT_DOUBLE;
    case DR_ENG_TEXT: return DT_STRING;
    default: throw std::runtime_error("Unknown type of state parameter");
  }
  switch (parameter.rawType) {
    case DR_RAW_BOOL:
    case DR_RAW_ENUM:
    case DR_RAW_UINT: return DT_UINT;
    case DR_RAW_INT: return DT_INT;
    case DR_RAW_REAL: return DT_DOUBLE;
    case DR_RAW_OCTET:
    case DR_RAW_STRING:
    case DR_RAW_DATE:
    case DR_RAW_TIME: return DT_STRING;
    default: throw std::runtime_error("Cannot determine Raw or Eng type of parameter, contact the YRKNG developers");
  }
}

}  // namespace

YRKOutputItem::YRKOutputItem(OutputUpdate_t kind, const char* experimentLabel, const char* itemName)
    : updateKind(kind) {
  YRKSafeStrCopy(experiment, sizeof experiment, experimentLabel != nullptr ? experimentLabel : "");
  YRKSafeStrCopy(name, sizeof name, itemName != nullptr ? itemName : "");
  switch (kind) {
    case OU_MODE:
    case OU_MODULE_STATE: resizeAs(DT_STRING, kPluginLabelSize); break;
    case OU_CONSTRAINT: resizeAs(DT_BOOL, 1); break;
    case OU_STATE_PARAMETER: {
      const DRParameter_s* parameter = findStateParameter(experiment, name);
      if (parameter != nullptr) {
        const DataType_t valueType = stateParameterType(*parameter);
        resizeAs(valueType, valueType == DT_STRING ? kPluginLabelSize : 1);
      }
      break;
    }
    default: resizeAs(DT_DOUBLE, 1); break;
  }
}

void YRKOutputItem::resizeAs(DataType_t valueType, unsigned valueSize) {
  type = valueType;
  size = valueSize;
  allocate(valueSize);
}

bool YRKOutputItem::lookUpConstraint() {
  if (constraintId < 0) constraintId = TEGetConstraintID(experiment, name);
  return constraintId >= 0;
}

// A boolean or enumerated parameter is held as a number (its raw type gives
// DT_UINT); read it by the item's own type so that neither form throws.
unsigned YRKOutputItem::unsignedValue() const { return getType() == DT_BOOL ? (getBool(0) ? 1u : 0u) : getUInt(0); }

void YRKOutputItem::update(void* object) {
  switch (updateKind) {
    case OU_MODE:
      if (isUpdated()) TEUpdateMode(experiment, getString(), "TRIGGER", TE_CHANGE_BY_TRIGGER);
      break;
    case OU_MODULE_STATE:
      if (isUpdated()) TEUpdateModuleState(experiment, name, getString(), "TRIGGER", TE_CHANGE_BY_TRIGGER);
      break;
    case OU_CONSTRAINT:
      if (isUpdated() && lookUpConstraint()) {
        TEConstraint[constraintId]->forced = 1;
        TEConstraint[constraintId]->forcedValue = getBool(0) ? 1 : 0;
      }
      break;
    case OU_STATE_PARAMETER: applyStateParameter(); break;
    case OU_MEMORY:
      if (isUpdated()) {
        const int id = TEGetExperimentID(experiment);
        if (id >= 0) TEExperiment[id]->resources.value[TE_RES_MEMORY] = getDouble(0);
      }
      break;
    case OU_ACTION_DURATION:
      if (object != nullptr) {
        TEAction_t* action = static_cast<TEAction_t*>(object);
        action->durationOverride.overridden = 1;
        action->durationOverride.value = getDouble(0);
      }
      break;
    case OU_EXPERIMENT_DATA_RATE: {
      const double rate = getDouble(0);
      if (rate < 0.0) throw std::runtime_error("Error, attempt to set Experiment data rate to a negative value");
      DRExperiment_t* description = DRGetExperimentL(experiment);
      if (description != nullptr) description->dataVolumeDataRate = rate;
      break;
    }
  }
}

void YRKOutputItem::applyStateParameter() {
  const int id = TEGetStateParamID(experiment, name);
  if (id < 0) return;
  TEStateParam_t* parameter = TEStateParam[id];
  DRParamValue_t& value = parameter->value;
  switch (value.valueType) {
    case DR_VALUE_BOOL: value.uintValue = unsignedValue() != 0 ? 1u : 0u; break;
    case DR_VALUE_ENUM:
    case DR_VALUE_UINT: value.uintValue = unsignedValue(); break;
    case DR_VALUE_INT: value.intValue = getInt(0); break;
    case DR_VALUE_REAL: value.realValue = getDouble(0); break;
    case DR_VALUE_OCTET:
    case DR_VALUE_STRING:
    case DR_VALUE_TEXT: YRKSafeStrCopy(value.text, sizeof value.text, getString()); break;
    default: break;
  }
  TEUpdateStateParamChange(experiment, parameter->parameterName, &value);
}

void YRKOutputItem::deactivateConstraint() {
  if (updateKind != OU_CONSTRAINT)
    throw std::runtime_error("deactivateConstraintForcing called with a OutputValue that is not a constraint");
  if (constraintId >= 0) TEConstraint[constraintId]->forced = 0;
}

}  // namespace yrkng
