#include <cstdio>
#include <string>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceComputation.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceValues.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// The totals of an experiment: for its power, its data rate, each data-flow
// definition and each PID, the value of the first present source in the
// owner's priority order, checked for sign and mapping, scaled, booked in the
// experiment's resources and flow maps, and checked against the owner's limit
// source. A negative or unmapped value and a limit excursion each give one
// start conflict and one end conflict, however many steps they last.

namespace {

// The four sources of a selection, in the order of their codes.
struct Sources {
  const TETrackedValue_t* value[TE_NR_OF_SOURCES_IN_ORDER];
};

struct Selected {
  bool present;
  double value;
};

Selected selectSource(TESelection_t& selection, const int order[TE_NR_OF_SOURCES_IN_ORDER], const Sources& sources) {
  selection.selected = TE_SOURCE_NONE;
  for (int i = 0; i < TE_NR_OF_SOURCES_IN_ORDER; ++i) {
    const int code = order[i];
    if (code < TE_SOURCE_ENVELOPE || code > TE_SOURCE_MODELLING) break;
    if (sources.value[code]->present != 0) {
      selection.selected = code;
      return {true, sources.value[code]->value};
    }
  }
  return {false, 0.0};
}

// How one selection owner names its validity conflicts: "<kind>_NEGATIVE",
// "<kind>_UNMAPPED" and "<kind>_INVALID", with texts that end in `suffix`
// (" in default flow", " in flow NAME", " in PID N" or nothing).
struct Owner {
  const char* kind;
  const char* negativeText;  // followed by the value
  const char* invalidText;
  std::string suffix;
  bool targetUnmapped;         // a non-zero value has nowhere to go
  bool modellingMayBeUnmapped;  // unmapped modelled rates are reported by their flow values
};

std::string conflictType(const Owner& owner, const char* what) { return std::string(owner.kind) + what; }

// Selects the owner's value and checks it: a negative or unmapped value is
// reported once, counts as absent, and the first valid or absent value after
// it closes the episode. The owner's tracked total takes the result.
Selected selectValid(const TEExperiment_t* experiment, TESelection_t& selection,
                     const int order[TE_NR_OF_SOURCES_IN_ORDER], const Sources& sources, const Owner& owner) {
  Selected value = selectSource(selection, order, sources);
  std::string type;
  char text[TE_CONFLICT_TEXT_SIZE] = "";
  if (value.present && value.value < 0.0) {
    type = conflictType(owner, "_NEGATIVE");
    std::snprintf(text, sizeof text, "%s %g%s", owner.negativeText, value.value, owner.suffix.c_str());
  } else if (value.present && value.value != 0.0 && owner.targetUnmapped &&
             !(owner.modellingMayBeUnmapped && selection.selected == TE_SOURCE_MODELLING)) {
    type = conflictType(owner, "_UNMAPPED");
    std::snprintf(text, sizeof text, "Unmapped data rate%s", owner.suffix.c_str());
  }
  if (!type.empty()) {
    if (selection.reportedInvalid == 0) {
      TEReportConflict(experiment->label, type.c_str(), text, "DATA_FLOW", 3, 0);
      TEReportConflictFormat(experiment->label, "RESOURCE_VALUE", "DATA_FLOW", 1, 0, "Using %s resource value",
                             TE_SOURCE_TEXT[selection.selected]);
      selection.reportedInvalid = 1;
    }
    value = {false, 0.0};
  } else if (selection.reportedInvalid != 0) {
    std::snprintf(text, sizeof text, "%s%s", owner.invalidText, owner.suffix.c_str());
    TEReportConflict(experiment->label, conflictType(owner, "_INVALID").c_str(), text, "DATA_FLOW", 1, 1);
    selection.reportedInvalid = 0;
  }
  TEUpdateTrackedValue(&selection.total, value.present ? 1 : 0, value.value);
  return value;
}

struct Limit {
  const char* type;
  char text[TE_CONFLICT_TEXT_SIZE];
  const char* group;
  const char* unit;
  bool power;  // power: 0.005 W above; rates: 1.000005 times and 0.5 above
};

void checkLimit(const TEExperiment_t* experiment, TESelection_t& selection, Selected value, int limitSource,
                const Sources& sources, const Limit& limit, double time) {
  const bool limited = limitSource >= TE_SOURCE_ENVELOPE && limitSource <= TE_SOURCE_MODELLING &&
                       sources.value[limitSource]->present != 0;
  const double bound = limited ? sources.value[limitSource]->value : 0.0;
  const double t = value.value;
  const bool over = value.present && limited &&
                    (limit.power ? t > bound + 0.005 : t > 1.000005 * bound && t > bound + 0.5);
  if (over) {
    if (selection.overLimit == 0) {
      TEReportConflict(experiment->label, limit.type, limit.text, limit.group, 3, 0);
      TEReportConflictFormat(experiment->label, "LIMIT_VALUE", limit.group, 1, 0, "Limit (%s) value %g [%s]",
                             TE_SOURCE_TEXT[limitSource], bound, limit.unit);
      selection.maximumTime = time;
      selection.maximum = t;
      selection.overLimit = 1;
      TEMarkProfileConflict();
    } else if (t > selection.maximum) {
      selection.maximumTime = time;
      selection.maximum = t;
    }
  } else if (selection.overLimit != 0) {
    TEReportConflict(experiment->label, limit.type, limit.text, limit.group, 1, 1);
    TEReportConflictFormat(experiment->label, "MAXIMUM_VALUE", limit.group, 1, 1, "Maximum (%s) value %g [%s]",
                           TE_SOURCE_TEXT[selection.selected], selection.maximum, limit.unit);
    selection.overLimit = 0;
  }
}

bool hasLocalMemory(const TEExperiment_t* experiment) { return experiment->description->localMemory > 0.0; }

// The download member takes rates that leave through the local memory.
int rateMember(bool download) { return download ? TE_RES_AVG_DOWNLOAD : TE_RES_AVG_UPLOAD; }

void addToMap(TEExperiment_t* experiment, const TEFlowData_t& target, TEDataFlowDef_t* definition, double rate) {
  if (TEFlowMap_t* map = TEGetOrCreateFlowMap(experiment, &target, definition)) map->rate += rate;
}

// One part of a definition's rate, to one of its two targets.
void bookDefinitionPart(TEExperiment_t* experiment, TEDataFlowDef_t* definition, const TEFlowData_t& target,
                        double rate, bool kindTest) {
  if (target.pidNumber < 0) {
    double* value = experiment->resources.value;
    if (target.housekeeping == 0) {
      const bool viaLocal = !kindTest || target.kind == TE_FLOW_VIA_LOCAL || target.kind == TE_FLOW_DIRECT;
      value[rateMember(hasLocalMemory(experiment) && viaLocal)] += rate;
    } else if (experiment->defaultToHousekeeping != 0) {
      value[TE_RES_AVG_UPLOAD] += rate;
    }
  }
  addToMap(experiment, target, definition, rate);
}

const char* sourceText(int source) { return TE_SOURCE_TEXT[source < 0 || source > 5 ? TE_SOURCE_NONE : source]; }

void computePower(TEExperiment_t* experiment, double time) {
  TESelection_t& selection = experiment->work.power;
  const Sources sources{{&experiment->work.envelopePower, &selection.baseline, &experiment->powerProfile.tracked,
                         &experiment->work.modellingPower}};
  const Owner owner{"DEF_PW", "Negative power value", "Invalid power value", "", false, false};
  Selected value = selectValid(experiment, selection, experiment->processingOrder[0], sources, owner);
  if (value.present && value.value != 0.0) {
    value.value *= TEPowerFactor(experiment);
    experiment->resources.value[TE_RES_AVG_POWER] += value.value;
  }
  const int limitSource = experiment->processingSource[0];
  Limit limit{"POWER_LIMIT", "", "POWER", "Watts", true};
  std::snprintf(limit.text, sizeof limit.text, "Power %s exceeds %s", TE_SOURCE_TEXT[selection.selected],
                sourceText(limitSource));
  checkLimit(experiment, selection, value, limitSource, sources, limit, time);
}

void computeDataRate(TEExperiment_t* experiment, double time) {
  TESelection_t& selection = experiment->work.dataRate;
  const Sources sources{{&experiment->work.envelopeDataRate, &selection.baseline, &experiment->dataRateProfile.tracked,
                         &experiment->work.modellingDataRate}};
  const Owner owner{"DEF_DR", "Negative data rate", "Invalid data rate", " in default flow",
                    experiment->nominalFlowData.kind == TE_FLOW_UNMAPPED, false};
  Selected value = selectValid(experiment, selection, experiment->processingOrder[1], sources, owner);
  if (value.present && value.value != 0.0) {
    value.value *= TEDataRateFactor(experiment);
    const bool download = hasLocalMemory(experiment) && experiment->defaultToHousekeeping == 0;
    const int d = experiment->nominalFlowDefIndex;
    if (d < 0 || d >= experiment->nrOfDataFlowDefs) {
      addToMap(experiment, experiment->nominalFlowData, nullptr, value.value);
      if (experiment->nominalFlowData.pidNumber < 0) experiment->resources.value[rateMember(download)] += value.value;
    } else {
      TEDataFlowDef_t* definition = experiment->dataFlowDefs[d];
      definition->modelling.value = (definition->modelling.present != 0 ? definition->modelling.value : 0.0) +
                                    value.value;
      definition->modelling.present = 1;
      definition->modelling.changed = 1;
      // The definition's total, which now holds this rate, is booked in the
      // experiment's rates with the definitions below: booking it here too
      // would count the default flow twice.
    }
  }
  const int limitSource = experiment->processingSource[1];
  Limit limit{"DATA_RATE_LIMIT", "", "DATA_FLOW", "bits/sec", false};
  std::snprintf(limit.text, sizeof limit.text, "Data rate %s exceeds %s", TE_SOURCE_TEXT[selection.selected],
                sourceText(limitSource));
  checkLimit(experiment, selection, value, limitSource, sources, limit, time);
}

void computeDefinition(TEExperiment_t* experiment, TEDataFlowDef_t* definition, double time) {
  TESelection_t& selection = definition->selection;
  const char* name = definition->description->label;
  const Sources sources{{&definition->envelopeDataRate, &selection.baseline, &definition->dataRateProfile.tracked,
                         &definition->modelling}};
  const Owner owner{"FLOW_DR", "Negative data rate", "Invalid data rate", std::string(" in flow ") + name,
                    definition->target.kind == TE_FLOW_UNMAPPED, false};
  Selected value = selectValid(experiment, selection, definition->processingOrder, sources, owner);
  definition->secondUsed =
      selection.selected == TE_SOURCE_MODELLING && definition->secondModelling.present != 0 ? 1 : 0;
  if (value.present && value.value != 0.0) {
    const double factor = TEDataRateFactor(experiment);
    value.value *= factor;
    const double second = definition->secondUsed != 0 ? definition->secondModelling.value * factor : 0.0;
    const double first = value.value - second;
    if (first > 0.0 || (first != 0.0 && definition->secondUsed == 0))
      bookDefinitionPart(experiment, definition, definition->target, first, true);
    if (second != 0.0) bookDefinitionPart(experiment, definition, definition->localTarget, second, false);
  }
  const int limitSource = definition->source;
  Limit limit{"FLOW_DR_LIMIT", "", "DATA_FLOW", "bits/sec", false};
  std::snprintf(limit.text, sizeof limit.text, "Flow %s data rate %s exceeds %s", name,
                TE_SOURCE_TEXT[selection.selected], sourceText(limitSource));
  checkLimit(experiment, selection, value, limitSource, sources, limit, time);
}

void restoreResources(TEExperiment_t* experiment, const TEResources_t& snapshot) {
  for (int member = 0; member < TE_NR_OF_RESOURCE_VALUES; ++member)
    if (member != TE_RES_MEMORY && member != TE_RES_ACCUMULATED)
      experiment->resources.value[member] = snapshot.value[member];
}

}  // namespace

void TEComputeExpTotals(TEExperiment_t* experiment, YRKBool_t restore) {
  if (restore != 0) {
    restoreResources(experiment, experiment->work.modellingSnapshot);
    TERestoreFlowMap(experiment);
    // The default flow's rate is added to its definition's modelling value
    // below; start again from what the modelling left.
    for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d)
      experiment->dataFlowDefs[d]->modelling = experiment->dataFlowDefs[d]->modellingSaved;
  } else {
    for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d)
      experiment->dataFlowDefs[d]->modellingSaved = experiment->dataFlowDefs[d]->modelling;
  }
  const double time = TEProfileTime();
  computePower(experiment, time);
  computeDataRate(experiment, time);
  for (int d = 0; d < experiment->nrOfDataFlowDefs; ++d) computeDefinition(experiment, experiment->dataFlowDefs[d], time);
  experiment->work.totalsSnapshot = experiment->resources;
  experiment->changes.pidTotalsChanged = 1;
}

void TEComputePIDTotals(int index, YRKBool_t restore) {
  TEExperiment_t* experiment = TEExperiment[index];
  // The flow maps still hold what the totals booked; restoring them to their
  // modelled rates would drop the definitions' and the default flow's maps.
  if (restore != 0) restoreResources(experiment, experiment->work.totalsSnapshot);
  // The modelled rate of each PID: the flow maps routed through it.
  if (TENrOfPIDs <= 0) return;
  double* sums = static_cast<double*>(TE_ALLOCATE(sizeof(double) * static_cast<size_t>(TENrOfPIDs)));
  YRKBool_t* marked = static_cast<YRKBool_t*>(TE_ALLOCATE(sizeof(YRKBool_t) * static_cast<size_t>(TENrOfPIDs)));
  if (sums == nullptr || marked == nullptr) {
    TEFreeMemory(sums);
    TEFreeMemory(marked);
    return;
  }
  for (int p = 0; p < TENrOfPIDs; ++p) {
    sums[p] = 0.0;
    marked[p] = 0;
  }
  for (int m = 0; m < experiment->nrOfFlowMaps; ++m) {
    const TEFlowMap_t* map = experiment->flowMaps[m];
    const int p = map->target.pidIndex;
    if (map->target.pidNumber < 0 || p < 0 || p >= TENrOfPIDs) continue;
    sums[p] += map->rate;
    marked[p] = 1;
  }
  const double time = TEProfileTime();
  const double factor = TEDataRateFactor(experiment);
  for (int p = 0; p < TENrOfPIDs; ++p) {
    TEPID_t* pid = TEPID[p];
    if (pid->experiment != index) continue;
    TESelection_t& selection = pid->selection;
    TEUpdateTrackedValue(&pid->modelling, marked[p], sums[p]);
    const Sources sources{{&pid->envelope, &selection.baseline, &pid->dataRateProfile.tracked, &pid->modelling}};
    const Owner owner{"PID_DR", "Negative data rate", "Invalid data rate", " in PID " + std::to_string(pid->pid),
                      pid->flowData.kind == TE_FLOW_UNMAPPED, true};
    Selected value = selectValid(experiment, selection, pid->processingOrder, sources, owner);
    if (value.present && value.value != 0.0) {
      value.value *= factor;
      if (pid->enabled == 1)
        experiment->resources.value[rateMember(hasLocalMemory(experiment) && pid->flowData.housekeeping == 0)] +=
            value.value;
    }
    Limit limit{"PID_DR_LIMIT", "", "DATA_FLOW", "bits/sec", false};
    std::snprintf(limit.text, sizeof limit.text, "PID %d data rate %s exceeds %s", pid->pid,
                  TE_SOURCE_TEXT[selection.selected], sourceText(pid->source));
    checkLimit(experiment, selection, value, pid->source, sources, limit, time);
  }
  TEFreeMemory(sums);
  TEFreeMemory(marked);
}
