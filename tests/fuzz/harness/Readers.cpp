#include "tests/fuzz/harness/Readers.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "tests/fuzz/harness/ReaderKinds.h"

namespace qent_fuzz {

namespace {

// The instruments of the timeline fixtures, and the configuration and the
// camera of the request fixtures (allowed sources, destinations, profiles).
const char* const kTimelineInstruments = "tests/fixtures/YRK/itl/instruments.edf";
const char* const kRequestsConfiguration = "tests/fixtures/YRK/xml/parsers.cfg";
const char* const kRequestsInstrument = "tests/fixtures/YRK/xml/parsers.edf";
// The configuration of the two-engine runs naming a power-availability file
// and a planning-period file, the data files the configuration reader reads.
const char* const kDataFilesConfiguration = "tests/fixtures/fuzz/data_files.cfg";
// The event definitions of the two-engine runs with the elements of XML event
// files.
const char* const kXmlEventDefinitions = "tests/fixtures/fuzz/xml_events.def";

// How each target's reader is made; its name is the target's.
using Maker = std::function<std::unique_ptr<Reader>()>;

// An attitude file named by the pointing file read after the timeline.
ExperimentInput pointingInput(const char* file) {
  ExperimentInput input{file, "plan.itl", {}};
  input.pointing = true;
  return input;
}

Maker experiment(ExperimentInput input) {
  return [input] { return makeExperimentReader(input); };
}
Maker attitude(AttitudeInput input) {
  return [input] { return makeAttitudeReader(input); };
}

const std::map<std::string, Maker>& targets() {
  static const std::map<std::string, Maker> table = {
      {"session", makeSessionFileReader},
      {"attitude_config", attitude({"hix_config.xml", "generic", "ptr.xml"})},
      {"fixed_definitions", attitude({"fixed_definitions.xml", "generic", "ptr.xml"})},
      {"predefined_blocks", attitude({"predefined_blocks.xml", "generic", "ptr.xml"})},
      {"attitude_events", attitude({"events.xml", "generic", "ptr.xml"})},
      {"ptr_generic", attitude({"ptr.xml", "generic", "ptr.xml"})},
      {"ptr_qyrante", attitude({"ptr.xml", "qyrante", "ptr.xml"})},
      {"ptr_taquole", attitude({"ptr.xml", "taquole", "ptr.xml"})},
      {"ptr_zorix", attitude({"ptr.xml", "zorix", "ptr.xml"})},
      {"ptr_kul", attitude({"ptr.xml", "kul", "ptr.xml"})},
      {"segment_timeline", attitude({"segments.json", "generic", "segments.json"})},
      {"attitude_schedule", makeAttitudeScheduleReader},
      {"experiment_config", experiment({"yrk.cfg", "plan.itl", {}})},
      {"edf", experiment({"instrument.edf", "nothing.itl", {"deep", ".edf", "Include_file: \"{}\"\n"}, nullptr, nullptr,
                          "nothing.def"})},
      {"event_definitions", experiment({"events.def", "plan.itl", {"deep", ".def", "Include: \"{}\"\n"}, nullptr, nullptr,
                                        "observations.def", "nothing.evf"})},
      {"definitions", experiment({"observations.def", "camera.itl", {"deep", ".def", "Include: {}\n"}})},
      {"event_file", experiment({"eclipses.evf", "plan.itl", {"deep", ".evf", "Include: \"{}\"\n"}, nullptr, nullptr,
                                 "observations.def", "eclipses.evf", kXmlEventDefinitions})},
      {"itl", experiment({"plan.itl", "plan.itl", {"deep", ".itl", "Include_file: \"{}\"\n"}})},
      {"por", experiment({"POR_plan.por", "POR_plan.por", {}, nullptr, kTimelineInstruments})},
      {"xml_timeline", experiment({"plan.xml", "plan.xml", {}, kRequestsConfiguration, kRequestsInstrument})},
      {"json_timeline", experiment({"ITL_plan.json", "ITL_plan.json", {}, kRequestsConfiguration, kRequestsInstrument})},
      {"resource_baseline", experiment({"RBF_plan.rbf", "baseline.itl", {}})},
      {"derived_events", experiment({"derived_events.def", "plan.itl", {}})},
      {"units", experiment({"units.def", "plan.itl", {}})},
      {"custom_attitude", experiment(pointingInput("custom.att"))},
      {"gsep_attitude", experiment(pointingInput("ATTG_QENTSA_XXP0N0H1_310301_00001.att"))},
      {"config_periods", experiment({"periods.dat", "plan.itl", {}, kDataFilesConfiguration})},
      {"config_power", experiment({"power.dat", "plan.itl", {}, kDataFilesConfiguration})},
      {"mdb", makeMdbReader},
      {"planning_periods", makePlanningPeriodsReader},
      {"planning_period_map", makePlanningPeriodMapReader},
      {"metakernel", makeMetaKernelReader},
      {"min_slew", makeMinSlewReader},
      {"commit_record", makeCommitRecordReader},
  };
  return table;
}

}  // namespace

Reader& readerNamed(const std::string& target) {
  static std::unique_ptr<Reader> reader;
  if (!reader) {
    const auto found = targets().find(target);
    if (found == targets().end()) throw std::invalid_argument("no fuzz target " + target);
    reader = found->second();
  }
  return *reader;
}

}  // namespace qent_fuzz
