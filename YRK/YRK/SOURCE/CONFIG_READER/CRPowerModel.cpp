#include "YRK/YRK/SOURCE/CONFIG_READER/CRPowerModel.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRHandlers.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRKeywords.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"

int CRPowerAlgorithm = CR_POWER_DEFAULT;
double CRPowerModelParamerList[CR_NR_OF_POWER_MODEL_PARAMETERS];
CRResourceReportDef_t** CRResourceReportList = nullptr;
int CRNrOfResourcesReportDef = 0;

namespace {

const double kUnset = -1.0;
const double kNoMaximum = -1.0;

// Accepted range of each parameter, the value stored when a bound is passed,
// and the words of its messages.
struct ParameterRange {
  double minimum;
  double maximum;  // kNoMaximum when unbounded
  double belowValue;
  double aboveValue;
  const char* what;
};

const ParameterRange kRange[CR_NR_OF_POWER_MODEL_PARAMETERS] = {
    {0, kNoMaximum, 0, 0, "battery capacity"},
    {0, 100, 0, 100, "battery DOD soft limit"},
    {0, 100, 0, 100, "battery DOD hard limit"},
    {0, 1, 0, 1, "battery charge efficiency"},
    {0, kNoMaximum, 0, 0, "battery charge auxiliary losses"},
    {0, 1, 0, 1, "battery discharge efficiency"},
    {0, kNoMaximum, 0, 0, "battery discharge auxiliary losses"},
    {0, kNoMaximum, 0, 0, "battery max charging power"},
    {0, kNoMaximum, 0, 0, "battery max discharging power"},
    {0, 4, 3, 3, "power from battery overdraw conflict error level"},
    {1, 100, 0, 100, "battery maximum state of charge"},
    {0, kNoMaximum, 0, 0, "PCDU Power extraction limit"},
    {0, kNoMaximum, 0, 0, "solar array area"},
    {0, kNoMaximum, 0, 0, "solar array cell area"},
    {0, 1, 0, 1, "solar array efficiency"},
    {0, kNoMaximum, 0, 0, "solar array auxiliary losses"},
    {0, kNoMaximum, 0, 0, "solar array max power"},
};

// The value to store after the range check, with its message when out of range.
double checkedValue(int parameter, double value, const char* text) {
  const ParameterRange& range = kRange[parameter];
  if (parameter == CR_PM_BATTERY_PW_OVERDRAW_CONFLICT_LEVEL && (value < range.minimum || value > range.maximum)) {
    CR_ERROR("Invalid %s %s, value shall be one of { 0=NONE, 1=INFO, 2=WARNING, 3=ERROR, 4=FATAL }", range.what, text);
    return range.belowValue;
  }
  if (value < range.minimum) {
    CR_ERROR("Invalid %s %s, minimum value allowed is %g", range.what, text, range.minimum);
    return range.belowValue;
  }
  if (range.maximum != kNoMaximum && value > range.maximum) {
    CR_ERROR("Invalid %s %s, maximum value allowed is %g", range.what, text, range.aboveValue);
    return range.aboveValue;
  }
  return value;
}

void freeReportDefinitions() {
  for (int i = 0; i < CRNrOfResourcesReportDef; ++i) {
    CRResourceReportDef_t* definition = CRResourceReportList[i];
    CRFreeReportExperiments(definition);
    CRFreeArray(definition->nrOfExperiments, reinterpret_cast<void**>(definition->experimentLabel));
  }
  CRFreeList(CRResourceReportList, CRNrOfResourcesReportDef);
}

}  // namespace

void CRFreeReportExperiments(CRResourceReportDef_t* definition) {
  CRFreeMemory(definition->experiment);
  definition->experiment = nullptr;
}

void CRPowerModelFree() { freeReportDefinitions(); }

void CRPowerModelDefaults() {
  CRPowerModelFree();
  CRPowerAlgorithm = CR_POWER_DEFAULT;
  for (double& parameter : CRPowerModelParamerList) parameter = kUnset;
}

void CRHandlePowerAlgorithm(int, int, CRSyntaxItem_t** items) {
  const int code = CRGetEnumerationCode(CR_ENUM_POWER_ALGORITHM, CRItemText(items, 0));
  if (code >= 0) CRPowerAlgorithm = code;
}

void CRHandlePowerModel(int, int nrOfItems, CRSyntaxItem_t** items) {
  const int parameter = CRGetEnumerationCode(CR_ENUM_POWER_MODEL_PARAMETER, CRItemText(items, 0));
  if (parameter < 0) return;
  if (nrOfItems < 2) return CR_ERROR("Invalid power model value %s", "");
  const char* text = CRItemText(items, 1);
  double value = 0;
  if (!YRKCheckIfReal(text, &value)) return CR_ERROR("Invalid power model value %s", text);
  value = checkedValue(parameter, value, text);
  const double soft = CRPowerModelParamerList[CR_PM_BATTERY_DOD_SOFT_LIMIT];
  const double hard = CRPowerModelParamerList[CR_PM_BATTERY_DOD_HARD_LIMIT];
  if (parameter == CR_PM_BATTERY_DOD_SOFT_LIMIT && hard > kUnset && value >= hard)
    return CR_ERROR("Invalid battery DOD soft limit %s, shall be below the hard limit %g", text, hard);
  if (parameter == CR_PM_BATTERY_DOD_HARD_LIMIT && soft > kUnset && value <= soft)
    return CR_ERROR("Invalid battery DOD hard limit %s, shall be above the soft limit %g", text, soft);
  CRPowerModelParamerList[parameter] = value;
}

void CRHandleResourcesReport(int, int, CRSyntaxItem_t** items) {
  CRResourceReportDef_t* definition = CRNewRecord(CRResourceReportList, CRNrOfResourcesReportDef);
  if (definition == nullptr) return;
  CRKeepPosition(definition, items[0]);
  definition->parameter = CRGetEnumerationCode(CR_ENUM_RESOURCES_REPORT, CRItemText(items, 0));
  YRKSafeStrCopy(definition->columnName, sizeof definition->columnName, CRItemText(items, 1));
  const CRSyntaxItem_t* list = items[2];
  for (int i = 0; i < list->nrOfSubItems; ++i)
    if (!CRAddLabel(definition->experimentLabel, definition->nrOfExperiments, list->subItem[i]->text)) return;
}
