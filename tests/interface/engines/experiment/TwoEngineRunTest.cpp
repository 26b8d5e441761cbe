// Both engines together through the exported runs: the demo spacecraft's
// attitude with the camera of tests/fixtures/interface/experiment_run, ten
// minutes at 10 s steps, one-shot and stepped.
//
// Worked out by hand from the fixture:
// - the camera's detector draws 12 W from the step at which CAM_ON runs
//   (00:02:00, 120 s) up to the step before CAM_OFF (00:06:00, 360 s);
// - its 1024 Kbits/sec fill the store by 10485760 bits = 1.25 Mbytes a step,
//   the step at which it switches on included: 1.25 MB at 120 s, 30 MB from
//   350 s on (24 steps);
// - the solar flux is 1366 W/m2 scaled by the inverse square of the Sun's
//   distance (in AU) from QENTSAT, 0 in the umbra [240 s, 300 s) and 60 %
//   of it (penumbra factor 0.4) in the penumbra [180 s, 390 s) outside the
//   umbra. The unshadowed flux at 0, 300 and 600 s comes from the SPICE
//   toolkit (spiceypy: spkezr SUN from QENTSAT, J2000, no correction, on the
//   synthetic kernel set); between them the quadratic through the three
//   stays within 4e-6 W/m2 of the toolkit's values.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "interface/api/ApiSession.h"
#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/planmanager/PlanManagerEngine.h"
#include "interface/api/qent_api.h"
#include "tests/support/CsvReader.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tests/interface/engines/experiment/TwoEngineSession.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 61;  // 0 s to 600 s

double expectedPower(double t) { return t >= 120.0 && t <= 350.0 ? 12.0 : 0.0; }

double expectedFill(double t) {
  if (t < 120.0) return 0.0;
  const double steps = std::min((t - 120.0) / 10.0 + 1.0, 24.0);
  return 1.25 * steps;
}

double unshadowedFlux(double t) {
  const double f0 = 588.3962158482117, f300 = 588.3932923291756, f600 = 588.3902668952552;
  const double x = t / 600.0;
  return f0 * (x - 0.5) * (x - 1.0) / 0.5 - f300 * x * (x - 1.0) / 0.25 + f600 * x * (x - 0.5) / 0.5;
}

// Periods [start, end) in seconds after 00:00.
using Windows = std::vector<std::pair<double, double>>;

bool within(double t, const Windows& windows) {
  return std::any_of(windows.begin(), windows.end(), [t](const auto& w) { return t >= w.first && t < w.second; });
}

// No flux in umbra, 60 % of it in penumbra (penumbra factor 0.4).
double shadowedFlux(double t, const Windows& umbra, const Windows& penumbra) {
  if (within(t, umbra)) return 0.0;
  if (within(t, penumbra)) return 0.6 * unshadowedFlux(t);
  return unshadowedFlux(t);
}

const Windows kFixtureUmbra = {{240.0, 300.0}};
const Windows kFixturePenumbra = {{180.0, 390.0}};

double expectedFlux(double t) { return shadowedFlux(t, kFixtureUmbra, kFixturePenumbra); }

struct Step {
  double time, power, fill, flux;
  double modelFlux = 0.0, modelAngle = 0.0, attitudeAngle = 0.0;  // the power model's inputs (stepped run)
  // What the executor holds of the step's environment, and the step's environment.
  bool executorInShadow = false;
  std::array<double, 3> executorSun{}, stepSun{};
  double executorSunRadius = 0.0, stepSunRadius = 0.0;
  bool executorSunAvailable = false;
  bool handlerUmbra = false;  // the event handler's UMBRA after the step
};

void expectTheWorkedValues(const std::vector<Step>& steps) {
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
  for (int i = 0; i < kSteps; ++i) {
    const double t = 10.0 * i;
    EXPECT_NEAR(steps[i].time, t, 1e-9);
    EXPECT_NEAR(steps[i].power, expectedPower(t), 1e-9) << "power at " << t;
    EXPECT_NEAR(steps[i].fill, expectedFill(t), 1e-9) << "fill at " << t;
    EXPECT_NEAR(steps[i].flux, expectedFlux(t), 1e-5) << "flux at " << t;
  }
}

// The executor receives the environment of every step: in shadow (umbra or
// penumbra) exactly in the shadow's windows, the Sun's direction (a unit
// vector that turns with the attitude) and size of the step.
void expectTheExecutorHeldEachStepsEnvironment(const std::vector<Step>& steps, const Windows& umbra,
                                               const Windows& penumbra) {
  for (const Step& step : steps) {
    EXPECT_EQ(step.executorInShadow, within(step.time, umbra) || within(step.time, penumbra)) << step.time;
    EXPECT_TRUE(step.executorSunAvailable) << step.time;
    EXPECT_EQ(step.executorSun, step.stepSun) << step.time;
    EXPECT_NEAR(std::hypot(step.executorSun[0], step.executorSun[1], step.executorSun[2]), 1.0, 1e-12) << step.time;
    EXPECT_EQ(step.executorSunRadius, step.stepSunRadius) << step.time;
    EXPECT_GT(step.executorSunRadius, 0.0) << step.time;
  }
  ASSERT_FALSE(steps.empty());
  // Stale directions would show: the direction moves during the run.
  const auto& first = steps.front().executorSun;
  const auto& last = steps.back().executorSun;
  EXPECT_GT(std::hypot(first[0] - last[0], first[1] - last[1], first[2] - last[2]), 1e-6);
}

// Reads the step values the experiment facade and the step record hold.
class StepRecorder : public sims::ISimulationSubscriber {
public:
  StepRecorder(PlanManagerEngine& plm, double start) : plm_(plm), start_(start) {}
  void onSimulationStart(AbsTime, AbsTime) override {}
  void onSimulationTimestep(simulationTimestepData_s data) override {
    IExperimentEngineQueries* queries = plm_.getExperimentQueries();
    const double* camera = queries->getExperimentResources("CAM");
    const double* store = queries->getDataStoreResources(queries->findDS(queries->getExperimentId("SSMM"), "cam"));
    Step step{data.time.getSeconds() - start_, camera[ResourceBlock::POWER], store[ResourceBlock::MEMORY],
              data.solarFluxAtSpc, data.powerValues->solarPanelsFlux, data.powerValues->solarPanelsAngle,
              data.attitudeData.saSunAngle};
    step.executorInShadow = TESatInEclipse != 0;
    std::copy(TESunDirection, TESunDirection + 3, step.executorSun.begin());
    step.executorSunRadius = TESunRadius;
    step.executorSunAvailable = TESunDirAvailable != 0;
    int state = 0;
    const EHStateItem_s* umbra = EventHandlerGetEventState("UMBRA_START", "", "", &state);
    step.handlerUmbra = umbra != nullptr && umbra->currentState == EH_STATE_ACTIVE;
    // The step's environment again: the engine keeps its answers of the step's time.
    const IExperimentEngine::environmentData_t environment =
        plm_.getEnvironmentData(data.time.getSeconds(), data.isAttitudeValid, data.attitudeData.saSunAngle);
    std::copy(environment.sunDirection, environment.sunDirection + 3, step.stepSun.begin());
    step.stepSunRadius = environment.sunAngSize;
    steps.push_back(step);
  }
  void onSimulationEnd(AbsTime) override {}
  void onEventStateChanged(simulationEventState_t) override {}
  std::vector<Step> steps;

private:
  PlanManagerEngine& plm_;
  double start_;
};

class TwoEngineRun : public ::testing::Test {
protected:
  static constexpr double kStart = qent_test::TwoEngineSession::kStart;

  void TearDown() override { qent_close(); }

  int runOneShot() { return qent_execute(files.root().c_str(), files.sessionFile().c_str()); }

  // The one-shot run's values, read back from its data pack and simulation data.
  std::vector<Step> oneShotSteps() const {
    const auto pack = qent_test::readCsvData(dir / "out/pack.csv");
    const auto sim = qent_test::readCsvData(dir / "out/sim.csv");
    std::vector<Step> steps;
    // Both files have a header row (the pack a unit row too) before the steps.
    EXPECT_EQ(pack.size(), static_cast<std::size_t>(kSteps) + 2);
    EXPECT_EQ(sim.size(), static_cast<std::size_t>(kSteps) + 1);
    for (int i = 0; i < kSteps && i + 2 < static_cast<int>(pack.size()) && i + 1 < static_cast<int>(sim.size()); ++i) {
      const auto& row = pack[i + 2];
      EXPECT_EQ(row[0], sim[i + 1][0]);
      steps.push_back({10.0 * i, std::stod(row[1]), std::stod(row[2]), std::stod(sim[i + 1][1])});
    }
    return steps;
  }

  std::string answerOf(char* result) {
    std::string text = result ? result : "";
    std::free(result);
    return text;
  }

  // A stepped session of the same file with a recorder on the plan manager.
  std::vector<Step> runStepped(const std::string& exportName) {
    const std::string init = answerOf(qent_initStep(files.root().c_str(), files.sessionFile().c_str()));
    EXPECT_NE(init.find("\"isSuccessfull\":true"), std::string::npos) << init;
    StepRecorder recorder(*qent_api::session().plm, kStart);
    qent_api::session().plm->addSubscriber(&recorder);
    const std::string executed = answerOf(qent_executeStep());
    EXPECT_NE(executed.find("\"isSuccessfull\":true"), std::string::npos) << executed;
    lastStepAnswer = executed;
    const std::string written =
        answerOf(qent_writeFiles((dir / (exportName + ".json")).c_str(), (dir / (exportName + ".txt")).c_str()));
    EXPECT_NE(written.find("\"isSuccessfull\":true"), std::string::npos) << written;
    qent_close();
    return recorder.steps;
  }

  qent_test::TwoEngineSession files;
  qent_test::TempDir& dir = files.dir;
  std::string lastStepAnswer;  // of the last stepped session
};

TEST_F(TwoEngineRun, OneShotRunGivesTheWorkedPowerFillAndFluxAtEveryStep) {
  ASSERT_EQ(runOneShot(), 0);
  const std::vector<Step> first = oneShotSteps();
  expectTheWorkedValues(first);
  // The engines' globals and singletons start afresh: a second run in the
  // same process writes the same values.
  ASSERT_EQ(runOneShot(), 0);
  const std::vector<Step> second = oneShotSteps();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].power, first[i].power);
    EXPECT_EQ(second[i].fill, first[i].fill);
    EXPECT_EQ(second[i].flux, first[i].flux);
  }
  // The JSON instrument timeline written at the end reads back.
  EXPECT_NE(qent_test::readText(dir / "out/plan.json").find("\"timeline\""), std::string::npos);
}

TEST_F(TwoEngineRun, SteppedSessionGivesTheSameValuesAndExportsTheSegment) {
  const std::vector<Step> steps = runStepped("first");
  expectTheWorkedValues(steps);
  // The environment of each step reaches the experiment engine's power model,
  // which reports the solar arrays' Sun angle in degrees.
  for (const Step& step : steps) {
    EXPECT_EQ(step.modelFlux, step.flux) << step.time;
    EXPECT_NEAR(step.modelAngle, step.attitudeAngle * 180.0 / 3.14159265358979323846, 1e-9) << step.time;
  }
  expectTheExecutorHeldEachStepsEnvironment(steps, kFixtureUmbra, kFixturePenumbra);
  expectTheWorkedValues(runStepped("second"));
  const std::string expected = R"({
    "description": "Camera and attitude",
    "is_public": true,
    "mnemonic": "RUN",
    "name": "Two engines",
    "segment_timeline": [
        {
            "end": "2031-03-01T00:08:00Z",
            "instrument_overwritten": true,
            "instrument_resources": [],
            "overwritten": false,
            "segment_definition": "SEG_A",
            "start": "2031-03-01T00:01:00Z",
            "timeline": "PRIME"
        }
    ],
    "trajectory": "TRAJ_A"
}
)";
  EXPECT_EQ(qent_test::readText(dir / "first.json"), expected);
  EXPECT_EQ(qent_test::readText(dir / "first.txt"), "2031-03-01T00:01:00Z - 2031-03-01T00:08:00Z SEG_A\n");
  EXPECT_EQ(qent_test::readText(dir / "second.json"), expected);
}

// Event files as flight-dynamics teams write them, each through a stepped
// session: the flux at every step is the worked flux of the umbra and
// penumbra that the event handler knows from the timeline start on. The
// files start at 23:50 the day before (their reference date) and end at
// 00:30 with milliseconds.
TEST_F(TwoEngineRun, EclipseEventFilesGiveTheWorkedFluxAtEveryStep) {
  const auto eventFile = [](const std::string& lines) {
    return "Ref_date: 28-Feb-2031_23:50:00\nStart_time: 00:00:00\nEnd_time: 00:40:00.700\n" + lines;
  };
  const struct {
    const char* name;
    std::string events;
    Windows umbra, penumbra;
  } cases[] = {
      // Penumbra from the timeline start to after its end; a stray umbra
      // end, a repeated umbra start, back-to-back umbras.
      {"start, stray end, repeated start, back to back",
       eventFile("01-Mar-2031_00:00:00 PENUMBRA_START\n01-Mar-2031_00:01:00 UMBRA_END\n"
                 "01-Mar-2031_00:02:00 UMBRA_START\n01-Mar-2031_00:03:00 UMBRA_START\n"
                 "01-Mar-2031_00:04:00 UMBRA_END\n01-Mar-2031_00:05:00 UMBRA_START\n"
                 "01-Mar-2031_00:06:00 UMBRA_END\n01-Mar-2031_00:06:00 UMBRA_START\n"
                 "01-Mar-2031_00:07:00 UMBRA_END\n01-Mar-2031_00:12:00 PENUMBRA_END\n"),
       {{120.0, 240.0}, {300.0, 420.0}},
       {{0.0, 610.0}}},
      // Umbra inside a penumbra, both spanning the whole timeline.
      {"spanning",
       eventFile("28-Feb-2031_23:54:00 PENUMBRA_START\n28-Feb-2031_23:55:00 UMBRA_START\n"
                 "01-Mar-2031_00:15:00 UMBRA_END\n01-Mar-2031_00:16:00 PENUMBRA_END\n"),
       {{0.0, 610.0}},
       {{0.0, 610.0}}},
      // Running when the timeline begins, ending inside it.
      {"running at the start",
       eventFile("28-Feb-2031_23:54:00 PENUMBRA_START\n28-Feb-2031_23:55:00 UMBRA_START\n"
                 "01-Mar-2031_00:01:30 UMBRA_END\n01-Mar-2031_00:02:30 PENUMBRA_END\n"),
       {{0.0, 90.0}},
       {{0.0, 150.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.writeExperimentFile("eclipses.evf", c.events);
    const std::vector<Step> steps = runStepped("eclipses");
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(kSteps));
    for (const Step& step : steps) {
      EXPECT_NEAR(step.flux, shadowedFlux(step.time, c.umbra, c.penumbra), 1e-5) << "flux at " << step.time;
      EXPECT_EQ(step.modelFlux, step.flux) << step.time;
    }
    expectTheExecutorHeldEachStepsEnvironment(steps, c.umbra, c.penumbra);
    EXPECT_EQ(lastStepAnswer.find("Not HIX object"), std::string::npos) << lastStepAnswer;
  }
}

// Fractional steps: the loop's step times are sums of the step, and a sum
// about 1e9 s past J2000 falls short of the instant it stands for, by a
// multiple of 1.2e-7 s (0.3 s steps from 00:00:00 make 1.2 s less 2.4e-7 s).
// The event handler applies an occurrence up to 1e-6 s early, at the step
// that stands for its instant; the shadow of that step follows the
// handler. For each step, an umbra on two instants its sums miss by less
// than a microsecond: the umbra is on from the step of its start to the step
// before its end, the flux nought exactly then.
TEST_F(TwoEngineRun, AtFractionalStepsTheShadowChangesAtTheStepTheEventHandlerChangesIt) {
  const struct {
    const char* step;
    const char *start, *end;  // of the umbra, as in the event file
    int first, last;          // steps in the umbra: start / step to end / step - 1
  } cases[] = {
      {"0.05", "00:00:00.200", "00:00:00.900", 4, 17}, {"0.15", "00:00:01.200", "00:00:02.400", 8, 15},
      {"0.3", "00:00:01.200", "00:00:02.400", 4, 7},   {"0.4", "00:00:01.200", "00:00:02.400", 3, 5},
      {"0.8", "00:00:02.400", "00:00:07.200", 3, 8},   {"0.9", "00:00:03.600", "00:00:07.200", 4, 7},
      {"1.3", "00:00:05.200", "00:00:07.800", 4, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    files.timeStep = c.step;
    files.period = R"(, "filterStartTime": "2031-03-01T00:00:00", "filterEndTime": "2031-03-01T00:00:10")";
    files.write();
    files.writeExperimentFile("eclipses.evf", std::string("Ref_date: 01-Mar-2031\nStart_time: 00:00:00\n"
                                                          "End_time: 00:10:00\n") +
                                                  c.start + " UMBRA_START\n" + c.end + " UMBRA_END\n");
    const std::vector<Step> steps = runStepped("fractional");
    ASSERT_GT(steps.size(), static_cast<std::size_t>(c.last + 1));
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const bool inUmbra = static_cast<int>(i) >= c.first && static_cast<int>(i) <= c.last;
      EXPECT_EQ(steps[i].handlerUmbra, inUmbra) << "step " << i;
      EXPECT_EQ(steps[i].flux == 0.0, inUmbra) << "step " << i << " flux " << steps[i].flux;
      EXPECT_EQ(steps[i].executorInShadow, inUmbra) << "step " << i;
    }
  }
}

// The observations of the JSON instrument timeline a run wrote, as
// "id unit start end" lines.
std::vector<std::string> jsonItlObservations(const fs::path& file) {
  std::ifstream in(file);
  const nlohmann::json itl = nlohmann::json::parse(in, nullptr, false);
  EXPECT_FALSE(itl.is_discarded()) << file;
  std::vector<std::string> observations;
  if (itl.is_discarded()) return observations;
  for (const auto& entry : itl.at("timeline")) {
    if (entry.at("type") != "OBSERVATION") continue;
    observations.push_back(entry.at("id").get<std::string>() + " " + entry.at("unit").get<std::string>() + " " +
                           entry.at("start_time").get<std::string>() + " " + entry.at("end_time").get<std::string>());
  }
  return observations;
}

// A second run of the session writes its own JSON instrument timeline over
// the first one's.
TEST_F(TwoEngineRun, ARerunReplacesTheJsonInstrumentTimeline) {
  ASSERT_EQ(runOneShot(), 0);
  EXPECT_EQ(jsonItlObservations(dir / "out/plan.json"),
            (std::vector<std::string>{"SEG_A SCI_SEGMENT 2031-03-01T00:01:00Z 2031-03-01T00:08:00Z"}));
  std::string plan = qent_test::readText(dir / "experiment/plan.itl");
  plan.replace(plan.find("00:01:00 SCI_SEGMENT OBS_START"), 8, "00:01:30");
  plan.replace(plan.find("00:08:00 SCI_SEGMENT OBS_END"), 8, "00:09:10");
  files.writeExperimentFile("plan.itl", plan);
  ASSERT_EQ(runOneShot(), 0);
  EXPECT_EQ(jsonItlObservations(dir / "out/plan.json"),
            (std::vector<std::string>{"SEG_A SCI_SEGMENT 2031-03-01T00:01:30Z 2031-03-01T00:09:10Z"}));
}

// Observations of other experiments are no science segments of the export.
TEST_F(TwoEngineRun, TheExportHoldsTheScienceSegmentsAlone) {
  files.writeExperimentFile("observations.def", qent_test::readText(dir / "experiment/observations.def") +
                                                    "ObservationName: CAL_A\nExperiment: CAM\n"
                                                    "TimelineStart:\nTimelineEnd:\n");
  std::string plan = qent_test::readText(dir / "experiment/plan.itl");
  plan.insert(plan.find("00:06:00 CAM * CAM_OFF"), "00:03:00 CAM OBS_START CAL_A\n00:04:00 CAM OBS_END CAL_A\n");
  files.writeExperimentFile("plan.itl", plan);
  runStepped("segments");
  EXPECT_EQ(qent_test::readText(dir / "segments.txt"), "2031-03-01T00:01:00Z - 2031-03-01T00:08:00Z SEG_A\n");
  std::ifstream in(dir / "segments.json");
  const nlohmann::json exported = nlohmann::json::parse(in);
  ASSERT_EQ(exported.at("segment_timeline").size(), 1u);
  EXPECT_EQ(exported["segment_timeline"][0]["segment_definition"], "SEG_A");
  // Both are observations of the timeline the run read.
  EXPECT_EQ(jsonItlObservations(dir / "out/plan.json"),
            (std::vector<std::string>{"SEG_A SCI_SEGMENT 2031-03-01T00:01:00Z 2031-03-01T00:08:00Z",
                                      "CAL_A CAM 2031-03-01T00:03:00Z 2031-03-01T00:04:00Z"}));
}

std::vector<std::string>& hostMessages() {
  static std::vector<std::string> messages;
  return messages;
}

int keepMessage(std::string text) {
  hostMessages().push_back(std::move(text));
  return 0;
}

// A CALLBACK data pack sends the host the experiment engine's event changes
// of each step, momentary events on their switching on only.
TEST_F(TwoEngineRun, EventChangesReachTheHostThroughACallbackDataPack) {
  qent_test::TwoEngineInstrument instrument;
  instrument.callbackPack = true;
  files.write(instrument);
  hostMessages().clear();
  setCallBack(keepMessage);
  ASSERT_EQ(runOneShot(), 0) << ::testing::PrintToString(hostMessages());
  std::vector<std::string> changes;
  for (const std::string& text : hostMessages()) {
    const auto message = nlohmann::json::parse(text);
    if (message.value("type", "") != "QENT_EVENT_STATE_CHANGED") continue;
    changes.push_back(message["time"].get<std::string>() + " " + message["eventName"].get<std::string>() + " " +
                      std::to_string(message["eventCount"].get<int>()) + (message["isActive"].get<bool>() ? " on" : " off"));
  }
  EXPECT_EQ(changes, (std::vector<std::string>{
                         "2031-03-01T00:03:00Z PENUMBRA -1 on", "2031-03-01T00:04:00Z UMBRA -1 on",
                         "2031-03-01T00:05:00Z UMBRA -1 off", "2031-03-01T00:06:30Z PENUMBRA -1 off",
                         "2031-03-01T00:07:00Z FLASH -1 on"}));
}

// A data pack whose power overlay names an experiment the engine does not
// have stops the run with an exception when the run starts; the run's JSON
// log is written all the same and ends with the reason.
TEST_F(TwoEngineRun, ARunStoppedByAnExceptionWritesItsLog) {
  files.write(qent_test::TwoEngineInstrument(), "log.json");
  std::string session = qent_test::readText(files.sessionFile());
  const std::string camera = R"("overlayId": "EXP_POWER", "parameter1": "CAM")";
  const std::size_t at = session.find(camera);
  ASSERT_NE(at, std::string::npos);
  session.replace(at, camera.size(), R"("overlayId": "EXP_POWER", "parameter1": "NO_SUCH_CAM")");
  qent_test::writeText(files.sessionFile(), session);

  EXPECT_EQ(runOneShot(), -1);
  const std::string file = dir / "out/log.json";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(qent_test::outsideReaderComplaint(file, "json"), "");
  const auto log = nlohmann::json::parse(qent_test::readText(file));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front()["text"], "QENT Version 2.7.4");
  EXPECT_EQ(log.back()["severity"], "ERROR");
  EXPECT_EQ(log.back()["module"], "QENT");
  const std::string reason = log.back()["text"];
  EXPECT_EQ(reason.rfind("qent_execute error: ", 0), 0u) << reason;
  EXPECT_NE(reason.find("NO_SUCH_CAM"), std::string::npos) << reason;
  EXPECT_NE(log.dump().find("STARTING SIMULATION"), std::string::npos);
}

// The JSON instrument timeline a run writes is an instrument timeline of the
// next: the JSON reader finds its schema beside the configuration.
TEST_F(TwoEngineRun, TheJsonInstrumentTimelineOfARunIsReadByTheNext) {
  ASSERT_EQ(runOneShot(), 0);
  fs::copy_file(dir / "out/plan.json", dir / "experiment/ITL_plan.json");
  qent_test::TwoEngineInstrument instrument;
  instrument.timeline = "ITL_plan.json";
  files.write(instrument);
  runStepped("fromJson");
  EXPECT_EQ(qent_test::readText(dir / "fromJson.txt"), "2031-03-01T00:01:00Z - 2031-03-01T00:08:00Z SEG_A\n");
}

TEST_F(TwoEngineRun, ASecondExportOfOneSessionHoldsEachSegmentOnce) {
  answerOf(qent_initStep(files.root().c_str(), files.sessionFile().c_str()));
  answerOf(qent_executeStep());
  for (const char* name : {"a", "b"}) {
    answerOf(qent_writeFiles((dir / (std::string(name) + ".json")).c_str(), (dir / (std::string(name) + ".txt")).c_str()));
  }
  EXPECT_EQ(qent_test::readText(dir / "b.txt"), "2031-03-01T00:01:00Z - 2031-03-01T00:08:00Z SEG_A\n");
  EXPECT_EQ(qent_test::readText(dir / "b.json"), qent_test::readText(dir / "a.json"));
}

}  // namespace
