// The definitions checked against their kind and against each other once the
// whole file is read; then the label lists and the orbit-numbering event.
#include <initializer_list>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Judges the finished definition table in one pass before anything is indexed. Each definition
// goes through the rules of its kind, then a comparison of its own labels, then a comparison with
// the other definitions, and the first refusal ends the whole check with 0. The checks only read
// the definitions and report through refuse(). After a clean pass EHCheckEventDefs indexes the
// definitions, sorts the label lists and marks the orbit-numbering event.
const int kMaxMultiEvents = 10000;
// Limits subEventOffset, while the constant above limits the number written in subEventLabel; both
// limits are themselves allowed.
const int kMaxMultiEventCount = 100000;

// A label written as "-" in the file is stored empty, so an empty label means that none was given.
bool given(const char* label) { return label[0] != '\0'; }

// The Error about a definition ends with the place of its line.
template <typename... Args>
bool refuse(const EHEventDef_t* d, const char* format, Args... args) {
  EHDirectErrorAt(d->place, format, args...);
  return false;
}

// A sub-event needs a definition whose active POR label is its own.
bool hasParent(const EHEventDef_t* d) {
  for (int i = 0; i < EHNrOfEventDefs; ++i) {
    const EHEventDef_t* other = EHEventDefTable[i];
    // The definition itself has to be left out, as it would match its own label.
    if (other != d && YRKCompareLabels(other->activePORLabel, d->activePORLabel)) return true;
  }
  return false;
}

bool checkFixedOrGlobal(const EHEventDef_t* d) {
  // Tested first, so that hasParent() further down compares a label that is not empty.
  if (!given(d->activePORLabel)) return refuse(d, "No active POR label defined for event %s", d->label);
  // A momentary event has no inactive side, so neither inactive label may be given; the other
  // state types need the inactive POR label.
  if (d->stateType == EH_STATE_TYPE_MOMENTARY) {
    if (given(d->stateLabel2) || given(d->inactivePORLabel))
      return refuse(d, "Inactive label not allowed for event %s", d->label);
  } else if (!given(d->inactivePORLabel)) {
    return refuse(d, "No inactive POR label defined for event %s", d->label);
  }
  // A definition is either the parent of sub-events or a sub-event that names itself in
  // subEventLabel, not both.
  if (d->hasSubEvents != 0 && given(d->subEventLabel))
    return refuse(d, "Sub-events label not allowed for event %s", d->label);
  if (given(d->subEventLabel) && !hasParent(d)) return refuse(d, "Sub-event %s has no parent event defined", d->label);
  return true;
}

// A number of a multi-event definition within [1, maximum]; the messages name the field.
bool inRange(int value, const char* text, const EHEventDef_t* d, int maximum, const char* invalid, const char* low,
             const char* high) {
  // With a maximum of 10000, the values 1 and 10000 pass, 0 gets the message on the lower limit
  // and 10001 the one on the upper limit. The text is passed beside the value so that the Error
  // can quote it.
  if (value >= 1 && value <= maximum) return true;
  refuse(d, invalid, text, d->label);
  if (value < 1) {
    EH_DIRECT_INFO("%s", low);
  } else {
    EH_DIRECT_INFO(high, maximum);
  }
  return false;
}

// For a multi-event the two sub-event fields change their meaning: subEventLabel holds the number
// of multi-events as text and subEventOffset holds the count. A label of "20" passes, "0" is out
// of range and "abc" is no number at all.
bool checkMultiEvent(const EHEventDef_t* d) {
  int number = 0;
  if (!YRKCheckIfInt(d->subEventLabel, &number)) {
    return refuse(d, "Invalid multi-event number %s for event %s", d->subEventLabel, d->label);
  }
  if (!inRange(number, d->subEventLabel, d, kMaxMultiEvents, "Invalid multi-event number %s for event %s",
               "Number of multi-events shall be at least 1", "Number of multi-events has maximum %d"))
    return false;
  const std::string count = std::to_string(d->subEventOffset);
  return inRange(d->subEventOffset, count.c_str(), d, kMaxMultiEventCount, "Invalid multi-event count %s for event %s",
                 "Multi-event count shall be at least 1", "Multi-event count has maximum %d");
}

// Covers the PTB and YRK types, which are known by their YRK state labels; POR labels are refused
// for them.
bool checkEngineEvent(const EHEventDef_t* d) {
  if (d->stateType == EH_STATE_TYPE_COMBINED) return refuse(d, "COMBINED event %s shall be FIXED or GLOBAL", d->label);
  if (given(d->activePORLabel) || given(d->inactivePORLabel))
    return refuse(d, "POR label not allowed for event %s", d->label);
  if (!given(d->stateLabel1)) return refuse(d, "No active YRK label defined for event %s", d->label);
  if (d->stateType == EH_STATE_TYPE_MOMENTARY) {
    if (given(d->stateLabel2)) return refuse(d, "Inactive label not allowed for event %s", d->label);
  } else if (!given(d->stateLabel2)) {
    return refuse(d, "No inactive YRK label defined for event %s", d->label);
  }
  if (d->hasSubEvents != 0) {
    // Leaves PTB as the engine type that can be a multi-event.
    if (d->eventType == EH_EVENT_TYPE_YRK) return refuse(d, "No sub-events allowed for event %s", d->label);
    return checkMultiEvent(d);
  }
  if (given(d->subEventLabel)) return refuse(d, "Sub-events label not allowed for event %s", d->label);
  return true;
}

bool checkOwnLabels(const EHEventDef_t* d) {
  const char* labels[4] = {d->stateLabel1, d->stateLabel2, d->activePORLabel, d->inactivePORLabel};
  // Compares the six pairs of the four labels. Empty labels are skipped, since several of them may
  // be missing at once.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      if (given(labels[a]) && YRKCompareLabels(labels[a], labels[b])) {
        return refuse(d, "Multiple event state %s for event %s", labels[b], d->label);
      }
  return true;
}

bool checkAgainstOthers(const EHEventDef_t* d) {
  for (int i = 0; i < EHNrOfEventDefs; ++i) {
    const EHEventDef_t* other = EHEventDefTable[i];
    if (other == d) continue;
    if (other->id == d->id) {
      return refuse(d, "Multiple defined event ID %d", d->id);
    }
    if (YRKCompareLabels(other->label, d->label)) return refuse(d, "Multiple defined event name %s", d->label);
    // Only the two state labels of this definition are held against the four of the other. Equal
    // POR labels in two definitions are not refused here, because a sub-event shares the active
    // POR label of its parent. A POR label equal to another definition's state label is still
    // found, when that other definition has its turn.
    const char* theirs[4] = {other->stateLabel1, other->stateLabel2, other->activePORLabel, other->inactivePORLabel};
    for (const char* own : {d->stateLabel1, d->stateLabel2})
      for (const char* label : theirs)
        if (given(own) && YRKCompareLabels(own, label)) return refuse(d, "Multiple defined event state %s", own);
  }
  return true;
}

bool checkDefinition(const EHEventDef_t* d) {
  const bool kind = d->eventType == EH_EVENT_TYPE_FIXED || d->eventType == EH_EVENT_TYPE_GLOBAL ? checkFixedOrGlobal(d)
                                                                                                 : checkEngineEvent(d);
  return kind && checkOwnLabels(d) && checkAgainstOthers(d);
}

void markOrbitNumberingEvent() {
  // Both settings are needed: without numbering or without an offset no event is marked.
  if (CRNumberingDefined == 0 || CRDescriptionOffsetDefined == 0) return;
  const char* label = CROrbitNumberEvent == CR_ORBIT_PERI ? CRPericentreEventLabel : CROrbitStartEventLabel;
  int state = 0;
  EHEventDef_t* definition = EHGetEventDefByState(label, nullptr, &state, nullptr);
  if (definition == nullptr) return EH_DIRECT_ERROR("Invalid orbit numbering event %s", label);
  definition->countFromDescription = 1;
  definition->descriptionOffset = CRDescriptionOffset;
}

}  // namespace

int EHCheckEventDefs() {
  for (int i = 0; i < EHNrOfEventDefs; ++i)
    if (!checkDefinition(EHEventDefTable[i])) return 0;
  // A loop of its own, so that no definition is indexed while a later one can still be refused by
  // the checks.
  for (int i = 0; i < EHNrOfEventDefs; ++i)
    if (EHIndexEventDef(i, 1) == 0) return 0;
  EHSortLabelLists();
  markOrbitNumberingEvent();
  return 1;
}
