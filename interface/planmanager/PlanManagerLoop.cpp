// The plan manager's simulation loop: the period, the steps driving the
// attitude, environment and experiment engines, and the subscribers' calls.

#include <fmt/core.h>

#include "attitude/config/TimeUtils.h"
#include "interface/engines/interfaces/AttitudeEngine.h"
#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"

namespace {

// A time as text without milliseconds and zone letter.
std::string plainText(double time) { return sims::TimeUtils::absoluteTimeToStr(time); }

std::string periodText(AbsTime start, AbsTime end) { return start.toString() + " - " + end.toString(); }

// The loop's steps as the handler sees them: a message repeated at step after
// step is reported once, and its run once more when it ends. The runs still
// going are reported when the loop ends, however it ends.
class SteppedMessages {
public:
  explicit SteppedMessages(ReportHandler& handler) : handler_(handler) {}
  ~SteppedMessages() {
    try {
      end();
    } catch (...) {
      // Unwinding already: the run's own failure is the one that counts.
    }
  }
  SteppedMessages(const SteppedMessages&) = delete;
  SteppedMessages& operator=(const SteppedMessages&) = delete;

  void begin(double t) { handler_.beginStep(AbsTime(t)); }
  void endStep() { handler_.endStep(); }
  void end() {
    if (ended_) return;
    ended_ = true;
    handler_.endSteps();
  }

private:
  ReportHandler& handler_;
  bool ended_ = false;
};

}  // namespace

int PlanManagerEngine::executeTimeline() {
  if (!hasSession() || !enginesSetUp()) return -1;
  const sessionConfiguration_s session = appConfig_->getSessionConfig();
  writtenOutputFiles_.clear();
  if (!session.simulateTimeline) {
    logInfo("Simulation skipped because disabled by the user");
    return -1;
  }
  logInfo("STARTING SIMULATION");
  if (ise_) {
    logInfo("Experiment Timeline Time Period " + plainText(ise_->getOpsTimelineStartTime()) + " - " +
            plainText(ise_->getOpsTimelineEndTime()));
  } else {
    logWarn("Instrument Simulation disabled.");
  }
  if (age_) {
    age_->setExtContraintsStep("SIM");
    logInfo("Attitude Timeline Time Period " + periodText(age_->getTimelineStartTime(), age_->getTimelineEndTime()));
  } else {
    logWarn("HIX Simulation disabled. No solar flux available and SA angle 0 will be used.");
  }
  if (session.filterStartTime.isValid() && session.filterEndTime.isValid()) {
    logInfo("User Defined Time Period " + periodText(session.filterStartTime, session.filterEndTime));
  }
  if (setSimulationBoundaryTime(session.filterStartTime, session.filterEndTime) < 0) {
    logInfo("Simulation skipped because invalid time period.");
    return -1;
  }
  if (ise_) {
    if (ise_->initTimelineExecution(session.outputTimeStep, session.timeStep, simStartTime_, simEndTime_) < 0) {
      return -1;
    }
    ise_->setComputeStateChangedEvents(notifyEventsToSubscribers_);
  }
  logInfo(fmt::format("Simulation Time Step {}s", session.timeStep));
  logInfo(fmt::format("Simulation Output Time Step {}s", session.outputTimeStep));
  for (sims::ISimulationSubscriber* subscriber : subscribers_) subscriber->onSimulationStart(simStartTime_, simEndTime_);

  const double start = simStartTime_.getSeconds();
  const double end = simEndTime_.getSeconds();
  int reported = 0;
  double t = start;
  SteppedMessages stepped(*log());
  // Accumulated steps: the end is stepped only when it lies on that grid;
  // else the experiment engine checks the period's end at the last step.
  for (; t <= end; t += session.timeStep) {
    if (stopRequested_ && stopRequested_()) return -1;
    stepped.begin(t);
    if (simulateStep(t) < 0) return -1;
    stepped.endStep();
    const int percent = static_cast<int>((t - start) / (end - start) * 100.0);
    if (percent != reported) {
      logDebug(fmt::format("Simulation time {} at {} %", plainText(t), percent));
      reported = percent;
    }
  }
  stepped.end();

  logInfo("Simulation FINISHED, Timeline Time Period " + periodText(simStartTime_, simEndTime_));
  logDebug(fmt::format("Simulation FINISHED, time {}", plainText(t)));
  for (sims::ISimulationSubscriber* subscriber : subscribers_) subscriber->onSimulationEnd(simEndTime_);
  if (ise_ && ise_->terminateTimelineExecution() < 0) {
    logError("YRK termination error.");
    return -1;
  }
  logInfo("SIMULATION FINISHED");
  return 0;
}

int PlanManagerEngine::simulateStep(double t) {
  // The attitude engine fills the subscribers' record in place: the attitude
  // data are large and a copy per step would be pure cost.
  sims::ISimulationSubscriber::simulationTimestepData_s record;
  sims::TimelineDefinitions::AttitudeData_s& attitude = record.attitudeData;
  bool attitudeValid = false;
  double saSunAngle = 0.0;
  std::int32_t attitudeConfig = 0;
  if (age_) {
    if (t >= age_->getTimelineStartTime().getSeconds() && t <= age_->getTimelineEndTime().getSeconds()) {
      if (age_->simTimelineStep(AbsTime(t), attitude) < 0) {
        logError("HIX execution error.");
        return -1;
      }
      attitudeValid = true;
      saSunAngle = attitude.saSunAngle;
    }
    attitudeConfig = age_->getAttitudeDataConfig();
  }
  const environmentData_t environment = getEnvironmentData(t, attitudeValid, saSunAngle);
  if (ise_) {
    if (ise_->setExecEnvData(environment) != 0) {
      logError("YRK set environment data error.");
      return -1;
    }
    if (ise_->executeTimelineTimeStep(t) < 0) {
      logError("YRK execution error.");
      return -1;
    }
    if (notifyEventsToSubscribers_) {
      for (const IExperimentEngine::iseEventStateChanged_t& change : ise_->getStateChangedEvents()) {
        sims::ISimulationSubscriber::simulationEventState_t state;
        state.time = AbsTime(t);
        state.eventName = change.eventName;
        state.eventCount = change.eventCount;
        state.isActive = change.isActive;
        for (sims::ISimulationSubscriber* subscriber : subscribers_) subscriber->onEventStateChanged(state);
      }
    }
  }
  record.time = AbsTime(t);
  record.powerValues = ise_ ? ise_->getPowerValues() : nullptr;
  record.attitudeDataConfig = attitudeConfig;
  record.isAgeAvailable = age_ != nullptr;
  record.isEseAvailable = ese_ != nullptr;
  record.isIseAvailable = ise_ != nullptr;
  record.isAttitudeValid = attitudeValid;
  record.solarFluxAtSpc = environment.solarFluxAtSpc;
  for (sims::ISimulationSubscriber* subscriber : subscribers_) subscriber->onSimulationTimestep(record);
  return 0;
}

int PlanManagerEngine::setSimulationBoundaryTime(AbsTime filterStart, AbsTime filterEnd) {
  simStartTime_.reset();
  if (ise_) simStartTime_ = AbsTime(ise_->getOpsTimelineStartTime());
  if (age_) {
    const double start = age_->getTimelineStartTime().getSeconds();
    if (start > simStartTime_.getSeconds() || !simStartTime_.isValid()) simStartTime_ = AbsTime(start);
  }
  if (filterStart.isValid() && filterStart.getSeconds() > simStartTime_.getSeconds()) {
    simStartTime_ = AbsTime(filterStart.getSeconds());
  }
  simEndTime_.reset();
  if (ise_) simEndTime_ = AbsTime(ise_->getOpsTimelineEndTime());
  if (age_) {
    const double end = age_->getTimelineEndTime().getSeconds();
    if (simEndTime_.getSeconds() > end || !simEndTime_.isValid()) simEndTime_ = AbsTime(end);
  }
  if (filterEnd.isValid() && filterEnd.getSeconds() < simEndTime_.getSeconds()) {
    simEndTime_ = AbsTime(filterEnd.getSeconds());
  }
  // Forming the texts settles the validity: an unset time at 0 s becomes
  // valid, a year that cannot be written invalid.
  const std::string period = simStartTime_.toString() + " - " + simEndTime_.toString();
  if (simStartTime_.isValid() && simEndTime_.isValid() && simEndTime_.getSeconds() > simStartTime_.getSeconds()) {
    logInfo("Simulation Timeline Time Period " + period);
    return 0;
  }
  logError("Invalid simulation timeline period: " + period);
  return -1;
}

PlanManagerEngine::environmentData_t PlanManagerEngine::getEnvironmentData(double time, bool saSunAngleValid,
                                                                           double saSunAngle) {
  environmentData_t environment;
  if (!ese_) return environment;
  environment.solarFluxAtSpc = ese_->getSolarFluxAtSpc(AbsTime(time));
  if (environment.solarFluxAtSpc < 0.0) {
    logError(fmt::format("Could not obtain Solar Flux at {} ", plainText(time)));
    environment.solarFluxAtSpc = 0.0;
    return environment;
  }
  environment.saSunAngleValid = saSunAngleValid;
  environment.saSunAngle = saSunAngle;
  environment.satInEclipse = ese_->getIsInEclipseOrPenumbra(AbsTime(time));
  if (ese_->getSunPosSpcFrame(AbsTime(time), environment.sunDirection)) {
    environment.sunAngSize = ese_->getSunAngSize(AbsTime(time));
    environment.sunDirAvailable = true;
  } else {
    logError(fmt::format("Could not obtain Sun position in SC frame at {} ", plainText(time)));
  }
  return environment;
}
