// Event-based observations: OBS_START/OBS_END pairs with an event-relative end
// turned into absolute windows, checked for minimum duration and overlaps, and
// written as new absolute entry pairs; then the overlap scan of all observations.
#include <algorithm>
#include <cstring>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHErrorHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Common/TimelineUtils.h"
#include "YRK/YRKNG/src/CommandGeneration/ExperimentDefinition.h"
#include "YRK/YRKNG/src/CommandGeneration/InputReaderExt.h"
#include "YRK/YRKNG/src/CommandGeneration/ObservationDefinition.h"

namespace yrkng {

namespace {
// Occurrences this close outside the timeline are moved onto its bounds.
const double TIMELINE_TOLERANCE = 0.5;
// Map keys join labels with a character no label holds.
const char KEY_SEPARATOR = '\x1f';

void reportResolution(int severity, const std::string& text) {
  EHReportErrorString(EH_BUFFERED, severity, YRK_TRACE_NONE, "%s", text.c_str());
}

double propagationDelay() { return EHPropDelayDefined != 0 ? EHPropagationDelay : 0.0; }

double withPropagation(double value, int timeRef, double delay) {
  switch (timeRef) {
    case IR_UTC_PLUS_PD: return value + delay;
    case IR_UTC_MINUS_PD: return value - delay;
    case IR_UTC_PLUS_2PD: return value + 2 * delay;
    case IR_UTC_MINUS_2PD: return value - 2 * delay;
    default: return value;
  }
}

std::string itl(double date) { return TimelineUtils::dateStringITL(date); }

std::string dateText(double date) {
  char text[64] = "";
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, text, date);
  return text;
}

const IRObservationDef_s* observationOf(const InputReaderExt::obsTimelineEntries_t& entries) {
  return entries.start->observationDef;
}

bool hasModule(const IRObservationDef_s* observation) { return observation->hasModule == 1; }

std::string scheduled(const std::string& experiment, const std::string& observation, const std::string& module,
                      double start, double end) {
  return "Experiment " + experiment + " observation " + observation +
         (module.empty() ? "" : " on module " + module) + " scheduled " + itl(start) + " to " + itl(end);
}

bool sameObservation(const IRObservationDef_s* a, const IRObservationDef_s* b) {
  return YRKCompareLabels(a->observation, b->observation) != 0;
}

bool differentModules(const IRObservationDef_s* a, const IRObservationDef_s* b) {
  if (hasModule(a) != hasModule(b)) return true;
  return hasModule(a) && !YRKCompareLabels(a->module, b->module);
}

// Files the pair under its experiment (and module) and under its observation.
void file(const InputReaderExt::obsTimelineEntries_t& entries, std::vector<InputReaderExt::TimeWindow_t> windows,
          InputReaderExt::WindowMap& groups, InputReaderExt::WindowMap& observations) {
  const IRObservationDef_s* observation = observationOf(entries);
  const std::string module = hasModule(observation) ? observation->module : "";
  const std::string groupKey = std::string(observation->experiment) + KEY_SEPARATOR + module;
  InputReaderExt::WindowGroup& group = groups[groupKey];
  group.experiment = observation->experiment;
  group.module = module;
  group.pairs.push_back({entries, windows});
  InputReaderExt::WindowGroup& same =
      observations[std::string(observation->experiment) + KEY_SEPARATOR + observation->observation];
  same.experiment = observation->experiment;
  same.pairs.push_back({entries, windows});
}
}  // namespace

bool InputReaderExt::checkOverlappingWindows(const TimeWindow_t& first, const TimeWindow_t& second) {
  return checkOverlappingWindows(first.start, first.end, second.start, second.end);
}

bool InputReaderExt::checkOverlappingWindows(double firstStart, double firstEnd, double secondStart,
                                             double secondEnd) {
  return firstEnd > secondStart && secondEnd > firstStart;
}

bool InputReaderExt::resolveEventBasedObs() {
  const double delay = propagationDelay();
  double maxPositive = 0.0;
  double minNegative = 0.0;
  for (int i = 0; i < IRNrOfTimelineEntries; ++i) {
    const IRTimelineEntry_s* entry = IRTimelineEntry[i];
    if (entry == nullptr || entry->eventEntry == nullptr) continue;
    const IREventEntry_t* event = entry->eventEntry;
    const double offset = withPropagation(event->hasDelta != 0 ? event->deltaTime : 0.0, event->timeRef, delay);
    if (offset > 0) maxPositive = std::max(maxPositive, offset);
    if (offset < 0) minNegative = std::min(minNegative, offset);
  }
  const double reference = IRGetTimelineRefDate();
  timelineStart = reference + IRGetTimelineStartTime();
  timelineEnd = reference + IRGetTimelineEndTime();
  eventSearchStart = timelineStart - maxPositive - TIMELINE_TOLERANCE;
  eventSearchEnd = timelineEnd - minNegative + TIMELINE_TOLERANCE;

  WindowMap groups;
  WindowMap observations;
  if (!resolveEventsBasedObsToTimeWindows(eventBasedObs, groups, observations)) return false;
  for (auto& group : groups)
    if (!resolveGroup(group.second, observations)) return false;
  if (!resolveTimeBasedObsToTimeWindows(timeBasedObs, groups, observations)) return false;
  checkObservationsOverlaps(groups);

  timeBasedObs.clear();
  for (const obsTimelineEntries_t& pair : eventBasedObs) {
    for (int i = 0; i < IRNrOfTimelineEntries; ++i)
      if (IRTimelineEntry[i] == pair.start || IRTimelineEntry[i] == pair.end) IRTimelineEntry[i] = nullptr;
    IRCleanupEntry(pair.start);
    if (pair.end != pair.start) IRCleanupEntry(pair.end);
  }
  eventBasedObs.clear();
  return true;
}

bool InputReaderExt::resolveGroup(WindowGroup& group, WindowMap& observations) {
  ExperimentDefinition* experiment = getExperiment(group.experiment.c_str());
  if (experiment == nullptr) {
    EHReportErrorString(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                        "Resolving Observation Event : Could not find experiment %s", group.experiment.c_str());
    return false;
  }
  // The windows of the group are checked against those accepted before them.
  std::vector<observationWindowList>& pairs = group.pairs;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const char* label = observationOf(pairs[i].entries)->observation;
    if (experiment->getObservationDefinition(label) == nullptr) {
      EHReportErrorString(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE,
                          "Resolving Observation Event : Could not find observation %s", label);
      return false;
    }
    if (!accepted(group, pairs, i, label, observations)) return false;
  }
  return true;
}

bool InputReaderExt::accepted(const WindowGroup& group, std::vector<observationWindowList>& pairs, size_t index,
                              const std::string& observation, WindowMap& observations) {
  ExperimentDefinition* experiment = getExperiment(group.experiment.c_str());
  const double minimum = experiment->getObservationDefinition(observation)->getMinimumDuration();
  observationWindowList& pair = pairs[index];
  const IRObservationDef_s* record = observationOf(pair.entries);
  std::vector<TimeWindow_t>& windows = pair.windows;
  for (size_t k = 0; k < windows.size();) {
    const TimeWindow_t w = windows[k];
    const std::string opening = scheduled(group.experiment, observation, group.module, w.start, w.end);
    bool dropped = false;
    if (minimum > w.end - w.start) {
      char text[512];
      std::snprintf(text, sizeof text, "Minimum duration %.0f violated: Exp %s Obs %s scheduled %s to %s", minimum,
                    group.experiment.c_str(), observation.c_str(), dateText(w.start).c_str(),
                    dateText(w.end).c_str());
      reportResolution(YRK_SEVERITY_WARNING, text);
      reportResolution(YRK_SEVERITY_INFO, "Observation not inserted into timeline");
      dropped = true;
    }
    for (size_t e = 0; !dropped && e < k; ++e)
      if (checkOverlappingWindows(w, windows[e])) {
        reportResolution(YRK_SEVERITY_ERROR, opening + " overlaps with internal period " + itl(windows[e].start) +
                                                 " to " + itl(windows[e].end));
        dropped = true;
      }
    for (size_t p = 0; !dropped && p < index; ++p)
      for (const TimeWindow_t& other : pairs[p].windows) {
        if (!checkOverlappingWindows(w, other)) continue;
        const IRObservationDef_s* otherRecord = observationOf(pairs[p].entries);
        reportResolution(YRK_SEVERITY_ERROR, opening + " overlaps with " +
                                                 (sameObservation(record, otherRecord)
                                                      ? std::string("itself")
                                                      : "observation " + std::string(otherRecord->observation)) +
                                                 " from " + itl(other.start) + " to " + itl(other.end));
        dropped = true;
        break;
      }
    if (!dropped) {
      const WindowGroup& same = observations[group.experiment + KEY_SEPARATOR + observation];
      for (const observationWindowList& earlier : same.pairs) {
        if (earlier.entries.start == pair.entries.start && earlier.entries.end == pair.entries.end) break;
        if (!differentModules(record, observationOf(earlier.entries))) continue;
        // The earlier pair's accepted windows live in its group.
        for (const TimeWindow_t& other : earlier.windows) {
          if (!checkOverlappingWindows(w, other)) continue;
          reportResolution(YRK_SEVERITY_ERROR, scheduled(group.experiment, observation, "", w.start, w.end) +
                                                   " overlaps with itself from " + itl(other.start) + " to " +
                                                   itl(other.end));
          dropped = true;
          break;
        }
        if (dropped) break;
      }
    }
    if (dropped) {
      windows.erase(windows.begin() + static_cast<long>(k));
      continue;
    }
    createObservationPair(pair.entries, w, k);
    ++k;
  }
  // The observation map keeps this pair's accepted windows for later checks.
  for (observationWindowList& same : observations[group.experiment + KEY_SEPARATOR + observation].pairs)
    if (same.entries.start == pair.entries.start && same.entries.end == pair.entries.end) same.windows = windows;
  return true;
}

bool InputReaderExt::resolveToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups,
                                          WindowMap& observations, bool eventBased) {
  for (obsTimelineEntries_t& pair : pairs) {
    std::vector<TimeWindow_t> windows;
    if (!(eventBased ? extractEventTimes(pair, windows) : extractTimes(pair, windows))) return false;
    file(pair, windows, groups, observations);
  }
  return true;
}

bool InputReaderExt::resolveEventsBasedObsToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups,
                                                        WindowMap& observations) {
  return resolveToTimeWindows(pairs, groups, observations, true);
}

bool InputReaderExt::resolveTimeBasedObsToTimeWindows(std::vector<obsTimelineEntries_t>& pairs, WindowMap& groups,
                                                      WindowMap& observations) {
  return resolveToTimeWindows(pairs, groups, observations, false);
}

bool InputReaderExt::extractEventTimes(obsTimelineEntries_t& pair, std::vector<TimeWindow_t>& windows) {
  if (pair.start->timeKind != IR_EVENT_ENTRY || pair.start->eventEntry == nullptr) {
    reportResolution(
        YRK_SEVERITY_ERROR,
        "Resolving Observation Event : Cannot mix absolute time observation start with event observation end");
    return false;
  }
  std::vector<double> starts;
  if (!getEventTimes(pair.start->eventEntry, starts)) return false;
  if (pair.end->timeKind != IR_EVENT_ENTRY || pair.end->eventEntry == nullptr) {
    reportResolution(
        YRK_SEVERITY_ERROR,
        "Resolving Observation Event : Cannot mix absolute time observation end with event observation start");
    return false;
  }
  std::vector<double> ends;
  if (!getEventTimes(pair.end->eventEntry, ends)) return false;
  size_t j = 0;
  for (double start : starts) {
    if (j >= ends.size()) break;
    while (j < ends.size() && start > ends[j]) ++j;
    if (j >= ends.size()) {
      EHReportErrorString(EH_BUFFERED, YRK_SEVERITY_ERROR, YRK_TRACE_NONE, "Resolving Observation Event : %s",
                          ("Could not resolve final OBS_END for Observation " +
                           std::string(observationOf(pair)->observation) + " and Event " +
                           pair.end->eventEntry->eventLabel)
                              .c_str());
      break;
    }
    windows.push_back({start, ends[j]});
    ++j;
  }
  return true;
}

bool InputReaderExt::extractTimes(obsTimelineEntries_t& pair, std::vector<TimeWindow_t>& windows) {
  if (pair.start->timeKind != IR_TIME_ENTRY || pair.start->timeEntry == nullptr) {
    reportResolution(YRK_SEVERITY_ERROR,
                     "Resolving Observation  : Cannot mix absolute time observation start with event observation end");
    return false;
  }
  if (pair.end->timeKind != IR_TIME_ENTRY || pair.end->timeEntry == nullptr) {
    reportResolution(YRK_SEVERITY_ERROR,
                     "Resolving Observation  : Cannot mix absolute time observation end with event observation start");
    return false;
  }
  const double reference = IRGetTimelineRefDate();
  windows.push_back({pair.start->timeEntry->time + reference, pair.end->timeEntry->time + reference});
  return true;
}

void InputReaderExt::checkObservationsOverlaps(WindowMap& groups) {
  for (auto& group : groups) {
    std::vector<ObsTimeWindow_t> flat;
    for (const observationWindowList& pair : group.second.pairs)
      for (const TimeWindow_t& w : pair.windows) flat.push_back({pair.entries, w.start, w.end});
    std::sort(flat.begin(), flat.end(),
              [](const ObsTimeWindow_t& a, const ObsTimeWindow_t& b) { return a.start < b.start; });
    size_t i = 0;
    while (i < flat.size()) {
      size_t next = i + 1;
      while (next < flat.size() && checkOverlappingWindows(flat[i].start, flat[i].end, flat[next].start, flat[next].end)) {
        reportOverlappingObservations(flat[i], flat[next]);
        ++next;
      }
      i = next;
    }
  }
}

void InputReaderExt::reportOverlappingObservations(const ObsTimeWindow_t& first, const ObsTimeWindow_t& second) {
  const IRObservationDef_s* a = observationOf(first.entries);
  const IRObservationDef_s* b = observationOf(second.entries);
  reportResolution(YRK_SEVERITY_ERROR, scheduled(a->experiment, a->observation, "", first.start, first.end) +
                                           (sameObservation(a, b) ? std::string(" overlaps with itself from ")
                                                                  : " overlaps with observation " +
                                                                        std::string(b->observation) + " from ") +
                                           itl(second.start) + " to " + itl(second.end));
}

void InputReaderExt::createObservationPair(obsTimelineEntries_t& pair, const TimeWindow_t& window,
                                           size_t windowIndex) {
  const double delay = propagationDelay();
  const double reference = IRGetTimelineRefDate();
  IRTimelineEntry_s* copies[2] = {nullptr, nullptr};
  IRTimelineEntry_s* sides[2] = {pair.start, pair.end};
  const double times[2] = {window.start, window.end};
  for (int side = 0; side < 2; ++side) {
    IRTimelineEntry_s* copy = TimelineUtils::copyTimelineEntry(sides[side]);
    if (copy == nullptr) return;
    auto* timeEntry = static_cast<IRTimeEntry_t*>(IR_ALLOCATE(sizeof(IRTimeEntry_t)));
    if (timeEntry == nullptr) {
      IRFreeTimelineEntry(copy);
      return;
    }
    IRinitTimeEntry(timeEntry);
    timeEntry->time = times[side] - reference;
    if (const IREventEntry_t* event = copy->eventEntry) {
      // The entry keeps its event reference for the reports.
      timeEntry->fromEvent = 1;
      std::memcpy(timeEntry->eventLabel, event->eventLabel, sizeof timeEntry->eventLabel);
      timeEntry->eventKind = event->kind;
      if (event->kind == IR_COUNTED_EVENT) timeEntry->eventCount = event->countFrom;
      if (event->kind == IR_GENERIC_EVENT ||
          (event->kind == IR_SPECIFIC_EVENT && event->resolveMode != IR_RESOLVE_ORIGINAL)) {
        timeEntry->hasOccurrence = 1;
        timeEntry->occurrence = static_cast<int>(windowIndex) + 1;
      }
      timeEntry->resolveMode = event->resolveMode;
      timeEntry->deltaTime = withPropagation(event->hasDelta != 0 ? event->deltaTime : 0.0, event->timeRef, delay);
      timeEntry->hasDelta = timeEntry->deltaTime != 0.0 ? 1 : 0;
      timeEntry->hasWindow = event->hasWindow;
      timeEntry->earliestOffset = event->earliestOffset;
      timeEntry->latestOffset = event->latestOffset;
      IRFreeEventEntry(copy->eventEntry);
      copy->eventEntry = nullptr;
    }
    if (copy->timeEntry != nullptr) IRFreeTimeEntry(copy->timeEntry);
    copy->timeEntry = timeEntry;
    copy->timeKind = IR_TIME_ENTRY;
    copy->observationDef->startTime = timeEntry->time;
    copy->observationDef->duration = window.end - window.start;
    if (IRAddExistingTimelineEntry(copy) == nullptr) {
      IRFreeTimelineEntry(copy);
      return;
    }
    copies[side] = copy;
  }
  copies[0]->observationDef->definition = copies[1];
}

}  // namespace yrkng
