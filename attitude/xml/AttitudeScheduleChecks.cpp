#include "attitude/config/TimeUtils.h"
#include "attitude/xml/AttitudeSchedule.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace sims {

using namespace ScheduleDefinitions;

namespace {

bool sameRank(const ObservationBlock_s& a, const ObservationBlock_s& b) {
  return a.schedulingPriority == b.schedulingPriority && a.schedulingIteration == b.schedulingIteration;
}

const char* flagText(bool flag) { return flag ? "TRUE" : "FALSE"; }

std::string timeText(double time) {
  std::string text;
  return TimeUtils::formatAbsoluteTime(time, text, TimeUtils::NO_MSECS, TimeUtils::NO_ZULU) ? text : "<invalid>";
}

// "Found 2 attitude blocks", "Found 1 attitude block".
std::string countText(std::size_t count, const char* what) {
  return "Found " + std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

const char* observationTypeText(int type) {
  static const char* const names[] = {"UNDEFINED", "observation", "maintenance", "downlink", "monitoring"};
  return type >= 0 && type <= 4 ? names[type] : "<invalid>";
}

const char* requirementText(int requirement) {
  static const char* const names[] = {"NONE", "PRIME", "RIDER"};
  return requirement >= 0 && requirement <= 2 ? names[requirement] : "<invalid>";
}

}  // namespace

bool AttitudeSchedule::SortHelperFunctor::operator()(const ObservationBlock_s& a, const ObservationBlock_s& b) const {
  return a.schedulingPriority < b.schedulingPriority ||
         (a.schedulingPriority == b.schedulingPriority && a.schedulingIteration < b.schedulingIteration);
}

bool AttitudeSchedule::checkTimingConsistency() {
  bool ok = true;
  auto fail = [&](const char* text, int line) {
    errorAt(text, line);
    ok = false;
  };
  for (std::size_t i = 0; i < attitudeBlocks.size(); ++i) {
    AttitudeBlock_s& block = attitudeBlocks[i];
    if (block.utcStart > block.utcEnd) {
      fail("Attitude block end time before start time", block.lineNumber);
    } else if (block.utcStart == block.utcEnd) {
      fail("Attitude block end time same as start time", block.lineNumber);
      context("Attitude block shall have non-zero duration");
    }
    if (overallStartTime != 0.0 && overallStartTime > block.utcStart) {
      fail("Attitude block start time before overall start time", block.lineNumber);
    }
    if (overallEndTime != 0.0 && overallEndTime < block.utcEnd) {
      fail("Attitude block end time after overall end time", block.lineNumber);
    }
    if (i > 0 && attitudeBlocks[i - 1].utcEnd > block.utcStart) {
      fail(attitudeBlocks[i - 1].utcStart >= block.utcEnd ? "Attitude block before previous block"
                                                          : "Attitude block overlapping with previous block",
           block.lineNumber);
    }
    for (ObservationBlock_s& observation : block.observationBlocks) {
      // An observation cannot outlast the attitude it wants.
      observation.utcStart = std::max(observation.utcStart, block.utcStart);
      observation.utcEnd = std::min(observation.utcEnd, block.utcEnd);
      if (observation.utcStart > observation.utcEnd) {
        fail("Observation block end time before start time", observation.lineNumber);
      } else if (observation.utcStart == observation.utcEnd) {
        fail("Observation block end time same as start time", observation.lineNumber);
        context("Observation block shall have non-zero duration");
      }
      if (observation.utcReference != 0.0 &&
          (observation.utcReference < observation.utcStart || observation.utcReference > observation.utcEnd)) {
        fail("Invalid observation block reference time", observation.lineNumber);
        context("Reference time outside observation time range");
      }
    }
  }
  return ok;
}

// Observations of equal priority and iteration cannot be ordered: they are
// found next to each other once sorted.
bool AttitudeSchedule::sortObservationBlocks() {
  bool ok = true;
  for (AttitudeBlock_s& block : attitudeBlocks) {
    std::vector<ObservationBlock_s>& observations = block.observationBlocks;
    if (observations.size() < 2) continue;
    std::stable_sort(observations.begin(), observations.end(), SortHelperFunctor());
    if (std::adjacent_find(observations.begin(), observations.end(), sameRank) != observations.end()) {
      errorAt("Observations with duplicate scheduling priority found", block.lineNumber);
      context("Considering both priority and iteration values");
      ok = false;
    }
  }
  return ok;
}

bool AttitudeSchedule::getScheduleTimeRange(double& start, double& end) const {
  const bool needsBlocks = overallStartTime == 0.0 || overallEndTime == 0.0;
  if (needsBlocks && attitudeBlocks.empty()) {
    reportError("Cannot get Attitude Schedule time range", 0.0);
    reportInfo("No attitude blocks have been found", 0.0);
    return false;
  }
  start = overallStartTime != 0.0 ? overallStartTime : attitudeBlocks.front().utcStart;
  end = overallEndTime != 0.0 ? overallEndTime : attitudeBlocks.back().utcEnd;
  return true;
}

void AttitudeSchedule::dumpAttitudeSchedule(std::ostream& out) const {
  out << "Attitude Schedule is loaded  = " << flagText(scheduleIsLoaded) << "\n";
  out << "Attitude Schedule has errors = " << flagText(scheduleHasErrors) << "\n";
  if (overallStartTime != 0.0) out << "Overall start time = " << timeText(overallStartTime) << "\n";
  if (overallEndTime != 0.0) out << "Overall end time   = " << timeText(overallEndTime) << "\n";
  out << (attitudeBlocks.empty() ? "No attitude blocks found" : countText(attitudeBlocks.size(), "attitude block"))
      << "\n";
  for (std::size_t i = 0; i < attitudeBlocks.size(); ++i) {
    const AttitudeBlock_s& block = attitudeBlocks[i];
    out << "Attitude block: " << i + 1 << " (index = " << i << ")\n";
    out << "   Block start time = " << timeText(block.utcStart) << "\n";
    out << "   Block end time   = " << timeText(block.utcEnd) << "\n";
    out << "   Attitude valid   = " << flagText(block.valid) << "\n";
    const std::vector<ObservationBlock_s>& observations = block.observationBlocks;
    out << "   "
        << (observations.empty() ? "No observation blocks found" : countText(observations.size(), "observation block"))
        << "\n";
    for (std::size_t k = 0; k < observations.size(); ++k) {
      const ObservationBlock_s& observation = observations[k];
      out << "   Observation block: " << k + 1 << " (index = " << k << ")\n";
      out << "      Observation type     = " << observationTypeText(observation.observationType) << "\n";
      out << "      Observation mnemonic = " << observation.mnemonic << "\n";
      out << "      Attitude requirement = " << requirementText(observation.attitudeRequirement) << "\n";
      const std::vector<std::string>& names = observation.subsystemNames;
      out << "      " << (names.empty() ? "No subsystem names found" : countText(names.size(), "subsystem name"))
          << "\n";
      for (const std::string& name : names) out << "         Subsystem name = " << name << "\n";
      out << "      Scheduling priority  = " << observation.schedulingPriority << "\n";
      out << "      Scheduling iteration = " << observation.schedulingIteration << "\n";
      out << "      Block start time     = " << timeText(observation.utcStart) << "\n";
      out << "      Block end time       = " << timeText(observation.utcEnd) << "\n";
      if (std::fabs(observation.utcReference) > 1e-6) {
        out << "      Reference time       = " << timeText(observation.utcReference) << "\n";
      }
      out << "      Observation valid    = " << flagText(observation.valid) << "\n";
    }
  }
}

}  // namespace sims
