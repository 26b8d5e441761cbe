#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/extevents/ExtEventInstance.h"
#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sims {

namespace {
const char kPlusYDirState[] = "YDIR_FLAG_START";
const char kMinusYDirState[] = "YDIR_FLAG_END";
}  // namespace

std::vector<double> TimelineHandler::yDirTimes(const char* state, double from, double to) const {
  std::vector<double> times;
  ExtEventTimeline* store = eventStore();
  if (store != nullptr) store->getEventsTimeWindow(state, from, to, times, false);
  std::sort(times.begin(), times.end());
  return times;
}

std::vector<double> TimelineHandler::getPlusYDirTimesList(double from, double to) const {
  return yDirTimes(kPlusYDirState, from, to);
}

std::vector<double> TimelineHandler::getMinusYDirTimesList(double from, double to) const {
  return yDirTimes(kMinusYDirState, from, to);
}

std::vector<double> TimelineHandler::filterYDirTimesListByTime(const std::vector<double>& times, double time) {
  std::vector<double> kept;
  for (double t : times) {
    if (t <= time) kept.push_back(t);
  }
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

bool TimelineHandler::getYDirFlag(const std::vector<double>& plusTimes, const std::vector<double>& minusTimes,
                                  double time) {
  const std::vector<double> plus = filterYDirTimesListByTime(plusTimes, time);
  const std::vector<double> minus = filterYDirTimesListByTime(minusTimes, time);
  if (plus.empty() && minus.empty()) throw std::runtime_error("No Y dir flag set yet");
  const double latestPlus = plus.empty() ? 0.0 : plus.back();
  const double latestMinus = minus.empty() ? 0.0 : minus.back();
  return latestPlus < latestMinus;
}

// A nadir block with an open y-direction takes the direction of the latest
// flag event at or before the time: plus Y after a start event, minus Y after
// an end event.
void TimelineHandler::updateYDirFlagInNadirBlock(PointingBlock& block, double time,
                                                 const std::vector<double>& plusTimes,
                                                 const std::vector<double>& minusTimes) {
  using Mode = BlockDefinition::MissionPointingMode_e;
  using YDir = BlockDefinition::YDir_e;
  BlockDefinition* definition = block.getBlockDefinition();
  Mode mode = Mode::GENERIC;
  if (definition == nullptr || !definition->getMissionPointingMode(mode) || mode != Mode::NADIR_YDIR_AUTO ||
      definition->getPhaseAngleYDir() != YDir::UNDEFINED) {
    return;
  }
  DirectionDefinition scAxis(registry);
  DirectionDefinition inertialAxis(registry);
  double angle = 0.0;
  definition->getPhaseAngleAlignAxis(scAxis, inertialAxis, angle);
  bool minusY = false;
  try {
    minusY = getYDirFlag(plusTimes, minusTimes, time);
  } catch (const std::runtime_error&) {
    messageHandler.reportInfo("No YDir event flag found", 0.0);
    messageHandler.reportError("Using Positive YDir for Nadir pointing blocks with auto YDir", 0.0);
  }
  definition->setMissionPointingMode(minusY ? Mode::NADIR_MINUS_Y : Mode::NADIR_PLUS_Y);
  scAxis.setCoordinates(0.0, minusY ? -1.0 : 1.0, 0.0, std::string("SC"));
  definition->setPhaseAngleAlignAxis(scAxis, inertialAxis, false);
  definition->setPhaseAngleYDir(minusY ? YDir::MINUS_Y : YDir::PLUS_Y);
}

bool TimelineHandler::updateYDirFlagInNadirBlocks() {
  double start = 0.0;
  double end = 0.0;
  getTimelineTimeRange(start, end);
  const std::vector<double> plus = getPlusYDirTimesList(start, end);
  const std::vector<double> minus = getMinusYDirTimesList(start, end);
  for (PointingBlock& block : pointingBlocks) updateYDirFlagInNadirBlock(block, block.getStartTime(), plus, minus);
  return true;
}

std::string TimelineHandler::formatBlockInRelTime(double time, const std::string& eventState) const {
  ExtEventInstance event(0.0, "", 0);
  ExtEventTimeline* store = eventStore();
  if (store == nullptr || !store->getClosestEventByYrkState(time, eventState, event)) {
    throw std::runtime_error("Could not find closest event " + eventState);
  }
  std::string delta;
  if (!TimeUtils::formatRelativeTime(std::round(time - event.getEventTime()), delta, TimeUtils::NO_MSECS,
                                     TimeUtils::NO_SIGN, TimeUtils::USE_DOY)) {
    throw std::runtime_error("Could not format event delta time for event " + eventState);
  }
  return eventState + "(" + delta + ")";
}

}  // namespace sims
