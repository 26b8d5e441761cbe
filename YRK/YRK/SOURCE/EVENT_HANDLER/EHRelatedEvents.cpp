// The related-event correction: every related event of a configured main
// event is made to start and end inside each active window of the main event,
// by inserting the missing activations and deactivations into the input list
// before the states are computed.
#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHDataHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHEventDefiner.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHList.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"

namespace {

typedef struct {
  const EHEventDef_t* eventDef;
  struct EHStateItem_s* stateItem;
  int activationSeen;
  int activationIndex;
  int deactivationSeen;
  int deactivationIndex;
} EHRelatedEventState_t;

// A main or related event: a plain event of a kind that has windows.
struct EHStateItem_s* qualifyingItem(const char* name) {
  const EHEventDef_t* d = EHGetEventDefByLabel(name);
  if (d == nullptr || d->eventType == EH_EVENT_TYPE_YRK || d->stateType == EH_STATE_TYPE_MOMENTARY ||
      d->hasSubEvents != 0)
    return nullptr;
  for (int i = 0; i < EHNrOfEventStates; ++i)
    if (EHEventStateList[i]->eventDef == d) return EHEventStateList[i];
  return nullptr;
}

// Inserts a new occurrence at `position`; false when out of memory.
bool insertAt(int position, struct EHStateItem_s* item, int state, double time, const EHEventItem_t* countFrom) {
  EHEventItem_t* occurrence = static_cast<EHEventItem_t*>(EH_ALLOCATE(sizeof(EHEventItem_t)));
  if (occurrence == nullptr) return false;
  std::memset(static_cast<void*>(occurrence), 0, sizeof(EHEventItem_t));
  if (!EHGrowList(EHInputEventList, EHNrOfInputEvents)) {
    EHFreeMemory(occurrence);
    return false;
  }
  occurrence->stateItem = item;
  occurrence->isTimed = 1;
  occurrence->time = time;
  occurrence->state = state;
  occurrence->sequence = -1;
  if (countFrom != nullptr && countFrom->hasCount != 0) {
    occurrence->hasCount = 1;
    occurrence->count = countFrom->count;
  }
  std::memmove(&EHInputEventList[position + 1], &EHInputEventList[position],
               sizeof(EHEventItem_t*) * static_cast<size_t>(EHNrOfInputEvents - position));
  EHInputEventList[position] = occurrence;
  ++EHNrOfInputEvents;
  return true;
}

// The occurrence whose count a new one takes: the record's stored one when
// seen and stored, else the main event's.
const EHEventItem_t* countSource(int seen, int index, const EHEventItem_t* main) {
  if (seen != 0 && index >= 0 && EHInputEventList[index]->hasCount != 0) return EHInputEventList[index];
  return main;
}

class Correction {
 public:
  Correction(struct EHStateItem_s* main, std::vector<EHRelatedEventState_t> records)
      : main_(main), records_(std::move(records)) {}

  bool run() {
    mainActive_ = main_->eventDef->defaultState == EH_STATE_ACTIVE;
    int i = 0;
    for (; i < EHNrOfInputEvents && EHInputEventList[i]->isTimed == 0; ++i) take(i);
    for (; i < EHNrOfInputEvents; ++i) {
      const EHEventItem_t* occurrence = EHInputEventList[i];
      if (occurrence->stateItem == main_ && occurrence->state == EH_STATE_ACTIVE) {
        mainActive_ = true;
        mainStart_ = i;
        for (EHRelatedEventState_t& r : records_) {
          r.activationSeen = r.deactivationSeen = 0;
          r.deactivationIndex = -1;
        }
      } else if (occurrence->stateItem == main_ && mainActive_) {
        if (!closeWindow(i)) return false;
      } else {
        take(i);
      }
    }
    return true;
  }

 private:
  // An initial value, or a timed occurrence that is not a main activation or deactivation.
  void take(int i) {
    const EHEventItem_t* occurrence = EHInputEventList[i];
    if (occurrence->stateItem == main_) {
      mainActive_ = occurrence->state == EH_STATE_ACTIVE;
      if (mainActive_) mainStart_ = i;
      return;
    }
    for (EHRelatedEventState_t& r : records_) {
      if (occurrence->stateItem != r.stateItem) continue;
      const bool initial = occurrence->isTimed == 0;
      if (occurrence->state == EH_STATE_ACTIVE) {
        if (initial || r.activationSeen != 0 || r.deactivationSeen == 0) {
          r.activationSeen = 1;
          r.activationIndex = i;
        }
        r.deactivationSeen = 0;
        if (initial) r.deactivationIndex = -1;
      } else if (initial) {
        r.deactivationSeen = 1;
        r.deactivationIndex = i;
        r.activationSeen = 0;
        r.activationIndex = -1;
      } else if (r.deactivationSeen == 0) {
        r.deactivationSeen = 1;
        if (r.deactivationIndex < 0) r.deactivationIndex = i;
      }
    }
  }

  // The main event ends at `i`: the records that did not start since the main
  // start get an activation before it, those that did not end get a
  // deactivation after `i`. `i` follows the occurrence it named and then
  // passes the insertions after it.
  bool closeWindow(int& i) {
    for (EHRelatedEventState_t& r : records_) {
      if (mainStart_ < 0 || EHInputEventList[mainStart_]->isTimed == 0 || r.activationSeen != 0) continue;
      const EHEventItem_t* start = EHInputEventList[mainStart_];
      if (!insertAt(mainStart_, r.stateItem, EH_STATE_ACTIVE, start->time,
                    countSource(r.deactivationSeen, r.deactivationIndex, start)))
        return false;
      ++mainStart_;
      ++i;
      for (EHRelatedEventState_t& other : records_) {
        if (other.activationSeen != 0 && other.activationIndex >= 0) ++other.activationIndex;
        if (other.deactivationSeen != 0 && other.deactivationIndex >= 0) ++other.deactivationIndex;
      }
    }
    const EHEventItem_t* end = EHInputEventList[i];
    int inserted = 0;
    for (auto r = records_.rbegin(); r != records_.rend(); ++r) {
      if (r->deactivationSeen != 0) continue;
      if (!insertAt(i + 1, r->stateItem, EH_STATE_INACTIVE, end->time,
                    countSource(r->activationSeen, r->activationIndex, end)))
        return false;
      ++inserted;
    }
    i += inserted;
    mainActive_ = false;
    return true;
  }

  struct EHStateItem_s* main_;
  std::vector<EHRelatedEventState_t> records_;
  bool mainActive_ = false;
  int mainStart_ = -1;
};

}  // namespace

void EHCorrectRelatedEvents() {
  if (CRGetNrOfRelatedEvents() == 0) return;
  const int oldCount = EHNrOfInputEvents;
  for (int i = 0; i < EHNrOfInputEvents; ++i) EHInputEventList[i]->sequence = i;
  for (int c = 0; c < CRGetNrOfRelatedEvents(); ++c) {
    const CRLabelList_t* config = CRGetRelatedEvent(c);
    struct EHStateItem_s* main = config != nullptr ? qualifyingItem(config->label) : nullptr;
    if (main == nullptr) continue;
    std::vector<EHRelatedEventState_t> records;
    for (int k = 0; k < config->nrOfLabels; ++k) {
      struct EHStateItem_s* item = qualifyingItem(config->labels[k]);
      if (item == nullptr) continue;
      const bool active = item->eventDef->defaultState == EH_STATE_ACTIVE;
      records.push_back({item->eventDef, item, active ? 1 : 0, -1, active ? 0 : 1, -1});
    }
    if (!Correction(main, records).run()) break;
  }
  // The inserted occurrences join their items' lists by their final positions.
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    struct EHStateItem_s* item = EHInputEventList[i]->stateItem;
    if (EHInputEventList[i]->sequence == -1 && item != nullptr)
      EHAddOccurrenceIndex(item->occurrence, item->nrOfOccurrences, ~i);
  }
  EHUpdateReferences(oldCount);
}
