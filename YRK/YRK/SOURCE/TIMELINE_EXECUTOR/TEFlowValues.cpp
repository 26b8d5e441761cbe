/*
 * Books one modelled data rate for the current step, with TEComputeFlowValue driving the helpers
 * in a fixed order. It sets up signed rates, lets overrides cut them, rejects bad signs, and only
 * then asks chooseDestination for a route. That call may flip the average's sign and rewrite the
 * flow kind, and addToTotals depends on both, so it has to run afterwards. The reported flag of
 * the value persists between steps and ties the error report to the later recovery report. The
 * remaining functions supply factors, fill override slots and find or append flow maps.
 */
#include <cmath>
#include <cstdio>

#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionStart.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// One data-rate item of the description evaluated for the step: scaled,
// cut by the overrides of higher levels, checked for sign and mapping, and
// booked in the experiment's resources, a modelling sum or a flow map. A
// negative or unmapped item is reported once per episode and the episode is
// closed at the first step the item is valid again.

namespace {

// Group of the description's data-flow type labels.
constexpr int kFlowTypeLabels = 8;

// "<label>", "<label> <flow>" or "<label> <PID>" of the item, for the texts.
void describeItem(const DRFlowValue_t* item, char* text, size_t size) {
  const char* label = DRGetEnumerationLabel(kFlowTypeLabels, item->flowType);
  // A null pointer for %s is undefined behaviour, so a type without a label prints as empty text;
  // a missing flow name is handled the same way below.
  if (label == nullptr) label = "";
  switch (item->flowType) {
    case DR_FLOW_VALUE_LOCAL_TO_FLOW:
    case DR_FLOW_VALUE_TO_FLOW:
      std::snprintf(text, size, "%s %s", label, item->targetFlow != nullptr ? item->targetFlow : "");
      break;
    case DR_FLOW_VALUE_LOCAL_TO_PID:
    case DR_FLOW_VALUE_TO_PID:
      std::snprintf(text, size, "%s %d", label, item->targetPID);
      break;
    default:
      std::snprintf(text, size, "%s", label);
      break;
  }
}

// The text and the item description are joined without a separator, so the texts passed in end
// with a blank.
void reportItem(const TEExperiment_t* experiment, const TEFlowValue_t* value, const char* type, const char* text,
                int severity, int recovered) {
  char item[TE_CONFLICT_TEXT_SIZE];
  describeItem(value->definition, item, sizeof item);
  TEReportConflictFormat(experiment->label, type, "DATA_FLOW", severity, recovered, "%s%s", text, item);
}

// Reports the start of an invalid episode of the value, once.
void reportInvalid(const TEExperiment_t* experiment, TEFlowValue_t* value, const char* type, const char* text) {
  // The flag stays set until TEComputeFlowValue clears it: an item invalid for 100 steps in a row
  // is reported at the first one only. A different fault within the same episode adds no second
  // report.
  if (value->reported != 0) return;
  reportItem(experiment, value, type, text, 3, 0);
  TEReportFlowValueTrace(experiment, value);
  value->reported = 1;
}

// Signed rates of one item: above zero is upload, below zero is download.
struct Rates {
  double average;
  double peak;
  double low;
};

// The override slots cut the positive (upload) or negative (download) part.
void applyOverrides(const TEFlowOverride_t& overrides, bool lowerLevels, bool nominalOnly, Rates& rates) {
  // Only the set flag counts here, the slot's value is not read. The two experiment slots cut the
  // average alone and leave peak and low as they are.
  if (overrides.entry[TE_OVERRIDE_EXP_UPLOAD].set != 0 && rates.average > 0.0) rates.average = 0.0;
  if (overrides.entry[TE_OVERRIDE_EXP_DOWNLOAD].set != 0 && rates.average < 0.0) rates.average = 0.0;
  if (!lowerLevels) return;
  if (overrides.entry[TE_OVERRIDE_UPLOAD].set != 0) {
    if (rates.average > 0.0) rates.average = 0.0;
    // With nominalOnly, peak and low are copies of the nominal rate and must vanish with it;
    // otherwise they are rates of their own and survive the cut.
    if (nominalOnly && rates.peak > 0.0) rates.peak = 0.0;
    if (nominalOnly && rates.low > 0.0) rates.low = 0.0;
  }
  if (overrides.entry[TE_OVERRIDE_DOWNLOAD].set != 0) {
    if (rates.average < 0.0) rates.average = 0.0;
    if (nominalOnly && rates.peak < 0.0) rates.peak = 0.0;
    if (nominalOnly && rates.low < 0.0) rates.low = 0.0;
  }
}

// NaN compares false with everything, so the sign test alone would let it through.
bool negativeOrNaN(double value) { return value < 0.0 || std::isnan(value); }

// Data leaving the local memory may carry a negative rate.
bool mayLeaveLocalMemory(const TEExperiment_t* experiment, const TESourceFlow_t& target) {
  if (experiment->description->localMemory <= 0.0 || target.kind != TE_SOURCE_EXPLICIT || target.data == nullptr)
    return false;
  const TEFlowData_t& data = *target.data;
  return (data.kind == TE_FLOW_TO_EXPERIMENT && data.housekeeping == 0) ||
         (data.kind == TE_FLOW_NONE && data.flowType == 0);
}

// Where the value's data go; false when nothing is to be booked.
struct Destination {
  // Copy of the target's data. Its kind may be rewritten for the booking while the target itself
  // stays unchanged for the next step.
  TEFlowData_t flow;
  bool toModellingSum;     // values.dataRate
  int definition;          // values.flowRates[definition] (and the second array), -1 none
  bool second;             // also the second-rate array
  bool flowMap;            // booked in a flow map (and counted in the average)
};

// The rate g is passed by reference and may come back with its sign flipped; peak and low of the
// caller keep theirs. On false the destination may be half filled and must not be used.
bool chooseDestination(TEExperiment_t* experiment, TEFlowValue_t* value, double& g, Destination& destination) {
  const TESourceFlow_t& target = value->target;
  destination.definition = -1;
  destination.second = false;
  destination.toModellingSum = false;
  destination.flowMap = false;
  if (target.kind == TE_SOURCE_BY_DEFINITION) {
    if (target.flowDefIndex < 0 || target.flowDefIndex >= experiment->nrOfDataFlowDefs) return false;
    const TEDataFlowDef_t* definition = experiment->dataFlowDefs[target.flowDefIndex];
    destination.flow = target.secondTarget != 0 ? definition->localTarget : definition->target;
    // A rate inherited by the owner's default goes to the plain sum; any other rate stays attached
    // to its flow definition.
    if (target.toOwnerDefault != 0 && target.inherited != 0) {
      destination.toModellingSum = true;
    } else {
      destination.definition = target.flowDefIndex;
      destination.second = target.secondTarget != 0;
    }
    return true;
  }
  if (target.data == nullptr) return false;
  const TEFlowData_t& data = *target.data;
  const bool local = experiment->description->localMemory > 0.0;
  bool alwaysMap = false;
  destination.flow = data;
  if ((data.kind == TE_FLOW_NONE && (data.flowType == 0 || data.flowType == DR_DATAFLOW_MASS_MEMORY)) ||
      (data.kind == TE_FLOW_TO_EXPERIMENT && data.housekeeping == 0)) {
    // Without local memory there is nothing to buffer in, so the data go straight to their target.
    if (!local) {
      destination.flow.kind = TE_FLOW_DIRECT;
    } else if (g < 0.0) {
      // A negative rate drains the local memory and is booked as a positive amount on that route:
      // -200 becomes 200 with kind TE_FLOW_VIA_LOCAL.
      g = -g;
      destination.flow.kind = TE_FLOW_VIA_LOCAL;
    } else if (data.kind == TE_FLOW_NONE && data.flowType == DR_DATAFLOW_MASS_MEMORY &&
               experiment->description->nrOfDataStores > 0) {
      if (value->reported == 0) {
        reportItem(experiment, value, "FLOW_DS_MEMORY", "Invalid data store memory flow ", 3, 0);
        TEReportFlowValueTrace(experiment, value);
        value->reported = 1;
      }
      return false;
    } else {
      // A positive rate fills the local memory, so the target's route is dropped and only its
      // factor is carried over.
      destination.flow = TEEmptyFlowData();
      destination.flow.kind = TE_FLOW_TO_LOCAL;
      destination.flow.hasFactor = data.hasFactor;
      destination.flow.factor = data.factor;
      alwaysMap = true;
    }
  } else if (data.kind == TE_FLOW_NONE || data.kind == TE_FLOW_TO_EXPERIMENT) {
    destination.flow.kind = TE_FLOW_DIRECT;
  } else if (data.kind == TE_FLOW_UNMAPPED) {
    // A zero average is not worth a report, but the item is still not booked, whatever its peak
    // and low are.
    if (g != 0.0 && value->reported == 0) reportInvalid(experiment, value, "FLOW_UNMAPPED", "Unmapped data rate in flow ");
    return false;
  }
  // Inherited rates are left to the modelling sum, except those filling the local memory, which
  // need a flow map of their own kind.
  if (target.inherited != 0 && !alwaysMap)
    destination.toModellingSum = true;
  else
    destination.flowMap = true;
  return true;
}

// Adds the value to the experiment's average, peak and low rates.
void addToTotals(TEExperiment_t* experiment, const Destination& destination, const Rates& rates) {
  const TEFlowData_t& flow = destination.flow;
  // Store operations, and housekeeping unless it is the experiment's default, stay out of all the
  // totals.
  if (flow.kind == TE_FLOW_STORE_OPERATION) return;
  if (flow.housekeeping != 0 && experiment->defaultToHousekeeping == 0) return;
  const bool pidRouted = flow.pidNumber >= 0;
  // The range is tested before TEPID is read. A PID number whose index is outside the table is not
  // taken as disabled and still counts.
  if (pidRouted && flow.pidIndex >= 0 && flow.pidIndex < TENrOfPIDs && TEPID[flow.pidIndex]->enabled == 0) return;
  // Download here means leaving the local memory or bypassing it with non-housekeeping data. The
  // kind decides, as the average's sign may already have been flipped.
  const bool download = flow.kind == TE_FLOW_VIA_LOCAL || (flow.kind == TE_FLOW_DIRECT &&
                                                           experiment->description->localMemory > 0.0 &&
                                                           flow.housekeeping == 0);
  double* value = experiment->resources.value;
  // Averages of PID-routed flows, and of rates bound for a sum or definition, are not added here;
  // their peak and low still are.
  if (destination.flowMap && !pidRouted) value[download ? TE_RES_AVG_DOWNLOAD : TE_RES_AVG_UPLOAD] += rates.average;
  if (rates.peak > 0.0) value[TE_RES_PEAK_UPLOAD] += rates.peak;
  // Subtracting stores the download peak as a positive amount: a peak of -300 raises the total by
  // 300.
  if (rates.peak < 0.0) value[TE_RES_PEAK_DOWNLOAD] -= rates.peak;
  if (rates.low > 0.0) value[TE_RES_LOW_UPLOAD] += rates.low;
  if (rates.low < 0.0) value[TE_RES_LOW_DOWNLOAD] -= rates.low;
}

}  // namespace

// A non-numeric parameter is reported under the caller's code and yields -1.0, which a caller
// can't tell from a real value of -1.
double TEStateParamNumber(int index, int badTypeCode) {
  const DRParamValue_t& value = TEStateParam[index]->value;
  if (TEIsNumericValue(value.valueType)) return TEValueNumber(value);
  TEReportInternalError(badTypeCode);
  return -1.0;
}

double TEDataRateFactor(const TEExperiment_t* experiment) {
  const DRExperiment_t* description = experiment->description;
  // A state parameter, when one is assigned, replaces the fixed factor and is read anew at each
  // call, so a changed value takes effect at the next call.
  if (description->dataRateFactorSpare != TE_NONE) return TEStateParam[description->dataRateFactorSpare]->value.realValue;
  return description->dataRateFactor;
}

double TEPowerFactor(const TEExperiment_t* experiment) {
  const DRExperiment_t* description = experiment->description;
  if (description->powerFactorSpare != TE_NONE) return TEStateParam[description->powerFactorSpare]->value.realValue;
  return description->powerFactor;
}

void TEApplyConfiguredRates(TEFlowOverride_t* overrides, int upload, int download, const YRKBool_t configured[3],
                            const TETrackedValue_t rates[3]) {
  for (int kind = 0; kind < 3; ++kind) {
    if (configured[kind] == 0 || rates[kind].present == 0) continue;
    // Kinds 0 and 1 share the upload slot, so when both apply, kind 1 overwrites kind 0. Kind 2
    // goes to download. Slots without a rate keep what they held.
    TEOverrideEntry_t& entry = overrides->entry[kind == 2 ? download : upload];
    entry.set = 1;
    entry.value = rates[kind].value;
  }
}

void TEApplyRunTimeRate(TEFlowOverride_t* overrides, const TEFlowOverride_t& configured, double rate) {
  // The sign picks the slot and the magnitude is stored: -500 sets the download slot to 500. A
  // zero rate also sets the upload slot, with value 0.
  const int slot = rate < 0.0 ? TE_OVERRIDE_DOWNLOAD : TE_OVERRIDE_UPLOAD;
  // A configured rate has priority over the run-time one in the same slot.
  if (configured.entry[slot].set != 0) return;
  overrides->entry[slot].set = 1;
  overrides->entry[slot].value = std::fabs(rate);
}

void TEComputeFlowValue(TEExperiment_t* experiment, TEFlowValue_t* value, YRKBool_t nominalOnly,
                        TEModellingValues_t* values, const TEFlowOverride_t* overrides,
                        const TEFlowOverride_t* localOverrides) {
  const DRFlowValue_t* item = value->definition;
  Rates rates{0.0, 0.0, 0.0};
  if (item->isRate != 0) {
    rates.average = item->rate[0];
    rates.peak = nominalOnly != 0 ? item->rate[0] : item->rate[1];
    rates.low = nominalOnly != 0 ? item->rate[0] : item->rate[2];
  }
  if (value->stateParamIndex != TE_NONE) {
    // The parameter replaces the item's average only: a value of 100 with factor 0.5 and data rate
    // factor 1.2 gives 60. Peak and low follow it just for nominalOnly.
    rates.average = TEStateParamNumber(value->stateParamIndex, 2111) * value->factor * TEDataRateFactor(experiment);
    if (nominalOnly != 0) rates.peak = rates.low = rates.average;
  }
  // When local overrides are given, the general ones act through their experiment slots only, and
  // the other slots are taken from the local set.
  if (overrides != nullptr && value->target.inherited != 0)
    applyOverrides(*overrides, localOverrides == nullptr, nominalOnly != 0, rates);
  if (localOverrides != nullptr && value->target.toOwnerDefault != 0)
    applyOverrides(*localOverrides, true, nominalOnly != 0, rates);
  // An all-zero item returns before the recovery report, so an open episode stays open over such
  // steps.
  if (rates.average == 0.0 && rates.peak == 0.0 && rates.low == 0.0) return;
  // Tested after the overrides, so a negative rate that an override has cut to zero raises no
  // report.
  if ((negativeOrNaN(rates.average) || negativeOrNaN(rates.peak) || negativeOrNaN(rates.low)) &&
      !mayLeaveLocalMemory(experiment, value->target)) {
    reportInvalid(experiment, value, "FLOW_NEGATIVE", "Negative data rate in flow ");
    return;
  }
  Destination destination;
  if (!chooseDestination(experiment, value, rates.average, destination)) return;
  if (value->reported != 0) {
    reportItem(experiment, value, "FLOW_INVALID", "Invalid data rate in flow ", 1, 1);
    value->reported = 0;
  }
  addToTotals(experiment, destination, rates);
  // Peak and low are already counted; leaving here avoids creating a flow map for a zero average.
  if (rates.average == 0.0) return;
  if (destination.toModellingSum) {
    values->dataRate += rates.average;
  } else if (destination.definition >= 0) {
    values->flowRates[destination.definition] += rates.average;
    if (destination.second) values->secondFlowRates[destination.definition] += rates.average;
  } else if (TEFlowMap_t* map = TEGetOrCreateFlowMap(experiment, &destination.flow, nullptr)) {
    // Items with an equal target share one map, so their rates add up within it.
    map->rate += rates.average;
    map->modelledRate += rates.average;
    map->savedRate = map->modelledRate;
  }
}

void TEReportFlowValueTrace(const TEExperiment_t* experiment, const TEFlowValue_t* value) {
  // Indexed by traceKind, so the order of the texts must match the kind tests below.
  static const char* const kTexts[] = {"In mode %s nominal value",
                                       "In mode %s equivalent value",
                                       "In mode %s override value",
                                       "In module %s MS %s value",
                                       "In module %s override value",
                                       "In action %s increase value",
                                       "In action %s increase override value",
                                       "In action %s volume value",
                                       "In action %s volume override value",
                                       "In experiment default upload value",
                                       "In experiment default download value",
                                       "In module %s default upload value",
                                       "In module %s default download value",
                                       "In action %s default upload value",
                                       "In action %s default download value"};
  const auto name = [](const char* label) { return label != nullptr ? label : ""; };
  const int kind = value->traceKind;
  const char* first = "";
  const char* second = "";
  if (kind == 0 || kind == 1 || kind == 2) first = name(value->modeName);
  if (kind == 3 || kind == 4 || kind == 11 || kind == 12) first = name(value->moduleName);
  if (kind == 3) second = name(value->stateName);
  if ((kind >= 5 && kind <= 8) || kind == 13 || kind == 14) first = name(value->actionName);
  char text[TE_CONFLICT_TEXT_SIZE] = "";
  // Surplus arguments are ignored by snprintf, so one call serves texts with two, one or no names.
  // An unknown kind leaves the text empty but is still reported.
  if (kind >= 0 && kind <= 14) std::snprintf(text, sizeof text, kTexts[kind], first, second);
  TEReportConflict(experiment->label, "VALUE_TRACE", text, "DATA_FLOW", 1, 0);
}

TEFlowMap_t* TEGetOrCreateFlowMap(TEExperiment_t* experiment, const TEFlowData_t* target,
                                  TEDataFlowDef_t* definition) {
  for (int m = 0; m < experiment->nrOfFlowMaps; ++m) {
    TEFlowMap_t* map = experiment->flowMaps[m];
    // Target and definition must both match, so a map made for a definition is never shared with a
    // booking that passes null.
    if (map->definition == definition && TECompareFlowData(&map->target, target) == 1) return map;
  }
  // Appending may move the pointer array, so it must be reached through the experiment again
  // afterwards. The result is null when no record could be added.
  TEFlowMap_t* map = TE_APPEND_NEW(experiment->flowMaps, experiment->nrOfFlowMaps);
  if (map == nullptr) return nullptr;
  map->target = *target;
  map->definition = definition;
  return map;
}
