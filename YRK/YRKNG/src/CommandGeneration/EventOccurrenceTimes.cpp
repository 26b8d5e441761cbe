// The absolute times of the event occurrences an observation's event reference denotes.
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"

namespace yrkng {

namespace {
const double OCCURRENCE_TOLERANCE = 0.5;
const char* const CONTEXT = "When resolving timeline entry events";

void error(const std::string& text) {
  EHReportErrorString(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "%s", text.c_str());
}
void note(const std::string& text) {
  EHReportErrorString(EH_BUFFERED, YRK_SEVERITY_INFO, YRK_TRACE_NONE, "%s", text.c_str());
}

// One occurrence to scan and the state item it belongs to.
struct Candidate {
  const EHEventItem_t* occurrence;
  const EHStateItem_t* item;
};

void collect(const EHStateItem_t* item, const int* indices, int count, std::vector<Candidate>& out) {
  for (int k = 0; k < count; ++k)
    if (indices[k] >= 0 && indices[k] < EHNrOfInputEvents) out.push_back({EHInputEventList[indices[k]], item});
}
}  // namespace

bool InputReaderExt::getEventTimes(IREventEntry_t* event, std::vector<double>& times) {
  int state = 0;
  const EHEventDef_t* definition = EventHandlerGetEventDef(event->eventLabel, &state);
  if (definition == nullptr) return false;
  const char* experiment = event->hasExpItem != 0 && event->experiment != nullptr ? event->experiment : "";
  const char* qualifier = event->hasExpItem != 0 && event->item != nullptr ? event->item : "";
  int itemState = 0;
  const EHStateItem_t* item = EventHandlerGetEventState(event->eventLabel, experiment, qualifier, &itemState);
  if (item == nullptr) return false;

  bool counted = event->kind == IR_COUNTED_EVENT;
  int wanted = event->countFrom;
  const int upper = event->countTo;
  const double reference = IRGetTimelineRefDate();
  const bool windowed = event->kind == IR_SPECIFIC_EVENT;
  const double windowStart = reference + event->windowStart;
  const double windowEnd = reference + event->windowEnd;

  const bool labelRule = definition->subEventLabel[0] != '\0' && definition->eventType != EH_EVENT_TYPE_PTB;
  const bool grouped = (definition->hasSubEvents != 0 || labelRule) && definition->eventType != EH_EVENT_TYPE_PTB;
  std::vector<const EHStateItem_t*> members;
  if (grouped)
    for (int i = 0; i < EHNrOfEventStates; ++i) {
      const EHStateItem_t* other = EHEventStateList[i];
      if (other->eventDef->hasSubEvents == 0 &&
          std::string(other->eventDef->activePORLabel) == definition->activePORLabel)
        members.push_back(other);
    }

  std::vector<Candidate> candidates;
  const bool multi = item->isMultiEvent != 0;
  const int multiCount = definition->subEventOffset > 0 ? definition->subEventOffset : 1;
  if (multi) {
    if (!counted) {
      error(std::string("No count defined for multi-event ") + event->eventLabel);
      note(CONTEXT);
      return false;
    }
    const int n = wanted / multiCount;
    if (n < 1 || n > item->nrOfInstances) {
      error("Invalid event count " + std::to_string(wanted) + " for multi-event " + event->eventLabel);
      note(n < 1 ? std::string("Event ID in count number shall be at least 1")
                 : "Event ID in count number has maximum " + std::to_string(item->nrOfInstances));
      note(CONTEXT);
      return false;
    }
    const EHSubState_t& sub = item->subStates[n - 1];
    collect(item, sub.inputEvents, sub.nrOfInputEvents, candidates);
    const int remainder = wanted % multiCount;
    if (remainder != 0) {
      wanted = remainder;
    } else {
      counted = false;
    }
  } else if (grouped) {
    for (const EHStateItem_t* member : members) collect(member, member->occurrence, member->nrOfOccurrences, candidates);
    if (candidates.empty()) return true;
  } else {
    collect(item, item->occurrence, item->nrOfOccurrences, candidates);
  }

  const double delay = EHPropDelayDefined != 0 ? EHPropagationDelay : 0.0;
  for (const Candidate& candidate : candidates) {
    const EHEventItem_t* occurrence = candidate.occurrence;
    // Initial values carry no time of their own.
    if (occurrence->isTimed == 0) continue;
    double t = EHEventRefDate + occurrence->time;
    if (t < eventSearchStart) continue;
    if (t > eventSearchEnd) break;
    if (windowed && t < windowStart) continue;
    if (windowed && t > windowEnd) break;
    if (occurrence->state != state) continue;
    const bool foreign = labelRule && candidate.item != item;
    if (counted) {
      if (occurrence->hasCount == 0) continue;
      const int count = occurrence->count;
      const bool kept = multi ? count % multiCount == wanted
                              : (upper > 0 ? wanted <= count && count <= upper : count == wanted);
      if (!kept) continue;
      if (foreign) {
        error("Invalid event count " + std::to_string(wanted) + " on sub-event " + event->eventLabel);
        note("Event count " + std::to_string(wanted) + " is defined for sub-event " +
             candidate.item->eventDef->label);
        note(CONTEXT);
        return false;
      }
    } else if (foreign) {
      continue;
    }
    switch (event->timeRef) {
      case IR_UTC_PLUS_PD: t += delay; break;
      case IR_UTC_MINUS_PD: t -= delay; break;
      case IR_UTC_PLUS_2PD: t += 2 * delay; break;
      case IR_UTC_MINUS_2PD: t -= 2 * delay; break;
      default: break;
    }
    if (event->hasDelta != 0) t += event->deltaTime;
    if (!windowed) {
      if (t < timelineStart - OCCURRENCE_TOLERANCE) continue;
      if (t < timelineStart) t = timelineStart;
      if (t > timelineEnd + OCCURRENCE_TOLERANCE) break;
      if (t > timelineEnd) t = timelineEnd;
    }
    times.push_back(t);
  }
  return true;
}

}  // namespace yrkng
