// Readers no session start reaches, or reaches only through other inputs:
// each through its module's own entry point. The session file itself is read
// and checked as a run reads it; the attitude schedule through the attitude
// module; the mission database tables and the planning-period definitions as
// the experiment engine's generators load them; a meta-kernel through the
// check made before the toolkit loads it; a minimum-slew table as the
// timeline handler loads it; a group commit's record, which anyone who may
// write into an output folder can leave there, as the next writer of the
// group finishes it.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/PlanningPeriods/BasicTimelineWriter.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "attitude/timeline/MinSlewHandler.h"
#include "attitude/toolkit/MetaKernel.h"
#include "outputfile/CommitRecord.h"
#include "tests/fuzz/harness/ReaderKinds.h"
#include "tests/fuzz/harness/SessionRun.h"
#include "tests/fuzz/harness/Workspace.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace qent_fuzz {

namespace {

// The experiment engine's core lines are dropped, and its fatal reports
// return instead of ending the process.
int dropLine(const char*, ...) { return 0; }
void quietCore() {
  YRKSetExtLoggerMessageCallback(dropLine);
  YRKSetExtLoggerMessageErrorCallback(dropLine);
}

// The session file, in a copy of the demo's folders.
class SessionFileReader : public Reader {
public:
  SessionFileReader() {
    copyFromRepository("examples/demo/attitude", "attitude");
    copyFromRepository("examples/demo/instrument", "instrument");
    fs::create_directories(workspace() / "output" / "kernels");
  }
  bool run(const std::uint8_t* data, std::size_t size) override {
    writeInput(workspace() / "session.json", data, size);
    return readSession(workspace(), workspace() / "session.json");
  }
};

// An attitude schedule, read by the attitude module from its text.
class AttitudeScheduleReader : public Reader {
public:
  AttitudeScheduleReader() { sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance()); }
  bool run(const std::uint8_t* data, std::size_t size) override {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sims::HIX module;
    module.setScheduleFileTraceData("schedule.xml");
    return module.initialiseSchedule(text.c_str());
  }
};

// The tables of the mission database: the input is one table, its first line
// the table's file name ("ccf.dat"), the rest its content; the other tables
// are those of tests/fixtures/YRK/mdb.
class MdbReader : public Reader {
public:
  MdbReader() {
    quietCore();
    directory_ = copyFromRepository("tests/fixtures/YRK/mdb", "mdb");
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_))
      originals_[entry.path().filename().string()] = qent_test::readText(entry.path().string());
  }
  bool run(const std::uint8_t* data, std::size_t size) override {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string::size_type end = text.find('\n');
    if (end == std::string::npos) return false;
    const auto original = originals_.find(text.substr(0, end));
    if (original == originals_.end()) return false;
    const fs::path table = directory_ / original->first;
    writeInput(table, data + end + 1, size - end - 1);
    const bool loaded = MHMDBInitialise(directory_.string().c_str()) != 0 && MHGetErrorSeverity() < YRK_SEVERITY_ERROR;
    MHMDBCleanup();
    MHResetErrorBuffer();
    qent_test::writeText(table.string(), original->second);
    return loaded;
  }

private:
  fs::path directory_;
  std::map<std::string, std::string> originals_;
};

// A timeline writer that writes nothing: file sets resolve against the
// writers registered for their formats, which the generating tools register.
class SilentTimelineWriter : public yrkng::BasicTimelineWriter {
public:
  int writeFile(const yrkng::TimelineWriterInput_s*, FILE*) override { return 0; }
};

// A planning-period definition file, loaded and resolved in the registry,
// with writers for the ITL and XML formats. No event definitions are loaded:
// a period given by an event does not resolve here.
// The input is the definition file, or with `mappingInput` the mapping file
// "cp.map" that a fixed definition names.
class PlanningPeriodsReader : public Reader {
public:
  explicit PlanningPeriodsReader(bool mappingInput) : input_(workspace() / (mappingInput ? "cp.map" : "periods.xml")) {
    quietCore();
    base_ = workspace().string();
    CRSetBaseDirectory(&base_[0]);
    // The mapping file a definition may name, and the definition naming it.
    qent_test::writeText((workspace() / "cp.map").string(), "1 1 2\n2 3 4\n");
    if (mappingInput) qent_test::writeText((workspace() / "periods.xml").string(), kMappedDefinition);
  }
  bool run(const std::uint8_t* data, std::size_t size) override {
    writeInput(input_, data, size);
    yrkng::PlanningPeriods* registry = yrkng::PlanningPeriods::Instance();
    registry->registerWriter(&itl_, "ITL");
    registry->registerWriter(&xml_, "XML");
    const bool loaded = registry->loadPlanningPeriods("periods.xml") && registry->resolve() &&
                        CRGetErrorSeverity() < YRK_SEVERITY_ERROR && MHGetErrorSeverity() < YRK_SEVERITY_ERROR;
    // As the configuration reader's cleanup at the end of a session: the
    // list of loaded files names the definition file once per load.
    yrkng::YRKNGSingletons::destroy();
    CRResetLoadedFiles();
    CRResetErrorBuffer();
    MHResetErrorBuffer();
    return loaded;
  }

private:
  static constexpr const char* kMappedDefinition =
      "<planningPeriodDef>\n"
      "<planningPeriod name=\"MTP\"><time><startTime>01-Jan-2031_00:00:00</startTime>"
      "<duration>7_00:00:00</duration></time></planningPeriod>\n"
      "<planningPeriod name=\"CP\"><child name=\"MTP\"><frequency>4</frequency><mapping file=\"cp.map\"/>"
      "</child></planningPeriod>\n"
      "</planningPeriodDef>\n";
  fs::path input_;
  std::string base_;
  SilentTimelineWriter itl_;
  SilentTimelineWriter xml_;
};

// A meta-kernel, scanned for the files it makes the toolkit open before the
// toolkit loads it. In "kernels" of the workspace, the folder the names are
// relative to while it is scanned: the synthetic kernels (regular files), a
// folder and a FIFO, which the scan must name instead of letting the toolkit
// block on them (Windows keeps no FIFO in its file system: there a name of
// the FIFO names a missing file).
class MetaKernelReader : public Reader {
public:
  MetaKernelReader() {
    qent_kernels::writeKernelSet((workspace() / "kernels").string(), {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
    fs::create_directories(workspace() / "kernels" / "folder");
#if !defined(_WIN32)
    mkfifo((workspace() / "kernels" / "fifo").c_str(), 0600);
#endif
  }
  bool run(const std::uint8_t* data, std::size_t size) override {
    const fs::path kernel = workspace() / "kernels" / "input.tm";
    writeInput(kernel, data, size);
    const fs::path caller = fs::current_path();
    fs::current_path(workspace());
    const bool regular = sims::firstKernelNotARegularFile(kernel.string()).empty();
    fs::current_path(caller);
    return regular;
  }
};

// A minimum-slew table (CSV), read from its file.
class MinSlewReader : public Reader {
public:
  bool run(const std::uint8_t* data, std::size_t size) override {
    const fs::path table = workspace() / "min_slew.csv";
    writeInput(table, data, size);
    sims::MinSlewHandler handler;
    return handler.readFromCsvFile(table.string());
  }
};

// A record in an export's folder, named as the library names the record of
// the export: its folder holds the export's old file and a complete
// temporary of it, a file of the user's beside them and one in the folder
// above. Whatever the record says, the file above stays as it is, the one
// beside keeps its own text, and the export is its old text, its new
// one or none (anything else aborts: a find).
class CommitRecordReader : public Reader {
public:
  bool run(const std::uint8_t* data, std::size_t size) override {
    const fs::path out = workspace() / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    qent_test::writeText((out / "export.json").string(), kOldExport);
    qent_test::writeText((out / "export.json.abcdef.partial").string(), kNewExport);
    qent_test::writeText((out / "notes.txt").string(), kNotes);
    qent_test::writeText((workspace() / "outside.txt").string(), kNotes);
    writeInput(out / "export.json.qwerty.commit", data, size);
    const qent::InterruptedCommits found = qent::finishInterruptedCommits({(out / "export.json").string()});
    // A roll-back removes only the new file its group put there, known by
    // its identity: never the user's notes, whatever the record says of
    // them, and nothing outside the folder.
    if (qent_test::readText((workspace() / "outside.txt").string()) != kNotes) std::abort();
    if (!fs::exists(out / "notes.txt") || qent_test::readText((out / "notes.txt").string()) != kNotes) std::abort();
    // The export itself is the group's: a record of it may take it back to
    // no file, never to another text.
    if (fs::exists(out / "export.json")) {
      const std::string exported = qent_test::readText((out / "export.json").string());
      if (exported != kOldExport && exported != kNewExport) std::abort();
    }
    return found.failure.empty() && found.ignored.empty();
  }

private:
  static constexpr const char* kOldExport = "old export";
  static constexpr const char* kNewExport = "new export";
  static constexpr const char* kNotes = "a user's notes";
};

}  // namespace

std::unique_ptr<Reader> makeSessionFileReader() { return std::make_unique<SessionFileReader>(); }
std::unique_ptr<Reader> makeAttitudeScheduleReader() { return std::make_unique<AttitudeScheduleReader>(); }
std::unique_ptr<Reader> makeMdbReader() { return std::make_unique<MdbReader>(); }
std::unique_ptr<Reader> makePlanningPeriodsReader() { return std::make_unique<PlanningPeriodsReader>(false); }
std::unique_ptr<Reader> makePlanningPeriodMapReader() { return std::make_unique<PlanningPeriodsReader>(true); }
std::unique_ptr<Reader> makeMetaKernelReader() { return std::make_unique<MetaKernelReader>(); }
std::unique_ptr<Reader> makeMinSlewReader() { return std::make_unique<MinSlewReader>(); }
std::unique_ptr<Reader> makeCommitRecordReader() { return std::make_unique<CommitRecordReader>(); }

}  // namespace qent_fuzz
