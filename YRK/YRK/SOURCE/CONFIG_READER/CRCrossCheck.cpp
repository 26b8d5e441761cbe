// Checks the configuration against the experiment descriptions and the event
// definitions once both are read, and links what refers to them.
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRDescriptionLookups.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CREventLookups.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRList.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"

namespace {

// While a setting given once is checked, its Errors name its keyword's line.
YRKFindingPlace settingPlace(int keyword) {
  return YRKFindingPlace(&CRErrorBuffer, "keyword", CRDataKeyword[keyword].keyword, CRKeywordPosition(keyword));
}

// The event handler's state items, held as handles (CREventLookups.h).
typedef struct EHStateItem_s StateItem;

// State items of each derived event, its left and its right event, during the checks.
std::vector<const StateItem*> derivedItem, leftItem, rightItem;
// Derived events from which no cycle can be reached. Without this memory the
// search would walk every path of a shared chain again, which grows
// exponentially with the number of derived events.
std::vector<char> noCycleFrom;

const char* resourceName(int name) { return CRGetEnumerationLabel(CR_ENUM_RESOURCE_NAME, name); }

StateItem* stateOf(const char* label, int* state) {
  int code = 0;
  StateItem* item = CREventStateItem(label, &code);
  if (state != nullptr) *state = code;
  return item;
}

bool isKind(const StateItem* item, YRKEventKind_t kind) { return CREventStateFactsOf(item).kind == kind; }

bool isMultiEvent(const StateItem* item) { return CREventStateFactsOf(item).isMultiEvent != 0; }

// Removes the experiment-level resources and output formats of experiments that do not take part.
void removeExcluded() {
  int kept = 0;
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    if (resource->level != CR_RES_LEVEL_GLOBAL && !CRCheckIfIncluded(resource->experiment)) {
      CRFreeResource(resource);
    } else {
      CRResource[kept++] = resource;
    }
  }
  CRNrOfResources = kept;
  if (kept == 0) {
    CRFreeMemory(CRResource);
    CRResource = nullptr;
  }
  kept = 0;
  for (int i = 0; i < CRNrOfOutputFormats; ++i) {
    CROutputFormat_t* format = CROutputFormat[i];
    if (format->level == CR_LEVEL_EXPERIMENT && !CRCheckIfIncluded(format->experiment)) {
      CRFreeMemory(format);
    } else {
      CROutputFormat[kept++] = format;
    }
  }
  CRNrOfOutputFormats = kept;
  if (kept == 0) {
    CRFreeMemory(CROutputFormat);
    CROutputFormat = nullptr;
  }
}

const void* resourceOwner(const CRResource_t* resource) {
  const char* name = resourceName(resource->name);
  if (CRDescribedExperiment(resource->experiment) == nullptr) {
    CR_ERROR_NO_TRACE("Invalid experiment item %s for resource %s", resource->experiment, name);
    return nullptr;
  }
  const void* owner = CRDescribedExperiment(resource->experiment);
  switch (resource->level) {
    case CR_RES_LEVEL_MODE:
      owner = CRDescribedMode(resource->experiment, resource->label2);
      if (owner == nullptr) CR_ERROR_NO_TRACE("Invalid mode item %s for resource %s", resource->label2, name);
      break;
    case CR_RES_LEVEL_MS:
      if (CRDescribedModule(resource->experiment, resource->label2) == nullptr) {
        CR_ERROR_NO_TRACE("Invalid module item %s for resource %s", resource->label2, name);
        return nullptr;
      }
      owner = CRDescribedModuleState(resource->experiment, resource->label2, resource->label3);
      if (owner == nullptr) CR_ERROR_NO_TRACE("Invalid MS item %s for resource %s", resource->label3, name);
      break;
    case CR_RES_LEVEL_ACTION:
      owner = CRDescribedAction(resource->experiment, resource->label2);
      if (owner == nullptr) CR_ERROR_NO_TRACE("Invalid action item %s for resource %s", resource->label2, name);
      break;
    default:
      break;
  }
  return owner;
}

void checkResourceExperiment(const CRResource_t* resource) {
  const DRExperiment_s* experiment = CRDescribedExperiment(resource->experiment);
  const CRExperimentFlow_t flow = CRDescribedExperimentFlow(experiment);
  if (resource->name == CR_RES_DOWNLINK_RATE && flow != CR_FLOW_DOWNLINK)
    CR_ERROR_NO_TRACE("Item %s is not a valid downlink experiment", resource->experiment);
  if (resource->name == CR_RES_ACQUISITION_RATE || resource->name == CR_RES_SSMM_DUMP_RATE) {
    if (flow != CR_FLOW_SCIENCE) {
      CR_ERROR_NO_TRACE("Item %s is not a valid science experiment", resource->experiment);
    } else if (resource->name == CR_RES_SSMM_DUMP_RATE && CRDescribedLocalMemory(experiment) == 0.0) {
      CR_ERROR_NO_TRACE("Item %s has no local memory for SSMM dump", resource->experiment);
    }
  }
}

void checkDescriptions() {
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    if (resource->level == CR_RES_LEVEL_GLOBAL) continue;
    const YRKFindingPlace place(&CRErrorBuffer, "resource", resourceName(resource->name), resource->position);
    resource->owner = resourceOwner(resource);
    if (resource->owner != nullptr) checkResourceExperiment(resource);
  }
  for (int i = 0; i < CRNrOfOutputFormats; ++i) {
    const CROutputFormat_t* format = CROutputFormat[i];
    const YRKFindingPlace place(&CRErrorBuffer, "output format",
                                CRGetEnumerationLabel(CR_ENUM_OUTPUT_TYPE, static_cast<int>(format->type)),
                                format->position);
    const bool unknownExperiment =
        format->level == CR_LEVEL_EXPERIMENT && CRDescribedExperiment(format->experiment) == nullptr;
    const bool unknownBus = format->level == CR_LEVEL_BUS && CRDescribedDataBus(format->bus) == nullptr;
    if (unknownExperiment) CR_ERROR_NO_TRACE("Invalid experiment %s for output format", format->experiment);
    if (unknownBus) CR_ERROR_NO_TRACE("Invalid data bus %s for output format", format->bus);
    if (unknownExperiment || unknownBus)
      CR_NOTE("For output format with value type %s",
              CRGetEnumerationLabel(CR_ENUM_OUTPUT_TYPE, static_cast<int>(format->type)));
  }
  const YRKFindingPlace doNotExpand = settingPlace(CR_KW_DO_NOT_EXPAND_EXPS);
  for (int i = 0; i < CRNrOfDoNotExpandExps; ++i) {
    const char* label = CRDoNotExpandExpList[i];
    if (CRDescribedExperiment(label) == nullptr && CRCheckIfIncluded(label))
      CR_ERROR_NO_TRACE("Invalid do not expand experiment %s", label);
  }
  for (int i = 0; i < CRNrOfResourcesReportDef; ++i) {
    CRResourceReportDef_t* definition = CRResourceReportList[i];
    const YRKFindingPlace place(&CRErrorBuffer, "resource report", definition->columnName, definition->position);
    CRFreeReportExperiments(definition);
    if (definition->nrOfExperiments == 0) continue;
    definition->experiment = static_cast<DRExperiment_s**>(
        CR_ALLOCATE(sizeof(DRExperiment_s*) * static_cast<size_t>(definition->nrOfExperiments)));
    if (definition->experiment == nullptr) return;
    for (int k = 0; k < definition->nrOfExperiments; ++k) {
      definition->experiment[k] = CRDescribedExperiment(definition->experimentLabel[k]);
      if (definition->experiment[k] == nullptr)
        CR_ERROR_NO_TRACE("Invalid experiment item %s for resource report %s", definition->experimentLabel[k],
                          definition->columnName);
    }
  }
}

void checkResourceEvents() {
  for (int i = 0; i < CRNrOfResources; ++i) {
    CRResource_t* resource = CRResource[i];
    const char* name = resourceName(resource->name);
    const YRKFindingPlace place(&CRErrorBuffer, "resource", name, resource->position);
    for (int k = 0; k < resource->nrOfEntries; ++k) {
      CRResourceEntry_t* entry = resource->entry[k];
      if (entry->kind != CR_ENTRY_EVENT) continue;
      int state = 0;
      StateItem* item = stateOf(entry->eventState, &state);
      if (item == nullptr) {
        CR_ERROR_NO_TRACE("Invalid event %s defined for resource %s", entry->eventState, name);
      } else if (isMultiEvent(item)) {
        CR_ERROR_NO_TRACE("Multi-event %s not allowed for resource %s", entry->eventState, name);
      } else {
        entry->eventStateItem = item;
        entry->stateCode = state;
      }
    }
    if (resource->eventPropertyDefined == 0) continue;
    int state = 0;
    const StateItem* item = stateOf(resource->eventLabel, &state);
    if (item == nullptr) {
      CR_ERROR_NO_TRACE("Invalid event %s defined for resource %s", resource->eventLabel, name);
      continue;
    }
    const CREventPropertyFacts_t property = CREventPropertyOf(item, resource->propertyLabel);
    const bool isDefault = CRIsDefaultEventProperty(resource->propertyLabel) != 0;
    // A property of the activation alone named by the inactive state (0), or
    // of the deactivation alone by the active state (1), is never there.
    if (property.defined == 0) {
      if (!isDefault)
        CR_ERROR_NO_TRACE("Invalid event property %s defined for resource %s", resource->propertyLabel, name);
    } else if ((property.carriedOn == CR_CARRIED_ON_ACTIVATION && state == 0) ||
               (property.carriedOn == CR_CARRIED_ON_DEACTIVATION && state == 1)) {
      CR_ERROR_NO_TRACE("Invalid event state for event property %s, defined for resource %s", resource->propertyLabel,
                        name);
    } else if (property.isLabel != 0) {
      CR_ERROR_NO_TRACE("Invalid event property type LABEL for property %s, defined for resource %s",
                        resource->propertyLabel, name);
    }
  }
}

// The restriction a plain event state breaks, as the note that names it ("" when none).
std::string restrictionNote(const StateItem* item, const char* what) {
  const std::string subject = what;
  const CREventStateFacts_t facts = CREventStateFactsOf(item);
  if (facts.isMultiEvent != 0) return subject + " may not be a multi-event";
  if (facts.hasSubEvents != 0) return subject + " may not have sub-events";
  if (facts.kind == YRK_EVENT_YRK) return subject + " may not be of type YRK";
  return "";
}

bool checkRelatedDefinition(const char* label, bool base) {
  const CREventDefinitionFacts_t definition = CREventDefinitionOf(label);
  const char* problem = nullptr;
  if (definition.kind == YRK_EVENT_NONE) {
    problem = base ? "Invalid base event %s" : "Invalid contained event %s";
  } else if (definition.kind == YRK_EVENT_YRK) {
    problem = base ? "Base event %s may not be an YRK event" : "Contained event %s may not be an YRK event";
  } else if (definition.isMomentary != 0) {
    problem = base ? "Base event %s may not be MOMENTARY" : "Contained event %s may not be MOMENTARY";
  } else if (definition.hasSubEvents != 0) {
    problem = base ? "Base event %s may not have sub-events" : "Contained event %s may not have sub-events";
  }
  if (problem == nullptr) return true;
  CR_ERROR_NO_TRACE(problem, label);
  CR_NOTE("For related events definition");
  return false;
}

void checkRelatedEvents() {
  for (int i = 0; i < CRNrOfRelatedEvents; ++i) {
    const CRLabelList_t* record = CRRelatedEvent[i];
    if (!checkRelatedDefinition(record->label, true)) continue;
    for (int k = 0; k < record->nrOfLabels; ++k) checkRelatedDefinition(record->labels[k], false);
  }
}

void checkPointingEvent() {
  if (CRPointingEventDefined == 0) return;
  const YRKFindingPlace place = settingPlace(CR_KW_POINTING_EVENT);
  const StateItem* item = nullptr;
  if (CRNrOfEventStateItems(CRPointingEventLabel, &item) != 1) {
    CR_ERROR_NO_TRACE("Invalid pointing event %s", CRPointingEventLabel);
  } else if (isMultiEvent(item)) {
    CR_ERROR_NO_TRACE("Pointing event %s may not be a multi-event", CRPointingEventLabel);
  }
}

void checkResolveToEvent() {
  if (CRResolveToEventDefined == 0) return;
  const YRKFindingPlace place = settingPlace(CR_KW_RESOLVE_TO_EVENT);
  const StateItem* item = stateOf(CRResolveToEventLabel, nullptr);
  if (item == nullptr) {
    const CREventDefinitionFacts_t definition = CREventDefinitionOf(CRResolveToEventLabel);
    if (definition.kind != YRK_EVENT_NONE)
      item = stateOf(definition.inactiveStateLabel[0] != '\0' ? definition.inactiveStateLabel
                                                               : definition.activeStateLabel,
                     nullptr);
  }
  if (item == nullptr) return CR_ERROR_NO_TRACE("Invalid resolve to event state %s", CRResolveToEventLabel);
  if (isKind(item, YRK_EVENT_YRK))
    CR_ERROR_NO_TRACE("Resolve to event %s may not be an YRK event", CRResolveToEventLabel);
  if (isKind(item, YRK_EVENT_PTB))
    CR_ERROR_NO_TRACE("Resolve to event %s may not be a PTB event", CRResolveToEventLabel);
}

// Checks the left or right event of a derived event; null when it fails.
const StateItem* checkOperand(const CRDerivedEvent_t* event, const StateItem* derived, bool left) {
  const char* label = left ? event->leftEvent : event->rightEvent;
  const char* side = left ? "Left" : "Right";
  const StateItem* item = stateOf(label, nullptr);
  if (item == nullptr) {
    CR_ERROR_NO_TRACE(left ? "Invalid left event %s in derived event %s" : "Invalid right event %s in derived event %s",
                      label, event->derivedEvent);
    return nullptr;
  }
  if (isKind(item, YRK_EVENT_YRK)) {
    CR_ERROR_NO_TRACE("%s event %s may not be an YRK event", side, label);
    CR_NOTE("In derived event %s", event->derivedEvent);
    return nullptr;
  }
  if (item == derived) {
    CR_ERROR_NO_TRACE("%s event %s same as derived event", side, label);
    CR_NOTE("In derived event %s", event->derivedEvent);
    return nullptr;
  }
  const CREventStateFacts_t facts = CREventStateFactsOf(item);
  const CREventStateFacts_t derivedFacts = CREventStateFactsOf(derived);
  if (facts.isMultiEvent != 0 && derivedFacts.isMultiEvent == 0) {
    CR_ERROR_NO_TRACE("%s event %s may not be a multi-event", side, label);
    CR_NOTE("Derived event %s is not a multi-event", event->derivedEvent);
    return nullptr;
  }
  if (facts.isMultiEvent != 0 && derivedFacts.nrOfInstances > facts.nrOfInstances) {
    CR_ERROR_NO_TRACE(left ? "Invalid left event %s in derived event %s" : "Invalid right event %s in derived event %s",
                      label, event->derivedEvent);
    CR_NOTE("Multi-event has not enough instances");
    return nullptr;
  }
  return item;
}

bool checkDerivedEvent(const CRDerivedEvent_t* event, int index) {
  const YRKFindingPlace place(&CRErrorBuffer, "derived event", event->derivedEvent, event->position);
  const StateItem* derived = stateOf(event->derivedEvent, nullptr);
  if (derived == nullptr) return CR_ERROR_NO_TRACE("Invalid derived event %s", event->derivedEvent), false;
  if (!isKind(derived, YRK_EVENT_PTB))
    return CR_ERROR_NO_TRACE("Derived event %s not a PTB event", event->derivedEvent), false;
  const StateItem* left = checkOperand(event, derived, true);
  const StateItem* right = checkOperand(event, derived, false);
  if (left == nullptr || right == nullptr) return false;
  if (left == right) {
    CR_ERROR_NO_TRACE("Right event %s same as left event %s", event->rightEvent, event->leftEvent);
    CR_NOTE("In derived event %s", event->derivedEvent);
    return false;
  }
  if (event->idRangeGiven != 0) {
    const CREventStateFacts_t facts = CREventStateFactsOf(derived);
    if (facts.isMultiEvent == 0) {
      CR_ERROR_NO_TRACE("Invalid use of event ID range");
      CR_NOTE("Derived event %s is not a multi-event", event->derivedEvent);
      return false;
    }
    if (event->firstID > facts.nrOfInstances) {
      CR_ERROR_NO_TRACE("First event ID %d out of range", event->firstID);
      CR_NOTE("In derived event %s", event->derivedEvent);
      return false;
    }
    if (event->lastID > facts.nrOfInstances) {
      CR_ERROR_NO_TRACE("Last event ID %d out of range", event->lastID);
      CR_NOTE("In derived event %s", event->derivedEvent);
      return false;
    }
  }
  derivedItem[static_cast<size_t>(index)] = derived;
  leftItem[static_cast<size_t>(index)] = left;
  rightItem[static_cast<size_t>(index)] = right;
  return true;
}

void checkDerivedEvents() {
  const size_t count = static_cast<size_t>(CRNrOfDerivedEvents);
  derivedItem.assign(count, nullptr);
  leftItem.assign(count, nullptr);
  rightItem.assign(count, nullptr);
  noCycleFrom.assign(count, 0);
  for (int i = 0; i < CRNrOfDerivedEvents; ++i) checkDerivedEvent(CRDerivedEvent[i], i);
  for (int i = 0; i < CRNrOfDerivedEvents; ++i) {
    if (derivedItem[static_cast<size_t>(i)] != nullptr && CRCheckEventRecursion(i, 1)) {
      const YRKFindingPlace place(&CRErrorBuffer, "derived event", CRDerivedEvent[i]->derivedEvent,
                                  CRDerivedEvent[i]->position);
      CR_ERROR_NO_TRACE("Recursion found in derived event %s", CRDerivedEvent[i]->derivedEvent);
      break;
    }
  }
  derivedItem.clear();
  leftItem.clear();
  rightItem.clear();
  noCycleFrom.clear();
}

void checkOutputEvents() {
  const YRKFindingPlace place = settingPlace(CR_KW_OUTPUT_EVENTS);
  for (int i = 0; i < CRNrOfOutputEvents; ++i)
    if (CREventDefinitionOf(CROutputEvent[i]).kind == YRK_EVENT_NONE)
      CR_ERROR_NO_TRACE("Invalid output event %s", CROutputEvent[i]);
}

// A label that must name a plain state: not a multi-event, without sub-events, not YRK.
void checkPlainEvent(const char* label, const char* error, const char* what) {
  const StateItem* item = stateOf(label, nullptr);
  if (item == nullptr) return CR_ERROR_NO_TRACE(error, label);
  const std::string note = restrictionNote(item, what);
  if (note.empty()) return;
  CR_ERROR_NO_TRACE(error, label);
  CR_NOTE("%s", note.c_str());
}

void checkPTRResolve() {
  for (int i = 0; i < CRNrOfPTRResolves; ++i) {
    const CRPTRResolve_t* record = CRPTRResolve[i];
    const char* flag = CRGetEnumerationLabel(CR_ENUM_PTR_FLAG, record->flag);
    const YRKFindingPlace place(&CRErrorBuffer, "PTR resolve", flag, record->position);
    for (int side = 0; side < 2; ++side) {
      const char* label = side == 0 ? record->firstEvent : record->secondEvent;
      const StateItem* item = stateOf(label, nullptr);
      const char* error = side == 0 ? "Invalid first %s resolve event %s" : "Invalid second %s resolve event %s";
      const std::string note = item != nullptr ? restrictionNote(item, "Resolve event") : "";
      if (item != nullptr && note.empty()) continue;
      CR_ERROR_NO_TRACE(error, flag, label);
      if (!note.empty()) CR_NOTE("%s", note.c_str());
      break;
    }
  }
}

void checkPassEvents() {
  if (CRLatencyEoPEventDefined != 0) {
    const YRKFindingPlace place = settingPlace(CR_KW_LATENCY_EOP_EVENT);
    checkPlainEvent(CRLatencyEoPEventLabel, "Invalid latency EoP event %s", "Latency EoP event");
  }
  {
    // The pair's Errors name the line of the one given, or of the second one.
    const YRKFindingPlace start = settingPlace(CR_KW_SOP_EVENT);
    const YRKFindingPlace end = settingPlace(CR_KW_EOP_EVENT);
    if (CRPassSoPEventDefined != CRPassEoPEventDefined)
      CR_ERROR_NO_TRACE("Either Start Of Pass (SoP_event) or End of Pass (EoP_event) event missing");
    if (CRPassSoPEventDefined != 0 && CRPassEoPEventDefined != 0 &&
        YRKCompareLabels(CRPassSoPEventLabel, CRPassEoPEventLabel))
      CR_ERROR_NO_TRACE("Start Of Pass (SoP_event) and End of Pass (EoP_event) are the same event");
  }
  if (CRPassSoPEventDefined != 0) {
    const YRKFindingPlace place = settingPlace(CR_KW_SOP_EVENT);
    checkPlainEvent(CRPassSoPEventLabel, "Invalid Pass SoP event %s", "Pass SoP event");
  }
  if (CRPassEoPEventDefined != 0) {
    const YRKFindingPlace place = settingPlace(CR_KW_EOP_EVENT);
    checkPlainEvent(CRPassEoPEventLabel, "Invalid Pass EoP event %s", "Pass EoP event");
  }
}

void checkInertialiseEvents() {
  for (int i = 0; i < CRNrOfInertialiseEvents; ++i) {
    CRInertialiseEvent_t* event = CRInertialiseEventList[i];
    const YRKFindingPlace place(&CRErrorBuffer, "inertialise event", event->object, event->position);
    int state = 0;
    StateItem* item = stateOf(event->eventState, &state);
    const std::string note = item != nullptr ? restrictionNote(item, "Inertialise event") : "";
    if (item == nullptr || !note.empty()) {
      CR_ERROR_NO_TRACE("Invalid inertialise event %s for object %s", event->eventState, event->object);
      if (!note.empty()) CR_NOTE("%s", note.c_str());
      continue;
    }
    event->eventStateItem = item;
    event->stateCode = state;
  }
}

void checkEvents() {
  checkResourceEvents();
  checkRelatedEvents();
  checkPointingEvent();
  checkResolveToEvent();
  checkDerivedEvents();
  checkOutputEvents();
  if (CRNumberingDefined != 0) CRBuildOrbitTable();
  checkPTRResolve();
  checkPassEvents();
  checkInertialiseEvents();
}

}  // namespace

int CRCheckEventRecursion(int index, int depth) {
  if (depth > CRNrOfDerivedEvents) return 1;
  const size_t at = static_cast<size_t>(index);
  if (at >= derivedItem.size()) return 0;
  // A search that found no cycle from here finds none at any other depth.
  if (at < noCycleFrom.size() && noCycleFrom[at] != 0) return 0;
  for (const StateItem* operand : {leftItem[at], rightItem[at]}) {
    for (size_t k = 0; operand != nullptr && k < derivedItem.size(); ++k) {
      if (derivedItem[k] != operand) continue;
      if (CRCheckEventRecursion(static_cast<int>(k), depth + 1)) return 1;
      break;
    }
  }
  if (at < noCycleFrom.size()) noCycleFrom[at] = 1;
  return 0;
}

void CRCrossCheckData(int descriptions, int events) {
  if (descriptions != 0) checkDescriptions();
  if (events != 0) checkEvents();
}

int ConfigReaderCrossCheck(int descriptions, int events) {
  CRResetErrorBuffer();
  removeExcluded();
  CRCrossCheckData(descriptions, events);
  if (CRGetErrorSeverity() >= YRK_SEVERITY_INFO) CRPublishErrorBuffer(YRK_SEVERITY_INFO, 2);
  return CRGetErrorSeverity();
}
