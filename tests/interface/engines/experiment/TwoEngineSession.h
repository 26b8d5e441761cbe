#pragma once

// A session of both engines in a fresh directory: the demo's attitude
// configuration and pointing request, with the spacecraft's umbra and
// penumbra taken from the experiment engine's events, the synthetic kernel
// set of 2031-03-01, and the camera of tests/fixtures/interface/experiment_run
// over ten minutes at 10 s steps (or the step and period given).

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace qent_test {

// The experiment engine's files of the session; an empty observation
// definitions name leaves the modelling entry out.
struct TwoEngineInstrument {
  std::string units = "units.def";
  std::string config = "yrk.cfg";
  std::string eventDefinitions = "events.def";
  std::string descriptions = "instrument.edf";
  std::string observations = "observations.def";
  std::string timeline = "plan.itl";
  bool callbackPack = false;  // a CALLBACK data pack of the time alone
};


class TwoEngineSession {
public:
  static constexpr double kStart = 983361600.0;  // 2031-03-01T00:00:00

  TwoEngineSession() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(QENT_EXAMPLES_DIR) / "demo" / "attitude", dir.path() / "attitude", fs::copy_options::recursive);
    fs::copy(fixturePath("interface/experiment_run"), dir.path() / "experiment");
    const std::string config = dir / "attitude/hix_config.xml";
    std::string text = readText(config);
    const std::string object = "parserName=\"QENTSAT\"";
    const std::size_t at = text.find(object);
    EXPECT_NE(at, std::string::npos);
    if (text.find("eclipseEvt=") != std::string::npos) {
      // The demo names them already: the test relies on the same events and factor.
      EXPECT_NE(text.find("eclipseEvt=\"UMBRA\" penumbraEvt=\"PENUMBRA\" penumbraFactor=\"0.4\""), std::string::npos);
    } else if (at != std::string::npos) {
      text.replace(at, object.size(), object + " eclipseEvt=\"UMBRA\" penumbraEvt=\"PENUMBRA\" penumbraFactor=\"0.4\"");
    }
    writeText(config, text);
    qent_kernels::writeKernelSet(dir / "kernels", {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
    fs::create_directories(dir.path() / "out");
    write();
  }

  // Writes session.json; `logFile` names the run's JSON log in "out".
  void write(const TwoEngineInstrument& instrument = TwoEngineInstrument(), const std::string& logFile = "") {
    const std::string observations =
        instrument.observations.empty() ? "" : R"(, "observationDefFileName": ")" + instrument.observations + "\"";
    const std::string log = logFile.empty() ? "" : R"(, "jsonLogFile": ")" + logFile + "\"";
    writeText(dir / "session.json", R"({"sessionConfiguration": {
      "source": {"segmentation_info": {"mnemonic": "RUN", "name": "Two engines", "description": "Camera and attitude"},
                 "trajectory_info": {"trajectory": "TRAJ_A"}},
      "simulationConfiguration": {"timeStep": )" + timeStep + R"(, "outputTimeStep": )" + timeStep + period + R"(},
      "attitudeSimulationConfiguration": {
        "kernelsList": {"id": "k", "baselineRelPath": "kernels",
                        "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": "qent_synthetic_attitude.bc"}]},
        "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
        "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
        "eventDefinitionsFile": "events.xml"},
      "instrumentSimulationConfiguration": {"baselineRelPath": "experiment", "unitFileName": ")" +
                                                 instrument.units + R"(", "configFileName": ")" + instrument.config +
                                                 R"(", "eventDefFileName": ")" + instrument.eventDefinitions + R"("},
      "inputFiles": {"xmlPtrPath": "attitude/ptr.xml", "segmentTimelineFilePath": "experiment/)" + instrument.timeline + R"(",
        "eventTimelineFilePath": "experiment/eclipses.evf",
        "modellingConfiguration": {"baselineRelPath": "experiment", "edfFileName": ")" +
                                                 instrument.descriptions + "\"" + observations + R"(}},
      "outputFiles": {"baselineRelPath": "out", "simOutputFilesPath": "yrk", "simDataFilePath": "sim.csv",
        "jsonItlPath": "plan.json",
        "dataPacks": [{"type": "CSV", "filePath": "pack.csv", "timeStep": )" + timeStep + R"(, "precision": 6, "fields": [
          {"type": "time", "label": "UTC"},
          {"type": "QENT", "overlayId": "EXP_POWER", "parameter1": "CAM", "label": "power"},
          {"type": "QENT", "overlayId": "DS_MEMORY", "parameter1": "SSMM", "parameter2": "CAM", "label": "fill"}]})" +
                                                 (instrument.callbackPack ? R"(,
          {"type": "CALLBACK", "filePath": "events", "timeStep": 600, "fields": [{"type": "time", "label": "UTC"}]})" : "") + R"(]},
      "logging": {"stdOutLogLevel": "NONE")" + log + "}}}");
  }

  // Replaces a file of the experiment folder.
  void writeExperimentFile(const std::string& name, const std::string& text) { writeText(dir / ("experiment/" + name), text); }

  // The simulation's step (also the output's and the data pack's) and the
  // period's keys ("filterStartTime", "filterEndTime"), for the next write.
  std::string timeStep = "10";
  std::string period;

  std::string root() const { return dir.path().string(); }
  std::string sessionFile() const { return dir / "session.json"; }

  TempDir dir;
};

}  // namespace qent_test
