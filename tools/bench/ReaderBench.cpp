#include "tools/bench/ReaderBench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHGlobals.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHStateHandler.h"
#include "YRK/YRK/SOURCE/EVENT_HANDLER/EventHandler.h"
#include "attitude/config/HIXConfig.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/config/XmlConfigParser.h"
#include "attitude/toolkit/CSpice.h"
#include "interface/engines/attitude/AgeUtils.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "tools/bench/BenchInputs.h"

namespace fs = std::filesystem;

namespace qent_bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxRatio = 5.0;
constexpr double kMaxSeconds = 3.0;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A time `seconds` into the benchmark's period written by `format` from the
// day (counted from `firstDay`), hours, minutes and seconds.
std::string dayClock(const char* format, long firstDay, long seconds) {
  char text[64];
  std::snprintf(text, sizeof text, format, firstDay + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

// A relative time of the experiment engine's files: ddd.hh:mm:ss.
std::string relative(long seconds) { return dayClock("%03ld.%02ld:%02ld:%02ld", 0, seconds); }
// A JSON date: the period starts on 1 March 2031.
std::string jsonDate(long seconds) { return dayClock("%02ld-Mar-2031_%02ld:%02ld:%02ld", 1, seconds); }
// A POR date: day 60 of 2031 is 1 March.
std::string porDate(long seconds) { return dayClock("2031-%03ldT%02ld:%02ld:%02ldZ", 60, seconds); }

// ---------------------------------------------------------------------------
// The pointing request: observation blocks of ten minutes, a slew of five
// minutes between two of them; `blocks` counts both.

std::string pointingRequest(double start, long blocks) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<prm>\n<header><comment>Reader benchmark</comment></header>\n<body>\n"
         "<segment name=\"MTP_001\">\n<metadata><include href=\"fixed_definitions.xml\"/></metadata>\n"
         "<data>\n<timeline frame=\"SC\">\n";
  for (long i = 0; i < blocks; ++i) {
    if (i % 2 == 1) {
      out << "<block ref=\"SLEW\"/>\n";
      continue;
    }
    const double at = start + static_cast<double>(i / 2) * 900.0;
    out << "<block ref=\"OBS\">\n  <startTime>" << sims::TimeUtils::absoluteTimeToStr(at) << "</startTime>\n  <endTime>"
        << sims::TimeUtils::absoluteTimeToStr(at + 600.0) << "</endTime>\n"
        << "  <attitude ref=\"inertial\"><boresight frame=\"SC\"><x>0</x><y>0</y><z>1</z></boresight>"
           "<target frame=\"EME2000\"><x>0.6</x><y>0</y><z>-0.8</z></target>"
           "<phaseAngle ref=\"powerOptimised\"><yDir>true</yDir></phaseAngle></attitude>\n"
        << (i == 0 ? "  <metadata><vstpNumber>1</vstpNumber></metadata>\n" : "") << "</block>\n";
  }
  out << "</timeline>\n</data>\n</segment>\n</body>\n</prm>\n";
  return out.str();
}

// Reads the request as a session does, through the attitude engine's facade.
double readPointingRequest(const fs::path& root, long blocks) {
  const BenchInputs inputs = writeBenchInputs(root, 1, 60.0);
  const fs::path request = root / "attitude" / "reader_ptr.xml";
  writeText(request, pointingRequest(inputs.start, blocks | 1));
  furnsh_c(inputs.metaKernel.c_str());
  if (failed_c()) throw std::runtime_error("Cannot load the kernels");
  ReportHandler handler;
  handler.setStdOutLogLevel("ERROR");
  ReportHelper reader("HIX", &handler);
  const AgeUtils::HixShellLogger logger(&reader);
  const auto config = hixconfig::XmlConfigParser().parse(inputs.attitudeConfig.string(), "", &logger);
  if (!config) throw std::runtime_error("Cannot read " + inputs.attitudeConfig.string());
  HixInterface hix(config.get(), &handler);
  std::string fixed = (root / "attitude" / "fixed_definitions.xml").string();
  std::string predefined = (root / "attitude" / "predefined_blocks.xml").string();
  std::string none;
  if (hix.setup() < 0 || hix.initialize(fixed, none, predefined, none) < 0)
    throw std::runtime_error("Cannot set the attitude module up");
  sims::HIX* module = hix.getModule();
  module->setCheckPtrIcdVersion(false);
  module->setBaseDirectory(request.parent_path().string());
  const auto start = Clock::now();
  const bool loaded = module->loadTimelineBlocksFile(request.string(), false);
  const double time = secondsSince(start);
  AgeUtils::logHixMessages(module, &handler, 0.0);
  if (!loaded || module->getNrOfTimelineBlocks() != (blocks | 1))
    throw std::runtime_error("The pointing request was not read whole: " +
                             std::to_string(module->getNrOfTimelineBlocks()) + " blocks");
  return time;
}

// ---------------------------------------------------------------------------
// The experiment engine: one camera with one command, a station pass as the
// event its timelines refer to, the allowed values of POR files.

void writeExperimentFiles(const fs::path& dir, long passes) {
  fs::create_directories(dir);
  writeText(dir / "units.def",
            "seconds time 1\nsec time 1\nWatts power 1\nbits/sec datarate 1\nKbits/sec datarate 1024\n"
            "bits datavolume 1\nKbits datavolume 1024\nMbytes datavolume 8388608\n");
  writeText(dir / "yrk.cfg",
            "POR_valid_source: PLAN\nPOR_valid_uniqueID: CAMX\nPOR_valid_destination: CAM\n"
            "POR_valid_author: \"planner\"\nSetting: GET_EVENT_EXEC_TIME ON\n");
  writeText(dir / "camera.edf",
            "Nr_of_experiments: 1\nExperiment: CAMX \"Camera\"\n  Nr_of_actions: 1\n"
            "  Action: POINT \"Point the camera\"\n    Action_type: MODELLING\n");
  writeText(dir / "events.def", "1 PASS P_ON P_OFF PP PQ FALSE - 0 FIXED CONTINUOUS INACTIVE\n");
  std::ifstream schema(QENT_ITL_SCHEMA, std::ios::binary);
  std::ostringstream schemaText;
  schemaText << schema.rdbuf();
  writeText(dir / "zsoc-itl-schema.json", schemaText.str());
  // A pass every 1000 s, 500 s long.
  std::string events =
      "Ref_date: 01-Mar-2031\nStart_time: 000.00:00:00\nEnd_time: " + relative(passes * 1000 + 1000) + "\n";
  for (long k = 1; k <= passes; ++k) {
    events += relative(k * 1000) + " P_ON (COUNT = " + std::to_string(k) + ")\n";
    events += relative(k * 1000 + 500) + " P_OFF (COUNT = " + std::to_string(k) + ")\n";
  }
  writeText(dir / "passes.evf", events);
  writeText(dir.parent_path() / "session.json", R"({"sessionConfiguration": {
  "instrumentSimulationConfiguration": {"baselineRelPath": "instrument", "unitFileName": "units.def",
    "configFileName": "yrk.cfg", "eventDefFileName": "events.def"},
  "inputFiles": {"modellingConfiguration": {"baselineRelPath": "instrument", "edfFileName": "camera.edf"}},
  "logging": {"stdOutLogLevel": "ERROR"}
}})");
}

// Passes enough for an event file covering `seconds`.
long passesOver(long seconds) { return seconds / 1000 + 2; }

// The experiment engine of a session with its event file read.
struct ExperimentEngine {
  ReportHandler handler;
  AppConfiguration configuration{handler};
  std::unique_ptr<YrkInstSimulator> engine;
  fs::path dir;

  ExperimentEngine(const fs::path& root, long passes) : dir(root / "instrument") {
    handler.setStdOutLogLevel("ERROR");
    writeExperimentFiles(dir, passes);
    if (configuration.setRootPath(root.string()) < 0 ||
        configuration.readFromJsonFile((root / "session.json").string()) < 0)
      throw std::runtime_error("Cannot read the session");
    engine = std::make_unique<YrkInstSimulator>(handler);
    engine->setAppConfiguration(&configuration);
    if (engine->initSim() < 0) throw std::runtime_error("Cannot set the experiment engine up");
    if (engine->loadEventsFile(dir.string(), "passes.evf") < 0) throw std::runtime_error("Cannot read the event file");
  }
  // Reads the instrument timeline as a session does: the time it took.
  double readTimeline(const std::string& name, const std::string& text) {
    writeText(dir / name, text);
    const auto start = Clock::now();
    const int status = engine->loadInputTimelineFile(dir.string(), name);
    const double time = secondsSince(start);
    if (status < 0) throw std::runtime_error("The timeline " + name + " was not read");
    return time;
  }
};

// Ten minutes after the start of the event file, which the offsets of the
// entries must not leave.
std::string itlHeader(long end) {
  return "Version: 1\nRef_date: 01-Mar-2031\nStart_time: 000.00:10:00\nEnd_time: " + relative(end) + "\n";
}

// Ten entries per pass, each relative to the start of its pass: `megabytes` of text.
double readEventRelativeTimeline(const fs::path& root, long megabytes) {
  const long bytes = megabytes * 1000000;
  std::string body;
  body.reserve(static_cast<size_t>(bytes + 200));
  long entries = 0;
  while (static_cast<long>(body.size()) < bytes) {
    const long pass = entries / 10 + 1;
    body += "P_ON (COUNT = " + std::to_string(pass) + ") " + relative(entries % 10 * 40) +
            " CAMX * POINT # pointing " + std::to_string(entries) + " of the reader benchmark\n";
    ++entries;
  }
  const long passes = entries / 10 + 1;
  ExperimentEngine experiment(root, passes);
  return experiment.readTimeline("event_relative.itl", itlHeader(passes * 1000 + 1000) + body);
}

// One action entry every 10 s, each over four lines.
double readJsonTimeline(const fs::path& root, long entries) {
  std::string text = "{\n  \"header\": {\n    \"creation_date\": \"01-Mar-2031_00:00:00\",\n"
                     "    \"validity_range\": {\"start_time\": \"01-Mar-2031_00:00:00\",\n"
                     "                       \"end_time\": \"" +
                     jsonDate(entries * 10 + 10) + "\"}\n  },\n  \"timeline\": [";
  for (long i = 0; i < entries; ++i) {
    text += i == 0 ? "\n" : ",\n";
    text += "    {\"id\": \"POINT\", \"type\": \"ACTION\",\n     \"unit\": \"CAMX\",\n     \"start_time\": \"" +
            jsonDate(i * 10 + 10) + "\",\n     \"comment\": \"entry " + std::to_string(i) + "\"}";
  }
  text += "\n  ]\n}\n";
  ExperimentEngine experiment(root, passesOver(entries * 10));
  return experiment.readTimeline("ITL_reader.json", text);
}

// One sequence every 10 s.
double readPorTimeline(const fs::path& root, long occurrences) {
  std::string text = "<?xml version=\"1.0\"?>\n<planningData>\n<commandRequests>\n"
                     "<header type=\"POR\" formatVersion=\"1\">\n<genTime>2031-060T00:00:00Z</genTime>\n"
                     "<validityRange type=\"absoluteTime\">\n<startTime>2031-060T00:00:00Z</startTime>\n<stopTime>" +
                     porDate(occurrences * 10 + 10) + "</stopTime>\n</validityRange>\n</header>\n" +
                     "<occurrenceList count=\"" + std::to_string(occurrences) +
                     "\" creationTime=\"2031-060T00:00:00Z\" author=\"planner\">\n";
  for (long i = 0; i < occurrences; ++i) {
    text += "<sequence name=\"POINT\">\n<uniqueID>CAMX_" + std::to_string(i) +
            "</uniqueID>\n<insertOrDeleteFlag>Insert</insertOrDeleteFlag>\n<source>PLAN</source>\n"
            "<destination>CAM</destination>\n<executionTime><actionTime>" +
            porDate(i * 10 + 10) + "</actionTime></executionTime>\n</sequence>\n";
  }
  text += "</occurrenceList>\n</commandRequests>\n</planningData>\n";
  ExperimentEngine experiment(root, passesOver(occurrences * 10));
  return experiment.readTimeline("reader_por.xml", text);
}

// The event file's passes (two occurrences each) stepped through as a run
// does, every change of state an output event, then the output event file
// written as at the end of a session.
double writeOutputEvents(const fs::path& root, long events) {
  ExperimentEngine experiment(root, events / 2);
  EHFixedEventTarget = 1;
  EHCheckOutputEvents();
  EHInitOutputEvents();
  for (int i = 0; i < EHNrOfInputEvents; ++i) {
    EHCurrentDateTime = EHEventRefDate + EHInputEventList[i]->time;
    EventHandlerTimeStep();
  }
  if (EHNrOfOutputEvents != events)
    throw std::runtime_error("The run gave " + std::to_string(EHNrOfOutputEvents) + " output events");
  const auto start = Clock::now();
  EventHandlerWriteEventFile();
  const double time = secondsSince(start);
  if (!fs::exists(experiment.dir / "output_events.evf")) throw std::runtime_error("No output event file");
  return time;
}

struct Reader {
  const char* what;
  const char* unit;
  long size;  // the larger of the two, as the target names it
  double (*read)(const fs::path& root, long size);
};

// The time `read` reports in a child process of its own; negative when it failed.
double timeInChild(const Reader& reader, long size) {
  const fs::path root = fs::temp_directory_path() /
                        ("qent-bench-reader-" + std::to_string(Clock::now().time_since_epoch().count()));
  int channel[2];
  if (pipe(channel) != 0) return -1.0;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    double time = -1.0;
    try {
      time = reader.read(root, size);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "qent-bench: %s: %s\n", reader.what, e.what());
    }
    std::fflush(stdout);
    _exit(write(channel[1], &time, sizeof time) == static_cast<ssize_t>(sizeof time) ? 0 : 1);
  }
  close(channel[1]);
  double time = -1.0;
  if (child < 0 || read(channel[0], &time, sizeof time) != static_cast<ssize_t>(sizeof time)) time = -1.0;
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return time;
}

// The shorter of two readings, so that another process's burst on a shared
// machine does not count; negative when one failed.
double bestOfTwo(const Reader& reader, long size) {
  const double first = timeInChild(reader, size);
  if (first < 0.0) return first;
  const double second = timeInChild(reader, size);
  return second < 0.0 ? second : std::min(first, second);
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int printReaderFigures() {
  static const Reader readers[] = {
      {"pointing request", "blocks", 64000, readPointingRequest},
      {"event-relative ITL", "MB", 40, readEventRelativeTimeline},
      {"JSON timeline", "entries", 100000, readJsonTimeline},
      {"POR timeline", "occurrences", 20000, readPorTimeline},
      {"output-event writer", "events", 80000, writeOutputEvents},
  };
  std::printf("reading inputs of two sizes, 4 times apart (linear: ratio about 4; targets: ratio <= %g, larger "
              "size within %g s)\n",
              kMaxRatio, kMaxSeconds);
  int result = 0;
  for (const Reader& reader : readers) {
    const long small = reader.size / 4;
    const double smallTime = bestOfTwo(reader, small);
    const double largeTime = smallTime < 0.0 ? -1.0 : bestOfTwo(reader, reader.size);
    if (largeTime < 0.0) {
      std::printf("%-20s failed\n", reader.what);
      result = 1;
      continue;
    }
    const double ratio = smallTime > 0.0 ? largeTime / smallTime : 0.0;
    std::printf("%-20s %7ld %-11s %8.3f s  %7ld %-11s %8.3f s  ratio %6.2f (%s)  within %g s: %s\n", reader.what,
                small, reader.unit, smallTime, reader.size, reader.unit, largeTime, ratio, verdict(ratio <= kMaxRatio),
                kMaxSeconds, verdict(largeTime < kMaxSeconds));
    std::fflush(stdout);
  }
  return result;
}

}  // namespace qent_bench
