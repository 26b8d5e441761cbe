#include "tests/examples/PlanRun.h"

#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace qent_plan {

std::string planSession(int step, const std::string& sessionId, const std::string& fields) {
  const std::string h = std::to_string(step);
  return R"({"sessionConfiguration": {
  "sessionID": ")" + sessionId + R"(",
  "simulationConfiguration": {"timeStep": )" + h + R"(, "outputTimeStep": )" + h + R"(},
  "attitudeSimulationConfiguration": {
    "kernelsList": {"baselineRelPath": "kernels",
                    "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": "qent_synthetic_attitude.bc"}]},
    "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
    "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
    "eventDefinitionsFile": "events.xml"},
  "instrumentSimulationConfiguration": {"baselineRelPath": "instrument", "unitFileName": "units.def",
                                        "configFileName": "yrk.cfg", "eventDefFileName": "events.def"},
  "inputFiles": {"xmlPtrPath": "attitude/ptr.xml", "segmentTimelineFilePath": "instrument/plan.itl",
                 "eventTimelineFilePath": "instrument/eclipses.evf",
                 "modellingConfiguration": {"baselineRelPath": "instrument", "edfFileName": "instrument.edf"}},
  "outputFiles": {"baselineRelPath": "output", "simOutputFilesPath": "yrk",
    "dataPacks": [{"filePath": "plan.csv", "timeStep": )" + h + R"(, "precision": 6, "fields": [
      {"type": "time", "label": "UTC"},
      )" + fields + R"(]}]},
  "logging": {"stdOutLogLevel": "NONE", "jsonLogFile": "log.json"}}})";
}

std::string demoConfigurationWith(const std::string& outputs) {
  std::string configuration = qent_test::readText((fs::path(QENT_EXAMPLES_DIR) / "demo/instrument/yrk.cfg").string());
  const std::string own = "Output_files: POWER_AVG DATA_RATE_AVG";
  const std::size_t at = configuration.find(own);
  if (at == std::string::npos) return "";
  return configuration.replace(at, own.size(), own + " " + outputs);
}

double rowSeconds(const std::string& time) {
  return 86400.0 * (std::stoi(time.substr(8, 2)) - 1) + 3600.0 * std::stoi(time.substr(11, 2)) +
         60.0 * std::stoi(time.substr(14, 2)) + std::stoi(time.substr(17, 2));
}

void preparePlan(const fs::path& root, const fs::path& kernels, const PlanFiles& files, const std::string& session) {
  const fs::path demo = fs::path(QENT_EXAMPLES_DIR) / "demo";
  fs::copy(demo / "attitude", root / "attitude", fs::copy_options::recursive);
  fs::copy(kernels, root / "kernels", fs::copy_options::recursive);
  fs::create_directories(root / "instrument");
  fs::create_directories(root / "output");
  for (const char* name : {"units.def", "events.def"}) fs::copy_file(demo / "instrument" / name, root / "instrument" / name);
  if (files.configuration.empty()) {
    fs::copy_file(demo / "instrument/yrk.cfg", root / "instrument/yrk.cfg");
  } else {
    qent_test::writeText((root / "instrument/yrk.cfg").string(), files.configuration);
  }
  qent_test::writeText((root / "instrument/instrument.edf").string(), files.description);
  qent_test::writeText((root / "instrument/plan.itl").string(), files.timeline);
  qent_test::writeText((root / "instrument/eclipses.evf").string(), files.events);
  qent_test::writeText((root / "session.json").string(), session);
}

std::unique_ptr<qent_test::TempDir>& PlanRunSuite::kernels() {
  static std::unique_ptr<qent_test::TempDir> folder;
  return folder;
}

void PlanRunSuite::writeKernels(const std::string& end) {
  kernels() = std::make_unique<qent_test::TempDir>();
  qent_kernels::writeKernelSet(kernels()->path().string(), {"2031-03-01T00:00:00", end});
}

void PlanRunSuite::TearDownTestSuite() { kernels().reset(); }

void PlanRunSuite::preparePlanRun(const PlanFiles& files, const std::string& session) {
  fs::remove_all(root);
  fs::create_directories(root);
  preparePlan(root, kernels()->path(), files, session);
}

}  // namespace qent_plan
