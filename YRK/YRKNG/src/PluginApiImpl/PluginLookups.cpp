#include "YRK/YRKNG/src/PluginApiImpl/PluginLookups.h"

#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace yrkng {

DRParameter_s* findStateParameter(const DRExperiment_t* experiment, const char* label) {
  for (int i = 0; i < DRGetNrOfParameters(experiment); ++i) {
    DRParameter_s* parameter = DRGetParameter(experiment, i);
    if (parameter != nullptr && parameter->stateParameter != 0 && YRKCompareLabels(parameter->label, label))
      return parameter;
  }
  return nullptr;
}

DRParameter_s* findStateParameter(const char* experiment, const char* label) {
  return findStateParameter(DRGetExperimentL(experiment), label);
}

EHStateItem_s* findEventStateByName(const char* label, const char* experiment, const char* itemLabel) {
  const bool withItem = itemLabel != nullptr && itemLabel[0] != '\0';
  for (int i = 0; i < EHNrOfEventStates; ++i) {
    EHStateItem_s* item = EHEventStateList[i];
    if (!YRKCompareLabels(item->eventDef->label, label)) continue;
    if (!withItem || (YRKCompareLabels(item->experiment, experiment) && YRKCompareLabels(item->item, itemLabel)))
      return item;
  }
  return nullptr;
}

// The class of a parameter definition's values: 1 unsigned or boolean, 2
// integer, 3 real, 4 text (by its engineering type, else its raw type).
int typeClassOf(const DRParameter_s& parameter) {
  switch (parameter.engType) {
    case DR_ENG_UINT: return 1;
    case DR_ENG_INT: return 2;
    case DR_ENG_REAL: return 3;
    case DR_ENG_TEXT: return 4;
    default: break;
  }
  switch (parameter.rawType) {
    case DR_RAW_BOOL:
    case DR_RAW_ENUM:
    case DR_RAW_UINT: return 1;
    case DR_RAW_INT: return 2;
    case DR_RAW_REAL:
    case DR_RAW_DATE:
    case DR_RAW_TIME: return 3;
    case DR_RAW_OCTET:
    case DR_RAW_STRING: return 4;
    default: return 0;
  }
}

void throwTypeMismatch(const char* kind, const char* element) {
  throw std::runtime_error(std::string("User error, type mismatch - to register an action parameter ") + element +
                           " which has " + kind + " type");
}

void checkClassFit(int typeClass, DataType_t type, const char* element) {
  switch (typeClass) {
    case 1:
      if (type != DT_BOOL && type != DT_UINT) throwTypeMismatch("uint", element);
      return;
    case 2:
      if (type != DT_INT) throwTypeMismatch("int", element);
      return;
    case 3:
      if (type != DT_DOUBLE) throwTypeMismatch("double/real", element);
      return;
    case 4:
      if (type != DT_STRING) throwTypeMismatch("octet/string/text", element);
      return;
    default: return;
  }
}

}  // namespace yrkng
