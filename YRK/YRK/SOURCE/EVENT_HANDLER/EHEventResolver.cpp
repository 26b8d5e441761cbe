// The resolution of a loaded timeline: propagation delays on absolute times,
// the header's event-relative range, one pass over each list replacing its
// event-relative entries, then the pointing steps.
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventResolver.h"

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHListCompletion.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHPointingChecks.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolution.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHResolverSupport.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKNGHooks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const double kSearchMargin = 0.5;

// Every step runs while the buffer stays below the execution level, and not
// after an internal error or an exhausted heap (direct Fatals).
bool belowExecutionLevel() { return EHGetErrorSeverity() < EHExecutionLevel && EHExecutionState != EH_STATE_ERROR; }

// Absolute times with a +PD or -PD reference move by the delay.
void delayAbsoluteTimes(EHInputEntryType_t type) {
  for (int i = 0; i < EHListCountOf(type); ++i) {
    IRTimelineEntry_s* entry = EHListOf(type)[i];
    if (entry->timeKind == IR_TIME_ENTRY && entry->timeEntry != nullptr)
      entry->timeEntry->time += EHPropagationFactor(entry->timeEntry->timeRef) * EHDelay();
  }
}

bool usesDelay(const IRTimelineEntry_s* entry) {
  return (entry->eventEntry != nullptr && EHPropagationFactor(entry->eventEntry->timeRef) != 0) ||
         (entry->timeEntry != nullptr && EHPropagationFactor(entry->timeEntry->timeRef) != 0);
}

// One pass over a list; false when it stops the remaining passes.
bool resolveList(EHInputEntryType_t type, YRKBool_t resolveToTime) {
  const char* context =
      type == EH_TIMELINE_ENTRY ? "In resolving input timeline events" : "In resolving pointing request events";
  const int count = EHListCountOf(type);
  if (count == 0) return true;
  double maxOffset = 0;
  double minOffset = 0;
  bool delayUsed = false;
  for (int i = 0; i < count; ++i) {
    const IRTimelineEntry_s* entry = EHListOf(type)[i];
    delayUsed = delayUsed || usesDelay(entry);
    if (entry->timeKind != IR_EVENT_ENTRY || entry->eventEntry == nullptr) continue;
    const double offset = EHEventOffset(entry->eventEntry);
    if (offset > maxOffset) maxOffset = offset;
    if (offset < minOffset) minOffset = offset;
  }
  if (delayUsed && EHPropDelayDefined == 0) {
    EH_ERROR_NO_TRACE("Invalid use of +PD/-PD in time reference");
    EH_NOTE("%s", context);
    EH_NOTE("Propagation delay should be defined in EVF");
    return false;
  }
  const double listStart = EHListStart(type);
  const double listEnd = EHListEnd(type);
  double resolverStart = 0;
  double resolverEnd = 0;
  if (!EHCheckResolverWindow(listStart, listEnd, maxOffset, minOffset, context, &resolverStart, &resolverEnd))
    return false;
  bool observationsLeft = false;
  for (int i = 0; i < count; ++i) {
    IRTimelineEntry_s* entry = EHListOf(type)[i];
    if (entry == nullptr || entry->timeKind != IR_EVENT_ENTRY || entry->eventEntry == nullptr) continue;
    if (type == EH_TIMELINE_ENTRY && entry->entryKind == IR_OBSERVATION_ENTRY && entry->observationDef != nullptr &&
        entry->observationDef->fromResourceBaseline == 0) {
      observationsLeft = true;
      continue;
    }
    EHResolveEventEntry(entry, type, i, listStart, listEnd, resolverStart - kSearchMargin,
                        resolverEnd + kSearchMargin, resolveToTime);
    if (EHExecutionState == EH_STATE_ERROR) return false;
  }
  if (observationsLeft && yrkngResolveEventBasedObs != nullptr && yrkngResolveEventBasedObs() == 0) return false;
  // The emptied slots go, the order stays.
  IRTimelineEntry_s** list = EHListOf(type);
  int kept = 0;
  for (int i = 0; i < EHListCountOf(type); ++i)
    if (list[i] != nullptr) list[kept++] = list[i];
  EHListCountOf(type) = kept;
  return true;
}

}  // namespace

void EHResolveToAbsHeader() {
  if (IRHasRelativeTimeRange == 0 || IRUseRelativeTimeRange == 0) return;
  IREventEntry_t start = EHCountedReference(IRStartEventLabel, IRStartEventCount, IRStartEventDeltaTime, IR_RESOLVE_ORIGINAL);
  IREventEntry_t end = EHCountedReference(IREndEventLabel, IREndEventCount, IREndEventDeltaTime, IR_RESOLVE_ORIGINAL);
  double startDate = 0;
  double endDate = 0;
  const bool startFound = EHGetExecutionTime(&start, &startDate) != 0;
  const bool endFound = EHGetExecutionTime(&end, &endDate) != 0;
  if (!startFound) {
    EH_ERROR_NO_TRACE("Can not resolve POR HTR start event %s", IRStartEventLabel);
    EH_NOTE("For event with count number %d", IRStartEventCount);
  }
  if (!endFound) {
    EH_ERROR_NO_TRACE("Can not resolve POR HTR end event %s", IREndEventLabel);
    EH_NOTE("For event with count number %d", IREndEventCount);
  }
  if (!startFound || !endFound) return;
  IRTimelineStartTime = startDate - IRTimelineRefDate;
  IRTimelineEndTime = endDate - IRTimelineRefDate;
  IRNoTimelineHeader = 0;
  if (IRNoPointingHeader != 0) {
    IRPointingStartTime = startDate - IRPointingRefDate;
    IRPointingEndTime = endDate - IRPointingRefDate;
    IRNoPointingHeader = 0;
  }
  IRUseRelativeTimeRange = 0;
}

void EHResolveEvents(YRKBool_t resolveToTime, YRKBool_t resolveToClosest) {
  EHResetErrorBuffer();
  delayAbsoluteTimes(EH_TIMELINE_ENTRY);
  delayAbsoluteTimes(EH_POINTING_ENTRY);
  InputReaderCheckLists();
  EHResolveToAbsHeader();
  if (belowExecutionLevel()) {
    if (EHAnySourceFromFiles()) {
      if (resolveList(EH_TIMELINE_ENTRY, resolveToTime)) resolveList(EH_POINTING_ENTRY, resolveToTime);
    } else {
      EH_ERROR_NO_TRACE("Could not resolve events");
      EH_NOTE("No event input file has been loaded");
    }
  }
  EHResolveFlightDynamicsRange();
  IRSetListsResolvedToEvent(0);
  if (resolveToClosest != 0 && belowExecutionLevel()) {
    EHResolveToClosestEvent(0, 0, 0);
    EHResolveToRelHeader(0);
    IRSetListsResolvedToEvent(1);
  }
  if (belowExecutionLevel()) InputReaderResortLists(resolveToClosest != 0 ? 0 : resolveToTime);
  if (belowExecutionLevel() && CRComputePointingEvents != 0) EHResortRecords();
  if (belowExecutionLevel()) {
    if (IRNrOfCustomBlocks > 0) {
      EHResolveCustomPointing();
      if (belowExecutionLevel()) EHValidateCustomPointing();
      if (belowExecutionLevel() && resolveToClosest != 0) EHResolveToClosestEvent(0, 1, 0);
    } else {
      EHValidateCustomPointing();
    }
  }
  if (belowExecutionLevel()) EHResolvePointingFlags();
  if (resolveToClosest == 0 && resolveToTime != 0 && belowExecutionLevel()) EHResolveInertialiseEvents();
  if (belowExecutionLevel()) EHCheckGSEPPointing();
  EHJudgeErrorBuffer();
}
