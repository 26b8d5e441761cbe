/*
 * Checks how the plan manager validates time steps, sets up its engines, releases them and answers
 * queries about them. The fixture supplies a session read from JSON text and a factory of fake
 * engines, whose recorded fields show what the manager passed to each engine. A test reads a
 * session, connects it with initConfigInterface, calls initSimulator, and then inspects the
 * manager, the factory or the log. The log is shared state that takeLog empties, so tests drain it
 * before the step whose messages they compare.
 */
#include "interface/planmanager/PlanManagerEngine.h"

#include <gtest/gtest.h>

#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tests/interface/planmanager/PlanManagerFixture.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

using qent_test::takeLog;

class PlanManagerTest : public qent_test::PlanManagerFixture {
protected:
  // A plan manager over a session with the given simulation section.
  int validate(const std::string& simulation) {
    // The argument is pasted in unquoted, so it must itself be a JSON value such as {"timeStep":
    // 10}.
    files.read(R"({"simulationConfiguration": )" + simulation + "}");
    PlanManagerEngine checker(files.handler);
    checker.initConfigInterface(files.config.get());
    // Drops the version header logged by the constructor, so that a later takeLog returns just
    // what validation wrote.
    takeLog();
    return checker.validateConfiguration();
  }
  // The plan manager after initSimulator with the flags; its result in `result`.
  PlanManagerEngine& create(bool withAttitude, bool withEnvironment, bool withExperiment,
                            const std::string& body = "{}") {
    files.read(body);
    // The new manager is built before the assignment destroys the previous one, so a second create
    // in a test also releases the earlier engines.
    plm = std::make_unique<PlanManagerEngine>(files.handler, factory);
    plm->initConfigInterface(files.config.get());
    result = plm->initSimulator(withAttitude, withEnvironment, withExperiment);
    return *plm;
  }
  // Return value of the last initSimulator made through create: 0 on success, -1 on failure. It
  // starts at 0, so it says nothing until create has run.
  int result = 0;
};

TEST_F(PlanManagerTest, LogsTheVersionHeaderOnConstruction) {
  PlanManagerEngine header(files.handler);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"INFO QENT Version 2.7.4", "INFO HIX Version  9.3.29_487dc46",
                                                 "INFO YRK Version  9.3.29_487dc46"}));
  EXPECT_EQ(PlanManagerEngine::getQentVersion(), "2.7.4");
}

TEST_F(PlanManagerTest, ValidatesTheTimeSteps) {
  // Equal steps are accepted; the rejected pair below has 2 s against an output step of 1 s.
  EXPECT_EQ(validate(R"({"timeStep": 10, "outputTimeStep": 10})"), 0);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(validate(R"({"timeStep": 2, "outputTimeStep": 1})"), -1);
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{
                "ERROR  \"simulationConfiguration.timeStep\" cannot be bigger than \"simulationConfiguration.outputTimeStep\" ",
                "INFO  \"simulationConfiguration.timeStep\" = 2s",
                "INFO  \"simulationConfiguration.outputTimeStep\" = 1s"}));
  // A step below the resolution of the session's times would never bring the
  // loop to the end of the period.
  for (const char* steps : {R"({"timeStep": 0})", R"({"timeStep": -5, "outputTimeStep": 10})",
                            R"({"timeStep": 1e-320})", R"({"timeStep": 0.0009})"}) {
    // 1e-320 is above zero but far below 0.001, so a plain test for a positive step would let it
    // through; 0.0009 lies just under the limit.
    EXPECT_EQ(validate(steps), -1) << steps;
    const auto log = takeLog();
    ASSERT_EQ(log.size(), 1u) << steps;
    // rfind with position 0 matches only at the start of the text, so whatever follows the opening
    // parenthesis is left unchecked.
    EXPECT_EQ(log[0].rfind("ERROR  \"simulationConfiguration.timeStep\" must be at least the time resolution of 0.001s (",
                           0),
              0u)
        << log[0];
  }
  // The limit itself is valid: the comparison with the resolution is not strict.
  EXPECT_EQ(validate(R"({"timeStep": 0.001})"), 0);
}

TEST_F(PlanManagerTest, CreatesTheEnginesTheSessionAsksFor) {
  // The first four flags are the request, the rest the expected outcome. The third and fourth rows
  // differ only in the environment flag, which shows that fixed rotation alone creates no
  // solar-array model.
  struct Case {
    bool attitude, environment, instrument, fixedRotation;
    bool age, ese, ise;
    std::size_t solarArrays;
  };
  for (const Case& c : {Case{false, true, true, false, false, false, true, 0},
                        Case{true, true, false, false, true, true, false, 0},
                        Case{true, false, true, true, true, false, true, 0},
                        Case{true, true, true, true, true, true, true, 1}}) {
    // A fresh factory for each row keeps solarArrays from counting models of the row before.
    factory = qent_test::FakeEngineFactory();
    create(c.attitude, c.environment, c.instrument,
           c.fixedRotation ? R"({"outputFiles": {"ckConfig": {"spiceSaRotFixed": true}}})" : "{}");
    SCOPED_TRACE(::testing::Message() << c.attitude << c.environment << c.instrument << c.fixedRotation);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(plm->getAge() != nullptr, c.age);
    EXPECT_EQ(plm->getEse() != nullptr, c.ese);
    EXPECT_EQ(plm->getIse() != nullptr, c.ise);
    ASSERT_EQ(factory.solarArrays.size(), c.solarArrays);
    if (c.solarArrays) {
      // Made before the experiment engine: no constants, fixed rotation, and
      // registered as the attitude module's angle provider.
      EXPECT_TRUE(factory.solarArrays[0]->fixedRotation);
      EXPECT_EQ(factory.solarArrays[0]->constants, nullptr);
      EXPECT_EQ(factory.attitude->saProvider, factory.solarArrays[0]);
    }
    if (c.ese) {
      // Compares addresses: the environment engine must be given the attitude engine's own
      // configuration object, not a copy.
      EXPECT_EQ(factory.environmentConfig, &factory.attitude->config);
    }
    if (!c.age) {
      EXPECT_FALSE(plm->isAgeSaConfigured() || plm->isAgeMgaConfigured());
    }
  }
}

TEST_F(PlanManagerTest, TheExternalConstraintCallbackReachesTheAttitudeEngineBeforeItsSetUp) {
  files.read("{}");
  PlanManagerEngine manager(files.handler, factory);
  manager.initConfigInterface(files.config.get());
  // The unary plus turns the lambda into a plain function pointer, which can be compared with the
  // stored callback below.
  const auto relay = +[](std::string) { return 0; };
  manager.setExternalContraintCallback(relay);
  ASSERT_EQ(manager.initSimulator(true, true, false), 0);
  EXPECT_EQ(factory.attitude->callback, relay);
}

// The attitude module keeps the solar-array model as its angle provider until
// the attitude engine is gone: the model goes after it.
TEST_F(PlanManagerTest, ReleasesEachEngineBeforeWhatItRefersTo) {
  create(true, true, true, R"({"outputFiles": {"ckConfig": {"spiceSaRotFixed": true}}})");
  ASSERT_EQ(result, 0);
  // Empties the shared record, which may hold releases from earlier managers.
  qent_test::releasedEngines().clear();
  plm.reset();
  // The environment engine goes first because it was given the attitude engine's configuration.
  // The experiment engine goes last, as solar-array models can point to its constants.
  EXPECT_EQ(qent_test::releasedEngines(),
            (std::vector<std::string>{"environment", "attitude", "solar arrays", "experiment"}));
}

TEST_F(PlanManagerTest, AFailingAttitudeEngineStopsTheCreation) {
  factory.attitude->initResult = -1;
  create(true, true, true);
  EXPECT_EQ(result, -1);
  // The engine that failed is kept, while the ones after it are not created; a non-null getter is
  // therefore no proof of a successful set-up.
  EXPECT_NE(plm->getAge(), nullptr);
  EXPECT_EQ(plm->getEse(), nullptr);
  EXPECT_EQ(plm->getIse(), nullptr);
  // What is left of the engines is not run.
  takeLog();
  EXPECT_EQ(plm->loadTimelines(nullptr), -1);
  EXPECT_EQ(plm->executeTimeline(), -1);
  EXPECT_TRUE(factory.attitude->loaded.empty());
  EXPECT_TRUE(factory.attitude->steps.empty());
  // One message for each of the two refused calls.
  EXPECT_EQ(takeLog(), std::vector<std::string>(2, "ERROR The engines were not set up: their initialisation failed"));
}

TEST_F(PlanManagerTest, TheStandardFactoryKeepsAnExperimentFacadeWhoseLoadingFailed) {
  // No instrument section: the facade finds no units file and fails, and the
  // plan manager keeps it so that its destructor releases what it set up.
  files.read("{}");
  PlanManagerEngine manager(files.handler);
  manager.initConfigInterface(files.config.get());
  takeLog();
  // Asking for no engine succeeds, and the same manager can then be initialised again with other
  // flags.
  EXPECT_EQ(manager.initSimulator(false, false, false), 0);
  EXPECT_EQ(manager.getIse(), nullptr);
  EXPECT_EQ(manager.initSimulator(false, false, true), -1);
  EXPECT_NE(manager.getIse(), nullptr);
  const auto log = takeLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(log.front().find("YRK initialization started"), std::string::npos) << log.front();
  EXPECT_NE(log.back().find("Error loading YRK Units file."), std::string::npos) << log.back();
}

TEST_F(PlanManagerTest, WithoutSessionEveryRunOperationFails) {
  PlanManagerEngine manager(files.handler, factory);
  takeLog();
  EXPECT_EQ(manager.initSimulator(true, true, true), -1);
  EXPECT_EQ(manager.loadTimelines(nullptr), -1);
  EXPECT_EQ(manager.executeTimeline(), -1);
  EXPECT_EQ(manager.writeOuputFiles(), -1);
  // One record for each of the four refused calls, the version header having been drained above.
  EXPECT_EQ(takeLog().size(), 4u);
}

TEST_F(PlanManagerTest, AnswersTheUnitQueriesFromTheAttitudeDataConfiguration) {
  // Two bits are set, 0 and 24, so the queries expected to be false would catch a test for any
  // non-zero value.
  factory.attitude->dataConfig = 0x01000001;  // solar arrays and medium-gain antenna
  create(true, true, false);
  EXPECT_TRUE(plm->isAgeSaConfigured());
  EXPECT_FALSE(plm->isAgeReactionWheelsConfigured());
  EXPECT_FALSE(plm->isAgeHgaConfigured());
  EXPECT_TRUE(plm->isAgeMgaConfigured());
}

TEST_F(PlanManagerTest, ServesTheSubscribersTheEnginesItHolds) {
  create(true, true, true);
  const auto model = plm->createSolarArrayModel(false);
  ASSERT_NE(model, nullptr);
  // The session does not ask for fixed rotation, so create made no model and this one is the
  // first.
  ASSERT_EQ(factory.solarArrays.size(), 1u);
  EXPECT_FALSE(factory.solarArrays[0]->fixedRotation);
  // The power outputs' models read the experiment engine's solar-array constants.
  EXPECT_EQ(factory.solarArrays[0]->constants, static_cast<const ISolarArrayConstants*>(factory.experiment));
  EXPECT_EQ(factory.solarArrayEnvironments[0], plm->getEse());
  double state[6];
  EXPECT_TRUE(plm->getSunPosition(AbsTime(0.0), state));
  EXPECT_EQ(state[0], 1.5e8);
  EXPECT_EQ(plm->getExperimentQueries(), plm->getIse());
  EXPECT_EQ(plm->getAttitudeEventQueries(), &factory.attitude->events);
  EXPECT_EQ(plm->getPointingBlockQueries(), &factory.attitude->blocks);

  // Has a session but never calls initSimulator, so it holds no engines: the pointer getters
  // answer null and getSunPosition returns false.
  PlanManagerEngine bare(files.handler, factory);
  bare.initConfigInterface(files.config.get());
  EXPECT_EQ(bare.createSolarArrayModel(true), nullptr);
  EXPECT_FALSE(bare.getSunPosition(AbsTime(0.0), state));
  EXPECT_EQ(bare.getAttitudeEventQueries(), nullptr);
  EXPECT_EQ(bare.getPointingBlockQueries(), nullptr);
}

}  // namespace
