// Profile redistribution: power and data-rate profile points that reach back
// before their action are handed to the earlier actions of the same experiment.
#include <cmath>
#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCleanup.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRListCompletion.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

const double kTolerance = 0.001;

// One of the two profiles of an action definition.
struct Profile {
  // Both members refer into the action definition, so a Profile passed by value still changes the
  // action's own count and array.
  int& count;
  DRProfileValue_t**& points;
};

Profile powerOf(IRActionDef_t* action) { return Profile{action->nrOfPowerValues, action->powerProfile}; }
Profile dataRateOf(IRActionDef_t* action) { return Profile{action->nrOfDataRateValues, action->dataRateProfile}; }

const char* kindText(bool power) { return power ? "power" : "data rate"; }

bool isAction(const IRTimelineEntry_s* entry) {
  return entry->entryKind == IR_ACTION_ENTRY && entry->actionDef != nullptr;
}

bool hasCall(const IRTimelineEntry_s* entry) {
  // The call is tested here because isSpecial and reportTail read its label without a check of
  // their own.
  return isAction(entry) && entry->actionDef->hasActionCall != 0 && entry->actionDef->actionCall != nullptr;
}

// Looking at the first point is enough only while the points stand in time order. With the
// tolerance, an offset of -0.0005 counts as at the action, and -0.5 as before it.
bool startsBeforeItsAction(Profile profile) { return profile.count > 0 && profile.points[0]->timeOffset < -kTolerance; }

double entryTime(const IRTimelineEntry_s* entry) {
  // An execution time is usable here because redistributionNeeded has given up if an
  // event-relative action lacks one.
  if (entry->timeKind == IR_EVENT_ENTRY) return entry->eventEntry->executionTime;
  return entry->timeEntry != nullptr ? entry->timeEntry->time : 0.0;
}

// INTERNAL, BACKGROUND, MODELLING and MODELLING_BLOCKING actions only hand
// points to actions of their own kind of freedom; an action without
// description counts as ordinary.
bool isSpecial(const IRTimelineEntry_s* entry) {
  const IRActionDef_t* action = entry->actionDef;
  const DRAction_s* description = DRGetActionL(action->experiment, action->actionCall->label);
  // The range test relies on the special action types standing next to each other in their
  // enumeration.
  return description != nullptr && description->actionType >= DR_ACTION_INTERNAL &&
         description->actionType <= DR_ACTION_MODELLING_BLOCKING;
}

bool append(Profile profile, DRProfileValue_t* point) {
  if (IRAppend(profile.points, profile.count, point)) return true;
  // Ownership passes to this function in either case: the point ends up in the profile or is
  // freed, so callers must not touch it after a failure.
  IRFreeMemory(point);
  return false;
}

void discard(std::vector<DRProfileValue_t*>& held) {
  for (DRProfileValue_t* point : held) IRFreeMemory(point);
  held.clear();
}

void reportTail(const IRTimelineEntry_s* entry) {
  IR_NOTE("In action %s of experiment %s", entry->actionDef->actionCall->label, entry->actionDef->experiment);
}

// The leading points before the action, taken out of its profile in order.
std::vector<DRProfileValue_t*> takeLeadingPoints(Profile profile) {
  // Offsets -20, -5 and 10 give k = 2: the first two are held, and 10 moves to the front with a
  // count of 1. The caller must have checked that there is a leading point, as held.back() below
  // needs one.
  int k = 0;
  while (k < profile.count && profile.points[k]->timeOffset < -kTolerance) ++k;
  std::vector<DRProfileValue_t*> held(profile.points, profile.points + k);
  std::memmove(profile.points, profile.points + k, sizeof(DRProfileValue_t*) * static_cast<size_t>(profile.count - k));
  profile.count -= k;
  // If all points lay before the action, its profile would now be empty. A point at 0 with the
  // last held value keeps the level that had been reached by then.
  if (profile.count == 0) {
    DRProfileValue_t* kept = IRCreateDataVolumeProfileValue(0, held.back()->value);
    if (kept != nullptr) append(profile, kept);
  }
  return held;
}

// Whether the held points may join an earlier profile; reports when not.
bool compatible(Profile earlier, const std::vector<DRProfileValue_t*>& held, bool power,
                const IRTimelineEntry_s* current, const IRTimelineEntry_s* previous) {
  if (earlier.count == 0) return true;
  const DRProfileValue_t* last = earlier.points[earlier.count - 1];
  const DRProfileValue_t* first = held.front();
  const char* reason = nullptr;
  // The held offsets are already relative to the earlier action. If its last point is 10 with
  // value 5, a first held point at 8 is refused, one at 10 must also have the value 5, and one at
  // 12 is accepted with any value.
  if (first->timeOffset < last->timeOffset - kTolerance) {
    reason = "Time value before previous profile time value";
  } else if (std::fabs(first->timeOffset - last->timeOffset) <= kTolerance && first->value != last->value) {
    reason = "Incompatible value at previous profile value";
  }
  if (reason == nullptr) return true;
  IR_ERROR_NO_TRACE("Error redistributing %s profile", kindText(power));
  IR_NOTE("%s", reason);
  reportTail(current);
  IR_NOTE("Incompatible profile found at action %s", previous->actionDef->actionCall->label);
  return false;
}

// Hands the held points (relative to R) to one earlier profile: those from the
// first at or after its start onwards join its end; the rest stay held.
bool handOver(Profile earlier, std::vector<DRProfileValue_t*>& held) {
  size_t first = 0;
  while (first < held.size() && held[first]->timeOffset < -kTolerance) ++first;
  const double lastValue = held.back()->value;
  for (size_t i = first; i < held.size(); ++i) {
    if (!append(earlier, held[i])) {
      // The failed point was freed by append and those before it belong to the earlier profile, so
      // only the later ones are freed here. Cutting held back to the first index leaves the caller
      // just the points it still owns, and none is freed twice.
      for (size_t k = i + 1; k < held.size(); ++k) IRFreeMemory(held[k]);
      held.resize(first);
      return false;
    }
  }
  const bool appended = first < held.size();
  held.resize(first);
  // All held points lie before this action too, and it has no profile of its own: it gets the last
  // held value at 0, while the points travel on to an earlier action.
  if (!appended && earlier.count == 0) {
    DRProfileValue_t* kept = IRCreateDataVolumeProfileValue(0, lastValue);
    return kept != nullptr && append(earlier, kept);
  }
  return true;
}

void redistribute(int index, bool power) {
  IRTimelineEntry_s* current = IRTimelineEntry[index];
  Profile profile = power ? powerOf(current->actionDef) : dataRateOf(current->actionDef);
  if (!startsBeforeItsAction(profile)) return;
  std::vector<DRProfileValue_t*> held = takeLeadingPoints(profile);
  const bool special = isSpecial(current);
  double reference = entryTime(current);
  for (int j = index - 1; j >= 0 && !held.empty(); --j) {
    IRTimelineEntry_s* previous = IRTimelineEntry[j];
    // hasCall must come first, since other entries may have no action definition. Skipped entries
    // leave the reference alone, so the next shift covers the whole gap.
    if (!hasCall(previous) || !YRKCompareLabels(previous->actionDef->experiment, current->actionDef->experiment))
      continue;
    // An ordinary action passes over special ones; for a special action no such filter applies.
    if (!special && isSpecial(previous)) continue;
    const double time = entryTime(previous);
    // The points are rebased from one action to the next. With the current action at 100 and
    // points at -20 and -5, an earlier action at 90 without a profile sees -10 and 5: it takes 5,
    // and -10 is held. For an action at 70, that point becomes 10 and is taken there.
    for (DRProfileValue_t* point : held) point->timeOffset += reference - time;
    reference = time;
    Profile earlier = power ? powerOf(previous->actionDef) : dataRateOf(previous->actionDef);
    // The check comes before anything is handed over. On failure the points still held are freed,
    // but those already given to other actions stay with them.
    if (!compatible(earlier, held, power, current, previous) || !handOver(earlier, held)) {
      discard(held);
      return;
    }
  }
  // Points left here found no earlier action to take them; they are reported and dropped, while
  // the current action keeps its shortened profile.
  if (held.empty()) return;
  IR_ERROR_NO_TRACE("Error redistributing %s profile", kindText(power));
  IR_NOTE("Profile value before first timeline entry");
  reportTail(current);
  discard(held);
}

// Redistribution needs every action's time, and is done only when some
// profile reaches back before its action.
bool redistributionNeeded() {
  bool needed = false;
  for (int i = 0; i < IRNrOfTimelineEntries; ++i) {
    const IRTimelineEntry_s* entry = IRTimelineEntry[i];
    if (!isAction(entry)) continue;
    // One action without a time stops the redistribution altogether, which is why the loop does
    // not end as soon as a profile needs it.
    if (entry->timeKind == IR_EVENT_ENTRY && entry->eventEntry->hasExecutionTime == 0) return false;
    IRActionDef_t* action = entry->actionDef;
    needed = needed || startsBeforeItsAction(powerOf(action)) || startsBeforeItsAction(dataRateOf(action));
  }
  return needed;
}

}  // namespace

void IRRedistributeProfiles() {
  if (CRGetYRKBooleanSetting(PROF_ALLOW_NEG_TIME) == 0 || !redistributionNeeded()) return;
  // Going forward through the list means that earlier actions have given up their own leading
  // points before a later one appends to their profiles.
  for (int i = 0; i < IRNrOfTimelineEntries; ++i) {
    if (!hasCall(IRTimelineEntry[i])) continue;
    redistribute(i, true);
    redistribute(i, false);
  }
}
