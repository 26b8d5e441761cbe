#pragma once

// A session of the demo spacecraft for the attitude engine: the demo's
// attitude configuration and definitions, the synthetic kernel set of
// 2031-03-01 with the predicted attitude, written into a fresh directory.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tests/interface/support/LogRecords.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace qent_test {

// 2031-03-01T00:00:00 in seconds past J2000.
constexpr double kDemoDay = 983361600.0;

// Two pointing blocks of the demo's request as XML texts: Mars tracked, and
// an inertial pointing.
inline constexpr const char* kMars =
    "<block ref='OBS'><attitude ref='track'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
    "<target ref='MARS'/><phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude></block>";
inline constexpr const char* kInertial =
    "<block ref='OBS'><attitude ref='inertial'><boresight frame='SC'><x>0</x><y>0</y><z>1</z></boresight>"
    "<target frame='EME2000'><x>0.6</x><y>0</y><z>-0.8</z></target>"
    "<phaseAngle ref='powerOptimised'><yDir>true</yDir></phaseAngle></attitude></block>";

class AttitudeSession {
public:
  AttitudeSession() {
    // As the library does when it is loaded: every module reaches the toolkit through the one wrapper.
    sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance());
    handler.setStdOutLogLevel("NONE");
    namespace fs = std::filesystem;
    fs::copy(fs::path(QENT_EXAMPLES_DIR) / "demo" / "attitude", dir.path() / "attitude",
             fs::copy_options::recursive);
    kernels = qent_kernels::writeKernelSet(dir / "kernels", {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
  }

  // Reads a session of the demo's attitude section, with `more` sections after it.
  AppConfiguration& read(const std::string& more = "", const std::string& attitudeExtra = "") {
    writeText(dir / "session.json", R"({"sessionConfiguration": {"attitudeSimulationConfiguration": {
      "kernelsList": {"id": "k", "baselineRelPath": "kernels",
                      "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": "qent_synthetic_attitude.bc"}]},
      "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
      "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
      "eventDefinitionsFile": "events.xml")" + attitudeExtra + "}" + more + "}}");
    config = std::make_unique<AppConfiguration>(handler);
    EXPECT_EQ(config->setRootPath(dir.path().string()), 0);
    EXPECT_EQ(config->readFromJsonFile(dir / "session.json"), 0);
    takeLog();
    return *config;
  }
  std::string path(const std::string& name) const { return dir / name; }

  TempDir dir;
  ReportHandler handler;
  qent_kernels::KernelSet kernels;
  std::unique_ptr<AppConfiguration> config;
};

}  // namespace qent_test
