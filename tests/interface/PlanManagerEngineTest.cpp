#include "interface/PlanManagerEngine.h"

#include <gtest/gtest.h>

#include "interface/AppConfiguration.h"
#include "interface/ReportHandler.h"
#include "tests/interface/LogRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace {

class PlanManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportHandler::resetErrorJson();
    handler.setStdOutLogLevel("NONE");
  }
  // A plan manager over a session with the given simulation section.
  int validate(const std::string& simulation) {
    qent_test::writeText(dir / "s.json", R"({"sessionConfiguration": {"simulationConfiguration": )" + simulation + "}}");
    AppConfiguration config(handler);
    config.setRootPath(dir.path().string());
    EXPECT_EQ(config.readFromJsonFile(dir / "s.json"), 0);
    PlanManagerEngine plm(handler);
    plm.initConfigInterface(&config);
    qent_test::takeLog();
    return plm.validateConfiguration();
  }
  qent_test::TempDir dir;
  ReportHandler handler;
};

TEST_F(PlanManagerTest, LogsTheVersionHeaderOnConstruction) {
  PlanManagerEngine plm(handler);
  EXPECT_EQ(qent_test::takeLog(), (std::vector<std::string>{"INFO QENT Version 2.7.4", "INFO HIX Version  9.3.29_487dc46",
                                                           "INFO YRK Version  9.3.29_487dc46"}));
  EXPECT_EQ(PlanManagerEngine::getQentVersion(), "2.7.4");
}

TEST_F(PlanManagerTest, ValidatesTheTimeSteps) {
  EXPECT_EQ(validate(R"({"timeStep": 10, "outputTimeStep": 10})"), 0);
  EXPECT_TRUE(qent_test::takeLog().empty());
  EXPECT_EQ(validate(R"({"timeStep": 2, "outputTimeStep": 1})"), -1);
  EXPECT_EQ(qent_test::takeLog(),
            (std::vector<std::string>{
                "ERROR  \"simulationConfiguration.timeStep\" cannot be bigger than \"simulationConfiguration.outputTimeStep\" ",
                "INFO  \"simulationConfiguration.timeStep\" = 2s",
                "INFO  \"simulationConfiguration.outputTimeStep\" = 1s"}));
  // A step below the resolution of the session's times would never bring the
  // loop to the end of the period.
  for (const char* steps : {R"({"timeStep": 0})", R"({"timeStep": -5, "outputTimeStep": 10})",
                            R"({"timeStep": 1e-320})", R"({"timeStep": 0.0009})"}) {
    EXPECT_EQ(validate(steps), -1) << steps;
    const auto log = qent_test::takeLog();
    ASSERT_EQ(log.size(), 1u) << steps;
    EXPECT_EQ(log[0].rfind("ERROR  \"simulationConfiguration.timeStep\" must be at least the time resolution of 0.001s (",
                           0),
              0u)
        << log[0];
  }
  EXPECT_EQ(validate(R"({"timeStep": 0.001})"), 0);
}

TEST_F(PlanManagerTest, EnginesNotYetBuiltAreRefusedByName) {
  PlanManagerEngine plm(handler);
  qent_test::takeLog();
  EXPECT_EQ(plm.initSimulator(false, false, false), 0);
  EXPECT_EQ(plm.initSimulator(false, true, false), 0);
  EXPECT_EQ(plm.initSimulator(true, true, false), -1);
  EXPECT_EQ(plm.initSimulator(false, false, true), -1);
  const auto log = qent_test::takeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("attitude generation engine"), std::string::npos);
  EXPECT_NE(log[1].find("experiment engine facade"), std::string::npos);
}

}  // namespace
