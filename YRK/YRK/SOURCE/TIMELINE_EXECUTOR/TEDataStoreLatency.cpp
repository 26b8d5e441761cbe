#include <cmath>

#include "YRK/YRK/SOURCE/CONFIG_READER/CREventConfig.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEMemory.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"

// Data latency of a store: a list of items says when the data now held were
// written (time, volume, latency period). Data entering the store extend the
// last item or start a new one; data leaving it drain the oldest items first,
// and each drained item gives its period a latency figure by the configured
// method. An item partly drained keeps its remaining volume and moves its
// time forward in proportion, since the data of an item were written evenly
// over its span.

namespace {

constexpr double kRateTolerance = 1e-6;     // bits per second

bool isSelective(const TEDataStore_t* store) { return store->description->selective != 0; }

// Appends an item written now; null after the allocator's Fatal message.
TELatencyItem_t* appendItem(TEDataStore_t* store, double volume, bool rateKnown, double rate) {
  TELatencyItem_t* item = TE_APPEND_NEW(store->latencyItems, store->nrOfLatencyItems);
  if (item == nullptr) return nullptr;
  item->time = TERelativeNow();
  item->volume = volume;
  item->marker = 0;
  item->period = isSelective(store) ? -1 : TELatencyPeriodIndex;
  store->lastItemFromStep = rateKnown ? 1 : 0;
  if (rateKnown) store->lastItemRate = rate;
  return item;
}

void recordGenerated(TEDataStore_t* store, double added, bool rateKnown, double rate) {
  if (store->nrOfLatencyItems > 0) {
    TELatencyItem_t* last = store->latencyItems[store->nrOfLatencyItems - 1];
    if (last != nullptr && (last->period == TELatencyPeriodIndex || isSelective(store)) && rateKnown &&
        last->marker == 0 && store->lastItemFromStep != 0 && std::fabs(rate - store->lastItemRate) < kRateTolerance) {
      last->volume += added;
      return;
    }
  }
  appendItem(store, added, rateKnown, rate);
}

// The index of the oldest item still present, -1 when there is none.
int oldestItem(TEDataStore_t* store) {
  if (store->firstItem < 0) {
    for (int i = 0; i < store->nrOfLatencyItems; ++i)
      if (store->latencyItems[i] != nullptr) {
        store->firstItem = i;
        break;
      }
  }
  const int first = store->firstItem;
  if (first < 0 || first >= store->nrOfLatencyItems || store->latencyItems[first] == nullptr) {
    store->firstItem = -1;
    return -1;
  }
  return first;
}

// The latency figure of a period from an item drained by `drained` megabytes
// whose data are `age` seconds old.
void recordLatency(TELatencyPeriod_t* period, double itemTime, double age, double drained) {
  const bool first = period->started == 0;
  period->started = 1;
  switch (CRLatencyMethod) {
    case CR_LATENCY_FIRST_DATA:
      if (first) period->latency = age;
      break;
    case CR_LATENCY_LAST_DATA:
      period->latency = age;
      break;
    case CR_LATENCY_ALL_DATA:
      if (first) {
        period->firstDumpTime = itemTime;
        period->latency = age;
      } else {
        period->latency = TERelativeNow() - period->firstDumpTime;
      }
      break;
    case CR_LATENCY_USE_AVERAGE:
      if (first) period->latency = period->weight = 0.0;
      if (drained + period->weight > 0.0)
        period->latency = (age * drained + period->latency * period->weight) / (drained + period->weight);
      period->weight += drained;
      break;
    default:
      break;
  }
}

// Drains `volume` megabytes from the oldest items; returns false when the
// update must end (an internal error).
bool drain(TEDataStore_t* store, double volume, bool immediate) {
  double g = volume;
  const double now = TERelativeNow();
  while (g > 0.0 || store->drained != 0) {
    const int index = oldestItem(store);
    if (index < 0) return true;
    TELatencyItem_t* item = store->latencyItems[index];
    const double m = item->volume;
    if (g == 0.0 && m > 0.0) return true;
    if (m < 0.0) {
      item->volume = 0.0;
      return true;
    }
    const bool last = index == store->nrOfLatencyItems - 1;
    if (m > 0.0 || item->marker != 0) {
      const TELatencyItem_t* next = last ? nullptr : store->latencyItems[index + 1];
      const double spanEnd = next != nullptr ? next->time : now + (immediate ? 0.0 : TEBookingTime);
      const double itemTime = item->time;
      double drained = 0.0;
      double rest = 0.0;
      if (g < m) {
        drained = g;
        item->volume = m - g;
        if (std::fabs(item->volume) < TEVolumeTolerance) {
          store->itemRemainder += item->volume;
          item->volume = 0.0;
        }
        item->time = itemTime + (spanEnd - itemTime) * g / m;
      } else {
        drained = m;
        item->volume = 0.0;
        rest = g - m;
        if (std::fabs(rest) < TEVolumeTolerance) {
          store->unmatchedDrain += rest;
          rest = 0.0;
        }
      }
      const int w = item->period;
      if (item->marker != 0 && w < 0) {
        TEReportInternalError(2019);
        return false;
      }
      if (w >= 0 && w < store->nrOfLatencyPeriods) {
        TELatencyPeriod_t* period = &store->latencyPeriods[w];
        const double age = now - itemTime;
        if (item->marker != 0) {
          if (period->markerReached == 0) {
            period->markerLatency = age;
            period->markerReached = 1;
          }
          item->marker = 0;
        } else {
          recordLatency(period, itemTime, age, drained);
        }
      } else if (item->marker != 0) {
        item->marker = 0;
      }
      g = rest;
    }
    if (item->volume != 0.0) continue;
    if (last) {
      store->unmatchedDrain += g;
      return true;
    }
    TEFreeMemory(item);
    store->latencyItems[index] = nullptr;
    store->firstItem = index + 1;
  }
  return true;
}

}  // namespace

void TEUpdateDSLatency(TEDataStore_t* store, YRKBool_t immediate) {
  const double fill = store->resources.value[TE_RES_MEMORY];
  const double excess = fill - store->description->memorySize;
  double added = store->fillAfterGeneration - store->fillAtStepStart;
  double lost = 0.0;
  if (excess > 0.0) {
    if (isSelective(store))
      lost = excess;
    else
      added -= excess;
  }
  added = TESnapVolume(added);
  const bool rateKnown = immediate == 0;
  const double rate = rateKnown && TEBookingTime > 0.0 ? TEBitsPerMegaByte * added / TEBookingTime : 0.0;
  recordGenerated(store, added, rateKnown, rate);

  double g = store->fillAfterGeneration - fill + lost;
  if (std::fabs(g) < TEVolumeTolerance) {
    store->unmatchedDrain += g;
    g = 0.0;
  }
  drain(store, g, immediate != 0);
}
