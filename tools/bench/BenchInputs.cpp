#include "tools/bench/BenchInputs.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "attitude/config/TimeUtils.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace qent_bench {

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("Cannot write " + path.string());
}

namespace {

constexpr double kHour = 3600.0;

std::string text(double seconds) { return sims::TimeUtils::absoluteTimeToStr(seconds); }

std::string times(double start, double end) {
  return "  <startTime>" + text(start) + "</startTime>\n  <endTime>" + text(end) + "</endTime>\n";
}

// The demo's three blocks from `at` on, each followed by a slew: Mars tracked
// for 1 h 30, an inertial pointing for 1 h 30, the Earth for 1 h 30.
std::string sixHours(double at, bool first) {
  std::ostringstream out;
  out << "<block ref=\"OBS\">\n"
      << times(at, at + 1.5 * kHour)
      << "  <attitude ref=\"track\"><boresight frame=\"SC\"><x>0</x><y>0</y><z>1</z></boresight>"
         "<target ref=\"MARS\"/><phaseAngle ref=\"powerOptimised\"><yDir>true</yDir></phaseAngle></attitude>\n"
      << (first ? "  <metadata><vstpNumber>1</vstpNumber></metadata>\n" : "") << "</block>\n"
      << "<block ref=\"SLEW\"/>\n<block ref=\"OBS\">\n"
      << times(at + 2.0 * kHour, at + 3.5 * kHour)
      << "  <attitude ref=\"inertial\"><boresight frame=\"SC\"><x>0</x><y>0</y><z>1</z></boresight>"
         "<target frame=\"EME2000\"><x>0.6</x><y>0</y><z>-0.8</z></target>"
         "<phaseAngle ref=\"powerOptimised\"><yDir>true</yDir></phaseAngle></attitude>\n</block>\n"
      << "<block ref=\"SLEW\"/>\n<block ref=\"EARTH_COMMS\">\n"
      << times(at + 4.0 * kHour, at + 5.5 * kHour) << "</block>\n<block ref=\"SLEW\"/>\n";
  return out.str();
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("Cannot read " + path.string());
  return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("The demo's attitude configuration has no " + from);
  for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

// The demo's configuration with the environment buffer on for the positions
// and velocities of every object.
void bufferEnvironment(const fs::path& config) {
  std::string text = readText(config);
  replaceAll(text, R"(<Param id="ED_USEBUFFER" type="PT_BOOL">false</Param>)",
             R"(<Param id="ED_USEBUFFER" type="PT_BOOL">true</Param>)");
  replaceAll(text, R"(<Param id="ED_NOTINBUFFERERROR" type="PT_BOOL">true</Param>)",
             R"(<Param id="ED_NOTINBUFFERERROR" type="PT_BOOL">false</Param>)");
  replaceAll(text, R"(bufferPos="false")", R"(bufferPos="true")");
  replaceAll(text, R"(bufferVel="false")", R"(bufferVel="true")");
  writeText(config, text);
}

// The demo's configuration without its medium-gain antenna (no constraint
// set, so the unit does not step): the figures keep measuring the units they
// were first taken with.
void withoutMediumGainAntenna(const fs::path& config) {
  std::string text = readText(config);
  for (const char* limit : {R"(<Param id="AC_MGAAZANGMAX" type="PT_DOUBLE">180.0</Param>)",
                            R"(<Param id="AC_MGAAZANGMIN" type="PT_DOUBLE">-180.0</Param>)",
                            R"(<Param id="AC_MGAELANGMAX" type="PT_DOUBLE">360.0</Param>)",
                            R"(<Param id="AC_MGAFOV" type="PT_DOUBLE">10.0</Param>)"}) {
    const std::string from = limit;
    const std::size_t value = from.find('>') + 1;
    replaceAll(text, from, from.substr(0, value) + "0.0</Param>");
  }
  writeText(config, text);
}

}  // namespace

BenchFolder::BenchFolder(const char* what)
    : path_(fs::temp_directory_path() /
            (std::string("qent-bench-") + what + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {}

BenchFolder::~BenchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

BenchInputs writeBenchInputs(const fs::path& root, const BenchRequest& request) {
  const int quarters = request.quarters;
  const double step = request.step;
  BenchInputs inputs;
  inputs.root = root;
  inputs.step = step;
  fs::create_directories(root / "attitude");
  const fs::path demo = fs::path(QENT_EXAMPLES_DIR) / "demo" / "attitude";
  for (const char* file : {"hix_config.xml", "fixed_definitions.xml", "predefined_blocks.xml", "events.xml"}) {
    fs::copy_file(demo / file, root / "attitude" / file, fs::copy_options::overwrite_existing);
  }
  inputs.attitudeConfig = root / "attitude" / "hix_config.xml";
  withoutMediumGainAntenna(inputs.attitudeConfig);
  if (request.buffered) bufferEnvironment(inputs.attitudeConfig);

  sims::TimeUtils::parseAbsoluteTime("2031-03-01T00:00:00", inputs.start, sims::TimeUtils::NO_PARSE_MSECS,
                                     sims::TimeUtils::NO_MSECS, sims::TimeUtils::NO_ZULU);
  qent_kernels::Period period;
  period.startUtc = text(inputs.start);
  period.endUtc = text(inputs.start + quarters * 6.0 * kHour);
  const qent_kernels::KernelSet kernels = qent_kernels::writeKernelSet((root / "kernels").string(), period);
  inputs.metaKernel = kernels.metaKernel;
  inputs.predictedAttitude = kernels.predictedAttitude;

  std::string blocks;
  for (int quarter = 0; quarter < quarters; ++quarter) {
    blocks += sixHours(inputs.start + quarter * 6.0 * kHour, quarter == 0);
  }
  blocks.erase(blocks.rfind("<block ref=\"SLEW\"/>\n"));  // no slew after the last block
  inputs.end = inputs.start + (quarters - 1) * 6.0 * kHour + 5.5 * kHour;
  writeText(root / "attitude" / "ptr.xml",
            "<?xml version=\"1.0\"?>\n<prm>\n<header><comment>Benchmark request</comment></header>\n<body>\n"
            "<segment name=\"MTP_001\">\n<metadata><include href=\"fixed_definitions.xml\"/></metadata>\n"
            "<data>\n<timeline frame=\"SC\">\n" +
                blocks + "</timeline>\n</data>\n</segment>\n</body>\n</prm>\n");

  std::ostringstream session;
  session << R"({"sessionConfiguration": {
  "simulationConfiguration": {"timeStep": )"
          << step << R"(, "outputTimeStep": )" << step << R"(, "simulateTimeline": )"
          << (request.simulate ? "true" : "false") << R"(},
  "attitudeSimulationConfiguration": {
    "kernelsList": {"id": "synthetic", "baselineRelPath": "kernels",
                    "fileList": [{"fileRelPath": "qent_synthetic.tm"}, {"fileRelPath": "qent_synthetic_attitude.bc"}]},
    "baselineRelPath": "attitude", "ageConfigFileName": "hix_config.xml",
    "fixedDefinitionsFile": "fixed_definitions.xml", "predefinedBlockFile": "predefined_blocks.xml",
    "eventDefinitionsFile": "events.xml"},
  "inputFiles": {"baselineRelPath": "attitude", "xmlPtrPath": "ptr.xml"},
  "logging": {"stdOutLogLevel": ")"
          << request.stdOutLogLevel << R"("}
}})";
  inputs.session = root / "session.json";
  writeText(inputs.session, session.str());
  return inputs;
}

}  // namespace qent_bench
