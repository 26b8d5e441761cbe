#include "interface/engines/environment/EclipseExtEvents.h"

#include <stdexcept>

#include <fmt/core.h>

#include "interface/reporting/ReportHelper.h"

bool EclipseExtEvents::init(const std::string& eclipseEvent, const std::string& penumbraEvent, double penumbraFactor) {
  eclipsePeriods_.clear();
  eclipsePeriods_ = getEvents(eclipseEvent);
  penumbraPeriods_.clear();
  penumbraPeriods_ = getEvents(penumbraEvent);
  penumbraFactor_ = 0.5;
  // Written so that NaN is refused too: it would make every penumbra flux NaN.
  if (!(penumbraFactor >= 0.0 && penumbraFactor <= 1.0)) {
    throw std::runtime_error(
        fmt::format("The external penumbra factor '{:f}' should be a value between 0 and 1", penumbraFactor));
  }
  penumbraFactor_ = penumbraFactor;
  eclipseIndex_ = 0;
  penumbraIndex_ = 0;
  return !eclipsePeriods_.empty() || !penumbraPeriods_.empty();
}

std::vector<EclipseExtEvents::TimeInterval_s> EclipseExtEvents::getEvents(const std::string& event) const {
  if (event.empty()) return {};
  return createPeriods(source_->getEventStates(event), source_->getTimelineStartTime(),
                       source_->getTimelineEndTime(), source_->dueTolerance());
}

bool EclipseExtEvents::isInPeriod(const std::vector<TimeInterval_s>& periods, std::size_t& index,
                                  double time) const {
  const double applied = time + source_->dueTolerance();
  while (index < periods.size() && periods[index].end <= applied) ++index;
  if (index >= periods.size()) return false;
  return periods[index].start <= applied;
}

void EclipseExtEvents::checkIfEclipseEventsIntersect(ReportHelper* report) const {
  // A period holds its start and not its end: a penumbra starting where an
  // umbra ends, or ending where one starts, shares no instant with it.
  const auto startsWithin = [](double start, const TimeInterval_s& period) {
    return period.start <= start && start < period.end;
  };
  const auto endsWithin = [](double end, const TimeInterval_s& period) {
    return period.start < end && end <= period.end;
  };
  // A penumbra around its umbra is the usual shadow, also when its bounds
  // meet the umbra's: an eclipse under way when the timeline starts (or
  // still under way when it ends) has both periods cut to that instant.
  const auto encloses = [](const TimeInterval_s& penumbra, const TimeInterval_s& umbra) {
    return penumbra.start <= umbra.start && umbra.end <= penumbra.end;
  };
  for (const TimeInterval_s& penumbra : penumbraPeriods_) {
    for (const TimeInterval_s& umbra : eclipsePeriods_) {
      if (!startsWithin(penumbra.start, umbra) && !endsWithin(penumbra.end, umbra)) continue;
      if (encloses(penumbra, umbra)) continue;
      report->logWarn("The umbra and penumbra events intersect");
      report->logInfo("Umbra events at [" + source_->double2date(umbra.start) + ", " + source_->double2date(umbra.end) +
                      "]");
      report->logInfo("Penumbra events at [" + source_->double2date(penumbra.start) + ", " +
                      source_->double2date(penumbra.end) + "]");
    }
  }
}
