// The simulation loop: the period, the steps and what the engines and the subscribers receive.
#include <algorithm>
#include <cmath>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/interface/planmanager/PlanManagerFixture.h"

namespace {

using qent_test::kMarch2031;
using qent_test::takeLog;

const std::string kTenSeconds = R"({"simulationConfiguration": {"timeStep": 10, "outputTimeStep": 60}})";

class SimulationLoop : public qent_test::PlanManagerFixture {
protected:
  SimulationLoop() {
    attitude.start = kMarch2031;
    attitude.end = kMarch2031 + 25.0;
    experiment.opsStart = kMarch2031 - 100.0;
    experiment.opsEnd = kMarch2031 + 1000.0;
  }
  // Starts the run with two subscribers sharing one record of calls.
  int run(const std::string& body, bool attitudeEngine, bool experimentEngine) {
    start(body, attitudeEngine, experimentEngine);
    plm->addSubscriber(&first);
    plm->addSubscriber(&second);
    return plm->executeTimeline();
  }
  std::vector<std::string> calls;
  qent_test::RecordingSubscriber first{"A", &calls};
  qent_test::RecordingSubscriber second{"B", &calls};
};

TEST_F(SimulationLoop, ASessionThatSwitchesTheSimulationOffRunsNothing) {
  EXPECT_EQ(run(R"({"simulationConfiguration": {"simulateTimeline": false}})", true, true), -1);
  EXPECT_EQ(takeLog(), std::vector<std::string>{"INFO Simulation skipped because disabled by the user"});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(experiment.calls.empty());
  EXPECT_FALSE(plm->getSimStartTime().isValid());
}

TEST_F(SimulationLoop, ThePeriodIsTheIntersectionOfTheTimelinesAndTheFilter) {
  struct Case {
    bool attitudeEngine, experimentEngine;
    std::string filter;
    double start, end;  // relative to kMarch2031; NAN: no valid period
  };
  const std::string inside = R"("filterStartTime": "2031-03-01T10:00:05", "filterEndTime": "2031-03-01T10:00:20")";
  const std::string wide = R"("filterStartTime": "2031-01-01T00:00:00", "filterEndTime": "2031-12-01T00:00:00")";
  for (const Case& c : {Case{true, true, "", 0.0, 25.0}, Case{true, false, "", 0.0, 25.0},
                        Case{false, true, "", -100.0, 1000.0}, Case{true, true, inside, 5.0, 20.0},
                        Case{true, true, wide, 0.0, 25.0}, Case{false, false, inside, NAN, NAN}}) {
    factory = qent_test::FakeEngineFactory();
    factory.attitude->start = kMarch2031;
    factory.attitude->end = kMarch2031 + 25.0;
    factory.experiment->opsStart = kMarch2031 - 100.0;
    factory.experiment->opsEnd = kMarch2031 + 1000.0;
    start(R"({"simulationConfiguration": {)" + c.filter + "}}", c.attitudeEngine, c.experimentEngine);
    const sessionConfiguration_s session = files.config->getSessionConfig();
    const int result = plm->setSimulationBoundaryTime(session.filterStartTime, session.filterEndTime);
    SCOPED_TRACE(::testing::Message() << c.attitudeEngine << c.experimentEngine << c.filter);
    if (std::isnan(c.start)) {
      EXPECT_EQ(result, -1);
      const auto log = takeLog();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("ERROR Invalid simulation timeline period: ", 0), 0u) << log[0];
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(plm->getSimStartTime().getSeconds(), kMarch2031 + c.start);
    EXPECT_EQ(plm->getSimEndTime().getSeconds(), kMarch2031 + c.end);
  }
}

TEST_F(SimulationLoop, StepsTheEnginesAndHandsEachStepToTheSubscribers) {
  environment.eclipses = {kMarch2031 + 10.0};
  ASSERT_EQ(run(kTenSeconds, true, true), 0);
  const std::vector<double> times = {kMarch2031, kMarch2031 + 10.0, kMarch2031 + 20.0};
  EXPECT_EQ(attitude.steps, times);
  EXPECT_EQ(experiment.executed, times);
  EXPECT_EQ(attitude.phases, std::vector<std::string>{"SIM"});
  EXPECT_EQ(experiment.calls.front(), "init 60.000000 10.000000 983397600.000000 983397625.000000");
  EXPECT_EQ(experiment.calls.back(), "terminate");
  EXPECT_EQ(calls, (std::vector<std::string>{"A start 2031-03-01T10:00:00Z 2031-03-01T10:00:25Z",
                                             "B start 2031-03-01T10:00:00Z 2031-03-01T10:00:25Z", "A step 983397600",
                                             "B step 983397600", "A step 983397610", "B step 983397610",
                                             "A step 983397620", "B step 983397620",
                                             "A end 2031-03-01T10:00:25Z", "B end 2031-03-01T10:00:25Z"}));
  // The record of the middle step, as the engines gave it.
  const auto& step = first.steps[1];
  const double t = kMarch2031 + 10.0;
  EXPECT_EQ(step.time.getSeconds(), t);
  EXPECT_TRUE(step.isAttitudeValid && step.isAgeAvailable && step.isEseAvailable && step.isIseAvailable);
  EXPECT_DOUBLE_EQ(step.attitudeData.quaternion[2], std::sin(t / 2000.0));
  EXPECT_DOUBLE_EQ(step.solarFluxAtSpc, 1366.0 + t / 1e6);
  ASSERT_NE(step.powerValues, nullptr);
  EXPECT_EQ(step.powerValues, experiment.getPowerValues());
  // The environment handed to the experiment engine before its step.
  const auto& env = experiment.environments[1];
  EXPECT_TRUE(env.saSunAngleValid);
  EXPECT_DOUBLE_EQ(env.saSunAngle, t / 1e6);
  EXPECT_DOUBLE_EQ(env.solarFluxAtSpc, 1366.0 + t / 1e6);
  EXPECT_TRUE(env.sunDirAvailable);
  EXPECT_EQ(env.sunDirection[0], 1.0);
  EXPECT_EQ(env.sunAngSize, 0.25);
  EXPECT_TRUE(env.satInEclipse);
  EXPECT_FALSE(experiment.environments[0].satInEclipse);

  const auto log = takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "DEBUG Simulation time 2031-03-01T10:00:20 at 80 %"), log.end());
  // The first time after the period, not the last step.
  EXPECT_NE(std::find(log.begin(), log.end(), "DEBUG Simulation FINISHED, time 2031-03-01T10:00:30"), log.end());
  EXPECT_EQ(log.back(), "INFO SIMULATION FINISHED");
}

TEST_F(SimulationLoop, EventChangesReachEverySubscriberBeforeTheStep) {
  experiment.changes[kMarch2031 + 10.0] = {{"ECLIPSE", -1, true}, {"PASS", 3, false}};
  start(kTenSeconds, true, true);
  plm->addSubscriber(&first);
  plm->addSubscriber(&second);
  plm->setNotifiyEventsToSubscribers(true);
  ASSERT_EQ(plm->executeTimeline(), 0);
  EXPECT_EQ(experiment.computeChanges, std::vector<bool>{true});
  const auto at = std::find(calls.begin(), calls.end(), "B step 983397600") + 1;
  EXPECT_EQ(std::vector<std::string>(at, at + 6),
            (std::vector<std::string>{"A event ECLIPSE -1 on at 983397610", "B event ECLIPSE -1 on at 983397610",
                                      "A event PASS 3 off at 983397610", "B event PASS 3 off at 983397610",
                                      "A step 983397610", "B step 983397610"}));
}

TEST_F(SimulationLoop, WithoutNotificationTheChangesAreNeverAsked) {
  experiment.changes[kMarch2031 + 10.0] = {{"ECLIPSE", -1, true}};
  ASSERT_EQ(run(kTenSeconds, true, true), 0);
  EXPECT_EQ(experiment.changesAsked, 0);
  EXPECT_EQ(experiment.computeChanges, std::vector<bool>{false});
}

TEST_F(SimulationLoop, AFailureInsideTheLoopEndsTheRunAtOnce) {
  struct Case {
    std::string message;
    std::function<void(qent_test::FakeEngineFactory&)> breakIt;
    std::size_t stepsSent;
  };
  for (const Case& c : {
           Case{"ERROR HIX execution error.", [](auto& f) { f.attitude->failingSteps = {kMarch2031 + 10.0}; }, 1},
           Case{"ERROR YRK set environment data error.", [](auto& f) { f.experiment->envResult = 1; }, 0},
           Case{"ERROR YRK execution error.", [](auto& f) { f.experiment->failingSteps = {kMarch2031 + 20.0}; }, 2},
       }) {
    factory = qent_test::FakeEngineFactory();
    factory.attitude->start = kMarch2031;
    factory.attitude->end = kMarch2031 + 25.0;
    factory.experiment->opsEnd = kMarch2031 + 1000.0;
    c.breakIt(factory);
    qent_test::FakeExperimentFacade& engine = *factory.experiment;
    calls.clear();
    first.steps.clear();
    EXPECT_EQ(run(kTenSeconds, true, true), -1);
    EXPECT_EQ(takeLog().back(), c.message);
    EXPECT_EQ(first.steps.size(), c.stepsSent);
    // Neither the end of the run nor the termination of the experiment engine.
    EXPECT_EQ(calls.back().find(" end "), std::string::npos) << calls.back();
    EXPECT_NE(engine.calls.back(), "terminate");
  }
}

TEST_F(SimulationLoop, AFailedTerminationFailsTheRunAfterTheEnd) {
  experiment.terminateResult = -1;
  EXPECT_EQ(run(kTenSeconds, true, true), -1);
  EXPECT_EQ(calls.back(), "B end 2031-03-01T10:00:25Z");
  EXPECT_EQ(takeLog().back(), "ERROR YRK termination error.");
}

TEST_F(SimulationLoop, AStepWithoutFluxOrSunDirectionGoesOn) {
  environment.failingFlux = {kMarch2031 + 10.0};
  environment.failingSunDirection = {kMarch2031 + 20.0};
  environment.eclipses = {kMarch2031 + 10.0};
  ASSERT_EQ(run(kTenSeconds, true, true), 0);
  const auto noFlux = experiment.environments[1];
  EXPECT_EQ(noFlux.solarFluxAtSpc, 0.0);
  EXPECT_FALSE(noFlux.saSunAngleValid || noFlux.sunDirAvailable || noFlux.satInEclipse);
  EXPECT_EQ(first.steps[1].solarFluxAtSpc, 0.0);
  const auto noSun = experiment.environments[2];
  EXPECT_GT(noSun.solarFluxAtSpc, 1366.0);
  EXPECT_TRUE(noSun.saSunAngleValid);
  EXPECT_FALSE(noSun.sunDirAvailable);
  EXPECT_EQ(noSun.sunAngSize, 0.0);
  const auto log = takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "ERROR Could not obtain Solar Flux at 2031-03-01T10:00:10 "), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ERROR Could not obtain Sun position in SC frame at 2031-03-01T10:00:20 "),
            1);
}

// A Sun direction lost for good, as with an attitude kernel that ends
// mid-period: its error is reported at the first step and summed up once at
// the end of the loop, not once a step; a flux lost at two steps is summed up
// when the next step has it again.
TEST_F(SimulationLoop, AnErrorOfStepAfterStepIsReportedOnceAndSummedUp) {
  attitude.end = kMarch2031 + 1000.0;
  environment.failingFlux = {kMarch2031 + 100.0, kMarch2031 + 110.0};
  for (double t = 300.0; t <= 1000.0; t += 10.0) environment.failingSunDirection.insert(kMarch2031 + t);
  ASSERT_EQ(run(kTenSeconds, true, true), 0);
  EXPECT_EQ(first.steps.size(), 101u);
  EXPECT_FALSE(experiment.environments[100].sunDirAvailable);
  const auto log = takeLog();
  const auto finished = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("INFO Simulation FINISHED, Timeline", 0) == 0;
  });
  ASSERT_NE(finished, log.end());
  std::vector<std::string> errors;
  std::copy_if(log.begin(), finished, std::back_inserter(errors),
               [](const std::string& line) { return line.rfind("ERROR", 0) == 0; });
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "ERROR Could not obtain Solar Flux at 2031-03-01T10:01:40 ",
                        "ERROR Repeated at 2 steps from 2031-03-01T10:01:40Z to 2031-03-01T10:01:50Z: Could not "
                        "obtain Solar Flux at 2031-03-01T10:01:40 ",
                        "ERROR Could not obtain Sun position in SC frame at 2031-03-01T10:05:00 ",
                        "ERROR Repeated at 71 steps from 2031-03-01T10:05:00Z to 2031-03-01T10:16:40Z: Could not "
                        "obtain Sun position in SC frame at 2031-03-01T10:05:00 "}));
  EXPECT_EQ(std::count_if(finished, log.end(), [](const std::string& line) { return line.rfind("ERROR", 0) == 0; }),
            0);
}

// A run that fails inside the loop still sums up the errors it repeated.
TEST_F(SimulationLoop, AFailedRunSumsUpItsRepeatedErrors) {
  for (double t = 10.0; t <= 40.0; t += 10.0) environment.failingSunDirection.insert(kMarch2031 + t);
  attitude.end = kMarch2031 + 100.0;
  attitude.failingSteps = {kMarch2031 + 50.0};
  EXPECT_EQ(run(kTenSeconds, true, true), -1);
  const auto log = takeLog();
  std::vector<std::string> errors;
  std::copy_if(log.begin(), log.end(), std::back_inserter(errors),
               [](const std::string& line) { return line.rfind("ERROR", 0) == 0; });
  EXPECT_EQ(errors, (std::vector<std::string>{"ERROR Could not obtain Sun position in SC frame at 2031-03-01T10:00:10 ",
                                              "ERROR HIX execution error.",
                                              "ERROR Repeated at 4 steps from 2031-03-01T10:00:10Z to "
                                              "2031-03-01T10:00:40Z: Could not obtain Sun position in SC frame at "
                                              "2031-03-01T10:00:10 "}));
  EXPECT_EQ(log.back(), errors.back());
}

TEST_F(SimulationLoop, WithoutAttitudeEngineEveryStepHasADefaultAttitude) {
  ASSERT_EQ(run(R"({"simulationConfiguration": {"timeStep": 500, "outputTimeStep": 500}})", false, true), 0);
  ASSERT_EQ(first.steps.size(), 3u);  // -100, 400, 900 around the start
  for (const auto& step : first.steps) {
    EXPECT_FALSE(step.isAttitudeValid || step.isAgeAvailable || step.isEseAvailable);
    EXPECT_EQ(step.attitudeDataConfig, 0);
    EXPECT_EQ(step.solarFluxAtSpc, 0.0);
    EXPECT_EQ(step.attitudeData.quaternion[3], 0.0);
  }
  EXPECT_FALSE(experiment.environments[0].saSunAngleValid);
  const auto log = takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "WARNING HIX Simulation disabled. No solar flux available and SA angle 0 will be used."),
            log.end());
}

TEST_F(SimulationLoop, WithoutExperimentEngineTheAttitudeStillSteps) {
  attitude.dataConfig = 0x01000001;
  ASSERT_EQ(run(kTenSeconds, true, false), 0);
  ASSERT_EQ(first.steps.size(), 3u);
  EXPECT_EQ(first.steps[2].powerValues, nullptr);
  EXPECT_EQ(first.steps[2].attitudeDataConfig, 0x01000001);
  EXPECT_FALSE(first.steps[2].isIseAvailable);
  const auto log = takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "WARNING Instrument Simulation disabled."), log.end());
  EXPECT_EQ(log.back(), "INFO SIMULATION FINISHED");
}

TEST_F(SimulationLoop, AnEndOnTheStepGridIsSteppedAndReportedAtFullProgress) {
  attitude.end = kMarch2031 + 10.0;
  ASSERT_EQ(run(kTenSeconds, true, false), 0);
  EXPECT_EQ(attitude.steps, (std::vector<double>{kMarch2031, kMarch2031 + 10.0}));
  const auto log = takeLog();
  std::vector<std::string> progress;
  for (const auto& line : log) {
    if (line.rfind("DEBUG Simulation time", 0) == 0) progress.push_back(line);
  }
  EXPECT_EQ(progress, std::vector<std::string>{"DEBUG Simulation time 2031-03-01T10:00:10 at 100 %"});
}

}  // namespace
