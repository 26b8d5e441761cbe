// Readers no session start reaches, or reaches only through other inputs:
// each through its module's own entry point. The session file itself is read
// and checked as a run reads it; the attitude schedule through the attitude
// module; the mission database tables and the planning-period definitions as
// the experiment engine's generators load them.
#include <filesystem>
#include <map>
#include <string>

#include "YRK/YRK/SOURCE/CONFIG_READER/CRErrorHandler.h"
#include "YRK/YRK/SOURCE/CONFIG_READER/CRFileReader.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHErrorHandler.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHMDBReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogger.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"
#include "YRK/YRKNG/src/PlanningPeriods/PlanningPeriods.h"
#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "tests/fuzz/harness/ReaderKinds.h"
#include "tests/fuzz/harness/SessionRun.h"
#include "tests/fuzz/harness/Workspace.h"
#include "tests/support/TextFiles.h"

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
  void run(const std::uint8_t* data, std::size_t size) override {
    writeInput(workspace() / "session.json", data, size);
    readSession(workspace(), workspace() / "session.json");
  }
};

// An attitude schedule, read by the attitude module from its text.
class AttitudeScheduleReader : public Reader {
public:
  AttitudeScheduleReader() { sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance()); }
  void run(const std::uint8_t* data, std::size_t size) override {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sims::HIX module;
    module.setScheduleFileTraceData("schedule.xml");
    module.initialiseSchedule(text.c_str());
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
  void run(const std::uint8_t* data, std::size_t size) override {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string::size_type end = text.find('\n');
    if (end == std::string::npos) return;
    const auto original = originals_.find(text.substr(0, end));
    if (original == originals_.end()) return;
    const fs::path table = directory_ / original->first;
    writeInput(table, data + end + 1, size - end - 1);
    MHMDBInitialise(directory_.c_str());
    MHMDBCleanup();
    MHResetErrorBuffer();
    qent_test::writeText(table.string(), original->second);
  }

private:
  fs::path directory_;
  std::map<std::string, std::string> originals_;
};

// A planning-period definition file, loaded and resolved in the registry.
class PlanningPeriodsReader : public Reader {
public:
  PlanningPeriodsReader() {
    quietCore();
    base_ = workspace().string();
    CRSetBaseDirectory(&base_[0]);
    // The mapping file a definition may name.
    qent_test::writeText((workspace() / "cp.map").string(), "1 1 2\n2 3 4\n");
  }
  void run(const std::uint8_t* data, std::size_t size) override {
    writeInput(workspace() / "periods.xml", data, size);
    yrkng::PlanningPeriods* registry = yrkng::PlanningPeriods::Instance();
    if (registry->loadPlanningPeriods("periods.xml")) registry->resolve();
    // As the configuration reader's cleanup at the end of a session: the
    // list of loaded files names the definition file once per load.
    yrkng::YRKNGSingletons::destroy();
    CRResetLoadedFiles();
    CRResetErrorBuffer();
    MHResetErrorBuffer();
  }

private:
  std::string base_;
};

}  // namespace

std::unique_ptr<Reader> makeSessionFileReader() { return std::make_unique<SessionFileReader>(); }
std::unique_ptr<Reader> makeAttitudeScheduleReader() { return std::make_unique<AttitudeScheduleReader>(); }
std::unique_ptr<Reader> makeMdbReader() { return std::make_unique<MdbReader>(); }
std::unique_ptr<Reader> makePlanningPeriodsReader() { return std::make_unique<PlanningPeriodsReader>(); }

}  // namespace qent_fuzz
