#include "attitude/events/EventHandler.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/model/AttitudeProfileList.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace sims {

namespace {

constexpr double kMaxGridSteps = 1e8;

const char kWindowsContext[] = "When computing event windows";

// Folds a value into a window's extremes. In the wrapped order of a periodic
// range whose minimum exceeds its maximum, values at or above the middle of
// the two limits come before values below it.
void foldValue(const EventHandler::EventData_s& record, double value, double& low, double& high) {
  if (!record.rangeWrapped) {
    low = std::min(low, value);
    high = std::max(high, value);
    return;
  }
  const double middle = record.rangeMidValue;
  if ((low < middle && value > middle) || (value < low && !(low > middle && value < middle))) low = value;
  if ((high > middle && value < middle) || (value > high && !(high < middle && value > middle))) high = value;
}

// Opens, extends or closes the event's window with the state of one grid time.
void updateWindow(const EventHandler::EventDef_s& kind, EventHandler::EventData_s& record,
                  EventDefinitions::EventData_s& result, double t, bool state, double value) {
  if (state) {
    if (!record.lastState) {
      record.windowStart = t;
      if (kind.isParametric) {
        record.windowMinValue = value;
        record.windowMaxValue = value;
      }
      record.lastState = true;
    } else if (kind.isParametric) {
      foldValue(record, value, record.windowMinValue, record.windowMaxValue);
    }
    return;
  }
  if (!record.lastState) return;
  EventDefinitions::EventWindow_s window;
  window.startTime = record.windowStart;
  window.endTime = t;
  window.valuesDefined = kind.isParametric;
  if (kind.isParametric) {
    window.valueMin = record.windowMinValue;
    window.valueMax = record.windowMaxValue;
  }
  result.windows.push_back(window);
  record.lastState = false;
  record.windowStart = 0.0;
  if (kind.isParametric) record.windowMinValue = 0.0;
}

}  // namespace

// The grid of one segment and the definitions its environment records are
// computed with.
struct EventHandler::WindowGrid {
  std::unique_ptr<PositionDefinition> spacecraft;
  std::unique_ptr<PositionDefinition> sun;
  std::unique_ptr<DirectionDefinition> spacecraftToSun;
  double segmentEnd = 0.0;
  double rangeShare = 0.0;
  double sampleStep = 0.0;
};

bool EventHandler::computeEvents(const std::vector<int>& eventIndices, AttitudeProfileList& profiles, double fromTime,
                                 double toTime, std::vector<EventDefinitions::EventData_s>& results) const {
  auto refuse = [this](const std::string& text, const char* explanation = nullptr) {
    reportError(text, 0.0);
    if (explanation != nullptr) reportInfo(explanation, 0.0);
    reportInfo(kWindowsContext, 0.0);
    return false;
  };
  if (eventIndices.empty()) return refuse("No events defined in index list");
  for (int index : eventIndices) {
    if (!checkIndex(index)) return false;
  }
  double listStart = 0.0;
  double listEnd = 0.0;
  if (profiles.getListHasGaps()) return refuse("Attitude profile list has gaps");
  if (profiles.getNrOfProfiles() == 0) return refuse("Empty attitude profile list provided");
  if (!profiles.getStartTime(listStart)) return refuse("Cannot get profile list start time");
  if (!profiles.getEndTime(listEnd)) return refuse("Cannot get profile list end time");
  if (fromTime != 0.0 && fromTime < listStart) return refuse("Start time before profile time range");
  if (fromTime != 0.0 && fromTime > listEnd) return refuse("Start time after profile time range");
  if (toTime != 0.0 && toTime < listStart) return refuse("End time before profile time range");
  if (toTime != 0.0 && toTime > listEnd) return refuse("End time after profile time range");
  const double computeStart = fromTime != 0.0 ? fromTime : listStart;
  const double computeEnd = toTime != 0.0 ? toTime : listEnd;
  if (computeStart > computeEnd)
    return refuse("Invalid computation time range found", "Range end time before start time");
  if (computeStart == computeEnd)
    return refuse("No computation time range defined", "Start time and end time are the same");

  double steps[2] = {0.0, 0.0};
  const ConfigDefinitions::ParameterID_e ids[2] = {ConfigDefinitions::PID_EW_COMPUTETIMESTEP,
                                                   ConfigDefinitions::PID_EW_PROFILETIMESTEP};
  const char* const names[2] = {"EW_COMPUTETIMESTEP", "EW_PROFILETIMESTEP"};
  for (int i = 0; i < 2; ++i) {
    const ConfigDefinitions::ParameterValue_s* parameter = getParameterValue(ids[i]);
    if (parameter == nullptr) return refuse(std::string("Cannot get configuration parameter ") + names[i]);
    steps[i] = parameter->doubleValue;
    if (!(steps[i] > 0.0)) {
      return refuse(std::string("Invalid configuration parameter ") + names[i],
                    steps[i] < 0.0 ? "Negative delta time value not allowed" : "Zero delta time value not allowed");
    }
  }
  // Every grid step evaluates the environment and every event: a step too
  // small for the range would not end in any useful time.
  std::int64_t gridSteps = 0;
  const ConfigHandler* handler = config();
  if (handler == nullptr || !handler->checkStepCount(ConfigDefinitions::PID_EW_COMPUTETIMESTEP,
                                                     computeEnd - computeStart, steps[0], kMaxGridSteps, gridSteps)) {
    reportInfo(kWindowsContext, 0.0);
    return false;
  }

  std::vector<EventData_s> records(eventIndices.size());
  for (std::size_t i = 0; i < eventIndices.size(); ++i) {
    if (!getEventRuntimeData(&eventConfigs[eventIndices[i]], records[i])) return false;
  }
  results.assign(eventIndices.size(), EventDefinitions::EventData_s());
  for (int j = 0; j < profiles.getNrOfProfiles(); ++j) {
    const double profileStart = profiles.getProfileStartTime(j);
    const double profileEnd = profiles.getProfileEndTime(j);
    if (computeStart >= profileEnd) continue;
    if (profileStart >= computeEnd) break;
    if (!processProfile(eventIndices, profiles, std::max(computeStart, profileStart), std::min(computeEnd, profileEnd),
                        profileEnd >= computeEnd, steps[0], steps[1], records, results)) {
      reportInfo(kWindowsContext, 0.0);
      return false;
    }
  }
  return true;
}

// Steps one segment on its own grid from its start; the last segment ends
// with a pass at its end that closes every open window, the others leave
// their windows open for the next segment.
bool EventHandler::processProfile(const std::vector<int>& eventIndices, AttitudeProfileList& profiles,
                                  double segmentStart, double segmentEnd, bool lastSegment, double gridStep,
                                  double sampleStep, std::vector<EventData_s>& records,
                                  std::vector<EventDefinitions::EventData_s>& results) const {
  WindowGrid grid;
  if (!makeEnvironmentDefinitions(grid.spacecraft, grid.sun, grid.spacecraftToSun)) return false;
  grid.segmentEnd = segmentEnd;
  grid.rangeShare = PROFILE_FACTOR * (segmentEnd - segmentStart);
  grid.sampleStep = sampleStep;
  const double endGuard = segmentEnd - std::min(grid.rangeShare, TIME_STEP_FACTOR * gridStep);
  bool first = FORCE_FIRST_SAMPLE;
  // Grid times from the start rather than by repeated addition, so that long
  // segments do not drift.
  for (long k = 0;; ++k) {
    const double t = segmentStart + static_cast<double>(k) * gridStep;
    if (t > endGuard) break;
    if (!evaluateWindowStep(eventIndices, profiles, grid, t, first, false, records, results)) return false;
    first = false;
  }
  if (!lastSegment) return true;
  return evaluateWindowStep(eventIndices, profiles, grid, segmentEnd, first, true, records, results);
}

bool EventHandler::evaluateWindowStep(const std::vector<int>& eventIndices, AttitudeProfileList& profiles,
                                      WindowGrid& grid, double t, bool first, bool ending,
                                      std::vector<EventData_s>& records,
                                      std::vector<EventDefinitions::EventData_s>& results) const {
  const AttitudeValue attitude = profiles.getAttitudeValue(t, AttitudeProfile::BODY_RATE);
  if (!attitude.getValueDefined()) {
    reportError("Cannot get attitude value from profile list", 0.0);
    return false;
  }
  EnvironmentData_s environment;
  if (!getEnvironmentData(t, attitude, *grid.spacecraft, *grid.sun, *grid.spacecraftToSun, environment)) return false;
  for (std::size_t i = 0; i < eventIndices.size(); ++i) {
    const EventConfig_s& event = eventConfigs[eventIndices[i]];
    const EventDef_s& kind = eventDefList[event.type];
    EventData_s& record = records[i];
    bool state = false;
    double value = 0.0;
    if (!processEventState(t, environment, &event, &kind, &record, state, value)) {
      resetRecordState(&event, &record);
      return false;
    }
    if (kind.isParametric && event.getProfile && (first || ending || t >= record.nextSampleTime) &&
        !sampleValue(event, kind, record, t, value, grid, results[i])) {
      return false;
    }
    updateWindow(kind, record, results[i], t, state && !ending, value);
  }
  return true;
}

bool EventHandler::sampleValue(const EventConfig_s& event, const EventDef_s& kind, EventData_s& record, double t,
                               double value, const WindowGrid& grid, EventDefinitions::EventData_s& result) const {
  ParameterProfile& profile = result.parameterProfile;
  if (!profile.getProfileDefined()) {
    if (kind.unitType != UNIT_NONE) {
      std::string unit = event.outputUnitDefined ? event.outputUnit : kind.defaultUnit;
      if (unit.empty() && !getDefaultUnit(kind.unitType, unit)) {
        reportFatal("Default unit not found", 0.0);
        return false;
      }
      profile.setParameterUnit(unit);
    }
    if (kind.isPeriodic) profile.setProfilePeriodic(record.period, record.rangeStart);
  }
  if (!profile.addParameterSample({t, value})) {
    reportFatal("Cannot add parameter sample to profile", 0.0);
    return false;
  }
  const double step = event.timeStepDefined ? event.timeStep : grid.sampleStep;
  const double next = t + step;
  const bool closeToEnd =
      next < grid.segmentEnd && next > grid.segmentEnd - std::min(grid.rangeShare, PARAMETER_FACTOR * step);
  record.nextSampleTime = closeToEnd ? grid.segmentEnd : next;
  return true;
}

}  // namespace sims
