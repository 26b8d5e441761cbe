#include "tools/bench/TwoEngineBench.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "interface/api/qent_api.h"
#include "tools/bench/BenchInputs.h"
#include "tools/bench/RunTimer.h"

namespace fs = std::filesystem;

namespace qent_bench {

namespace {

constexpr int kInstruments = 5;
constexpr int kSwitchPeriod = 600;  // seconds between two switches of one instrument

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("Cannot write " + path.string());
}

std::string clock(long seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Five cameras, each with its own store on the mass memory, switching modes
// through modelling actions (labels are global: ONi, OFFi); a power model with solar arrays.
void writeExperimentFiles(const fs::path& dir, long seconds) {
  fs::create_directories(dir);
  writeFile(dir / "units.def",
            "Watts power 1\nW power 1\nbits/sec datarate 1\nKbits/sec datarate 1024\nbits datavolume 1\n"
            "bytes datavolume 8\nKbits datavolume 1024\nMbytes datavolume 8388608\nseconds time 1\nsec time 1\n");
  writeFile(dir / "yrk.cfg",
            "Power_algorithm: ZORIX_SIMPLIFIED_MODEL\nPower_model: SA_AREA 8\nPower_model: SA_EFFICIENCY 1\n"
            "Resource: PM_SA_CELL_EFFICIENCY 0.3\n");
  std::ostringstream edf;
  edf << "Nr_of_experiments: " << kInstruments + 1 << "\nExperiment: SSMM \"Mass memory\"\n  Nr_of_data_stores: "
      << kInstruments << "\n";
  for (int i = 1; i <= kInstruments; ++i) edf << "  Data_store: INS" << i << " 2000 [Mbytes] 1024 [bytes] 5 " << i << "\n";
  for (int i = 1; i <= kInstruments; ++i) {
    edf << "\nExperiment: INS" << i << " \"Instrument\"\n  Dataflow: TO SSMM\n  Nr_of_modules: 1\n"
        << "  Module: DET \"Detector\"\n    Nr_of_module_states: 2\n    Module_state: OFF \"Off\"\n"
        << "    Module_state: ON \"On\"\n      MS_power: " << 5 * i << " [W]\n      MS_data_rate: " << 32 * i
        << " [Kbits/sec]\n  Nr_of_modes: 2\n  Mode: OFF \"Off\"\n    Module_states: DET OFF\n"
        << "  Mode: ON \"On\"\n    Module_states: DET ON\n  Nr_of_actions: 2\n"
        << "  Action: ON" << i << " \"On\"\n    Action_type: MODELLING\n    Update_at_start: MODE ON\n"
        << "  Action: OFF" << i << " \"Off\"\n    Action_type: MODELLING\n    Update_at_start: MODE OFF\n";
  }
  writeFile(dir / "instruments.edf", edf.str());
  writeFile(dir / "events.def",
            "310 UMBRA UMBRA_START UMBRA_END UMBS UMBE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n"
            "311 PENUMBRA PENUMBRA_START PENUMBRA_END PENS PENE FALSE - 0 GLOBAL CONTINUOUS INACTIVE\n");
  // An eclipse every two hours: 2 min of penumbra on each side of 36 min of umbra.
  std::ostringstream events;
  events << "Ref_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: " << clock(seconds) << "\n";
  for (long at = 3000; at + 2400 < seconds; at += 7200) {
    events << clock(at) << " PENUMBRA_START\n" << clock(at + 120) << " UMBRA_START\n" << clock(at + 2280)
           << " UMBRA_END\n" << clock(at + 2400) << " PENUMBRA_END\n";
  }
  writeFile(dir / "eclipses.evf", events.str());
  // Each instrument on and off every ten minutes, the five a minute apart.
  std::ostringstream itl;
  itl << "Version: 12\nRef_date: 01-Mar-2031\nStart_time: 00:00:00\nEnd_time: " << clock(seconds) << "\n\n";
  for (int i = 1; i <= kInstruments; ++i) itl << "Init_mode: INS" << i << " OFF\n";
  for (long at = 60; at < seconds; at += 60) {
    const long slot = at / 60;
    const int instrument = static_cast<int>(slot % kInstruments) + 1;
    const bool on = (at / kSwitchPeriod) % 2 == 0;
    itl << clock(at) << " INS" << instrument << " * " << (on ? "ON" : "OFF") << instrument << "\n";
  }
  writeFile(dir / "plan.itl", itl.str());
}

void writeSession(const BenchInputs& inputs) {
  writeFile(inputs.session, R"({"sessionConfiguration": {
  "simulationConfiguration": {"timeStep": 1, "outputTimeStep": 1},
  "attitudeSimulationConfiguration": {
    "kernelsList": {"id": "synthetic", "baselineRelPath": "kernels",
                    "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": "qent_synthetic_attitude.bc"}]},
    "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
    "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
    "eventDefinitionsFile": "events.xml"},
  "instrumentSimulationConfiguration": {"baselineRelPath": "instrument", "unitFileName": "units.def",
    "configFileName": "yrk.cfg", "eventDefFileName": "events.def"},
  "inputFiles": {"xmlPtrPath": "attitude/ptr.xml", "segmentTimelineFilePath": "instrument/plan.itl",
    "eventTimelineFilePath": "instrument/eclipses.evf",
    "modellingConfiguration": {"baselineRelPath": "instrument", "edfFileName": "instruments.edf"}},
  "logging": {"stdOutLogLevel": "FATAL"}
}})");
}

}  // namespace

RunFigure twoEngineRun() {
  return measureRun("two", [](const fs::path& root) {
    const BenchInputs inputs = writeBenchInputs(root, 1, 1.0);
    writeExperimentFiles(root / "instrument", static_cast<long>(inputs.end - inputs.start));
    writeSession(inputs);
    return inputs;
  });
}

}  // namespace qent_bench
