// OBS_START and OBS_END: observations opened and closed, with the list of
// the open ones, most recently opened first.
#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRStatementModule.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// The observation item of a statement: present and an identifier; its index, or -1 after reporting.
int observationItem(IRStatement& s, const char* missing) {
  // An index at or beyond the item count means that nothing is left in the statement.
  const int index = IRNextItem(s.items, s.index);
  if (index >= s.nrOfItems) {
    IR_ERROR("%s", missing);
    return -1;
  }
  const IRSyntaxItem_t* item = s.items[index];
  if (item->isLabel == 0 || !YRKCheckIfID(item->text)) {
    IR_ERROR("Invalid observation identifier %s", item->text);
    return -1;
  }
  return index;
}

// A new observation definition as the entry's payload, with the statement's
// experiment or, without one, the operations-centre label (a generic observation).
IRObservationDef_t* newObservation(IRStatement& s) {
  IRObservationDef_t* observation = IRCreateNewObsDefinition();
  if (observation == nullptr) return nullptr;
  // The definition is attached to the entry at once, so the callers' later failures need only drop
  // the statement and do not handle the definition separately.
  s.entry->entryKind = IR_OBSERVATION_ENTRY;
  s.entry->observationDef = observation;
  YRKSafeStrCopy(observation->experiment, sizeof observation->experiment, IRStatementExperiment(s));
  observation->isGeneric = s.hasExperiment ? 0 : 1;
  return observation;
}

bool noExcessItems(const IRStatement& s, int index) {
  // The search goes on from the observation item, so anything found before the end of the
  // statement is surplus.
  if (IRNextItem(s.items, index) >= s.nrOfItems) return true;
  IR_ERROR("Excess items found after observation %s", s.items[index]->text);
  return false;
}

// A new observation may not run beside an open one of its experiment on the
// same module (or both without module), nor beside itself.
bool concurrent(const IRObservationDef_t* added) {
  // The whole list is searched, since an open observation of another experiment, or on another
  // module, does not rule out a clash further on.
  for (const IRObservationNode_t* node = IRObservationHead; node != nullptr; node = node->next) {
    const IRObservationDef_t* open = node->entry->observationDef;
    if (!YRKCompareLabels(open->experiment, added->experiment)) continue;
    const bool sameNames = YRKCompareLabels(open->observation, added->observation) != 0;
    // One observation with a module and one without do not clash by module; they are refused only
    // when their names are equal. Observations A on module M1 and B on M2 of one experiment may
    // overlap, A and B both on M1 may not.
    if (added->hasModule == 0 && open->hasModule == 0) {
      IR_ERROR("Concurrent observations for experiment %s", added->experiment);
    } else if (added->hasModule != 0 && open->hasModule != 0 && YRKCompareLabels(added->module, open->module)) {
      IR_ERROR("Concurrent observations for exp %s module %s", added->experiment, added->module);
    } else if (sameNames) {
      IR_ERROR("Concurrent execution of observation %s", added->observation);
      // Returns at once because this message already names the observation; the module cases go on
      // to a note that does.
      return true;
    } else {
      continue;
    }
    if (sameNames) {
      IR_NOTE("For observation %s", added->observation);
    } else {
      IR_NOTE("For OBS %s and OBS %s", added->observation, open->observation);
    }
    return true;
  }
  return false;
}

// Experiment and name together identify an open observation. As concurrent refuses a second one
// with the same pair, at most one node can match.
IRObservationNode_t* openObservation(const IRObservationDef_t* closing) {
  for (IRObservationNode_t* node = IRObservationHead; node != nullptr; node = node->next) {
    const IRObservationDef_t* open = node->entry->observationDef;
    if (YRKCompareLabels(open->experiment, closing->experiment) &&
        YRKCompareLabels(open->observation, closing->observation))
      return node;
  }
  return nullptr;
}

// Only the list node is freed. The entry it points to is already in the timeline and is still
// needed there.
void dropNode(IRObservationNode_t* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  if (IRObservationHead == node) IRObservationHead = node->next;
  IRFreeMemory(node);
}

double timeOf(const IRTimelineEntry_s* entry) { return entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0; }

// Start and end joined: the end's time and the start's duration, and the pair
// handed to the next-generation engine, which resolves event-relative ones.
void joinObservation(IRTimelineEntry_s* start, IRTimelineEntry_s* end) {
  IRObservationDef_t* startDef = start->observationDef;
  IRObservationDef_t* endDef = end->observationDef;
  // Without an absolute start, or with an end tied to an event, no duration can be computed yet,
  // so it is set to 0 and the pair goes to the event-based hook.
  if (end->timeKind == IR_EVENT_ENTRY || start->timeKind != IR_TIME_ENTRY) {
    endDef->startTime = end->timeKind == IR_TIME_ENTRY ? timeOf(end) : 0.0;
    startDef->duration = 0;
    // The hooks are optional function pointers, so each is tested before the call.
    if (yrkngStoreEventBasedObs != nullptr) yrkngStoreEventBasedObs(start, end);
  } else {
    endDef->startTime = timeOf(end);
    // A start at 1000 s and an end at 1600 s give a duration of 600 s. The start time was stored
    // by IRProcessObservationStart.
    startDef->duration = endDef->startTime - startDef->startTime;
    if (end->timeKind == IR_TIME_ENTRY && yrkngStoreTimeBasedObs != nullptr) yrkngStoreTimeBasedObs(start, end);
  }
  // The start's definition refers to the end entry, which is how the pair is found again from its
  // start.
  startDef->definition = end;
}

}  // namespace

void IRProcessObservationStart(IRStatement& s) {
  IRObservationDef_t* observation = newObservation(s);
  if (observation == nullptr) return IRDropStatement(s);
  const int index = observationItem(s, "No observation found on OBS_START");
  // The tests run from left to right and stop at the first failure. The cross check and the
  // concurrency test come last because they need the names and module that IRCheckObservation
  // fills in.
  if (index < 0 || IRCheckObservation(s.items, index, observation) == 0 || !noExcessItems(s, index) ||
      IRCrossCheckObservation(observation) == 0 || concurrent(observation))
    return IRDropStatement(s);
  observation->startTime = s.entry->timeKind == IR_TIME_ENTRY ? timeOf(s.entry) : 0.0;
  // The node is allocated before the entry joins the timeline, so a failed allocation cannot leave
  // a start there that no OBS_END could find.
  IRObservationNode_t* node = static_cast<IRObservationNode_t*>(IR_ALLOCATE(sizeof(IRObservationNode_t)));
  if (node == nullptr) return IRDropStatement(s);
  if (IRAddExistingTimelineEntry(s.entry) == nullptr) {
    IRFreeMemory(node);
    return IRDropStatement(s);
  }
  *node = IRObservationNode_t{IRObservationHead, nullptr, s.entry, s.entry->timeKind != IR_TIME_ENTRY ? 1 : 0};
  if (IRObservationHead != nullptr) IRObservationHead->previous = node;
  IRObservationHead = node;
  // The timeline holds the entry now; clearing the pointer keeps the statement from dropping it as
  // well.
  s.entry = nullptr;
}

void IRProcessObservationEnd(IRStatement& s) {
  IRObservationDef_t* observation = newObservation(s);
  if (observation == nullptr) return IRDropStatement(s);
  const int index = observationItem(s, "No observation found on OBS_END");
  if (index < 0) return IRDropStatement(s);
  const IRSyntaxItem_t* item = s.items[index];
  if (item->nrOfParameters > 0) {
    IR_ERROR("No parameters allowed on OBS_END");
    return IRDropStatement(s);
  }
  // The end has no parameter list to read, so the name is copied here; openObservation compares
  // it.
  YRKSafeStrCopy(observation->observation, sizeof observation->observation, item->text);
  if (!noExcessItems(s, index)) return IRDropStatement(s);
  IRObservationNode_t* node = openObservation(observation);
  if (node == nullptr) {
    IR_ERROR("No matching OBS_START defined for OBS %s", item->text);
    return IRDropStatement(s);
  }
  observation->isEnd = 1;
  // Added before the join and the removal of the node, so that a failure here leaves the
  // observation open and its start unchanged.
  if (IRAddExistingTimelineEntry(s.entry) == nullptr) return IRDropStatement(s);
  joinObservation(node->entry, s.entry);
  // Only after the join, which still reads the start entry through this node.
  dropNode(node);
  s.entry = nullptr;
}
