#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "interface/planmanager/PlanManagerEngine.h"
#include "tests/interface/support/EngineDoubles.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/interface/support/OutputSession.h"

namespace qent_test {

// A plan manager over a session written by the test, whose engines are the
// doubles of the factory.
class PlanManagerFixture : public ::testing::Test {
protected:
  void SetUp() override { ReportHandler::resetErrorJson(); }

  // Reads {"sessionConfiguration": body}, creates the engines asked for and
  // empties the log.
  PlanManagerEngine& start(const std::string& body, bool withAttitude, bool withExperiment) {
    files.read(body);
    plm = std::make_unique<PlanManagerEngine>(files.handler, factory);
    plm->initConfigInterface(files.config.get());
    EXPECT_EQ(plm->initSimulator(withAttitude, withAttitude, withExperiment), 0);
    takeLog();
    return *plm;
  }
  std::string path(const std::string& name) const { return files.path(name); }

  OutputSession files;
  FakeEngineFactory factory;
  FakeAttitudeEngine& attitude = *factory.attitude;
  FakeEnvironment& environment = *factory.environment;
  FakeExperimentFacade& experiment = *factory.experiment;
  std::unique_ptr<PlanManagerEngine> plm;
};

}  // namespace qent_test
