#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"

namespace qent_test {

// A session read from {"sessionConfiguration": <body>} in a fresh directory,
// with a quiet handler.
class OutputSession {
public:
  OutputSession() { handler.setStdOutLogLevel("NONE"); }

  AppConfiguration& read(const std::string& body) {
    writeText(dir / "session.json", "{\"sessionConfiguration\": " + body + "}");
    config = std::make_unique<AppConfiguration>(handler);
    EXPECT_EQ(config->setRootPath(dir.path().string()), 0);
    EXPECT_EQ(config->readFromJsonFile(dir / "session.json"), 0);
    return *config;
  }
  std::string path(const std::string& name) const { return dir / name; }

  TempDir dir;
  ReportHandler handler;
  std::unique_ptr<AppConfiguration> config;
};

// A step record at the time, with the engines present and a valid attitude.
inline sims::ISimulationSubscriber::simulationTimestepData_s stepAt(double time) {
  sims::ISimulationSubscriber::simulationTimestepData_s step;
  step.time = AbsTime(time);
  step.isAgeAvailable = step.isEseAvailable = step.isIseAvailable = step.isAttitudeValid = true;
  step.attitudeDataConfig = 0x01010101;
  return step;
}

// 2031-03-01T10:00:00 in seconds past J2000.
constexpr double kMarch2031 = 983397600.0;

}  // namespace qent_test
