// The experiment engine's readers, reached as a session reaches them: the
// plan manager initialises the engine (units, configuration, descriptions,
// event definitions, observation and activity definitions) and loads the
// event file and the instrument timeline, with the inputs of
// tests/fixtures/interface/experiment_run and the fuzz input in place of one.
#include <filesystem>
#include <utility>

#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "interface/engines/experiment/YrkInstSimulator.h"
#include "interface/planmanager/EngineFactory.h"
#include "tests/fuzz/harness/ReaderKinds.h"
#include "tests/fuzz/harness/SessionRun.h"
#include "tests/fuzz/harness/Workspace.h"

namespace fs = std::filesystem;

namespace qent_fuzz {

namespace {

// Neighbours an input may include: small fixture files of each kind, under
// the names they have in the fixtures.
const char* const kNeighbours[] = {"tests/fixtures/YRK/itl/nested",
                                   "tests/fixtures/YRK/itl/custom.ptr",
                                   "tests/fixtures/YRK/itl/zorix.ptr",
                                   "tests/fixtures/YRK/events/pass.evf",
                                   "tests/fixtures/YRK/events/events.extra.def",
                                   "tests/fixtures/fuzz/obs",
                                   "tests/fixtures/fuzz/camera.itl",
                                   "tests/fixtures/fuzz/camera.ptr",
                                   "tests/fixtures/fuzz/custom.att",
                                   "tests/fixtures/fuzz/ATTG_QENTSA_XXP0N0H1_310301_00001.att",
                                   "tests/fixtures/fuzz/flash.evf",
                                   "tests/fixtures/fuzz/baseline.itl",
                                   "tests/fixtures/fuzz/nested_camera",
                                   "tests/fixtures/fuzz/nothing.itl",
                                   "tests/fixtures/fuzz/nothing.def",
                                   "tests/fixtures/fuzz/nothing.evf",
                                   "tests/fixtures/YRK/config/periods.dat",
                                   "tests/fixtures/YRK/config/power.dat"};

// The engine reading, after the session's timeline, the pointing file of the
// folder through the input reader with pointing files allowed.
class PointingExperimentEngine : public YrkInstSimulator {
public:
  using YrkInstSimulator::YrkInstSimulator;
  int loadInputTimelineFile(const std::string& dir, const std::string& file) override {
    if (YrkInstSimulator::loadInputTimelineFile(dir, file) < 0) return -1;
    InputReaderSetPointingName((dir + "/camera.ptr").c_str());
    InputReaderSetInputType(0, 1, 1);
    InputReaderReadFiles();
    const bool read = IRGetErrorSeverity() <= YRK_SEVERITY_WARNING;
    IRPublishErrorBuffer(YRK_SEVERITY_DEBUG, 2);
    return read ? 0 : -1;
  }
};

class PointingEngineFactory : public EngineFactory {
public:
  std::unique_ptr<IExperimentEngine> createExperimentEngine(ReportHandler& handler,
                                                            AppConfiguration* configuration) const override {
    auto facade = std::make_unique<PointingExperimentEngine>(handler);
    facade->setAppConfiguration(configuration);
    return facade;
  }
};

class ExperimentReader : public Reader {
public:
  explicit ExperimentReader(const ExperimentInput& input) : pointing_(input.pointing) {
    const fs::path instrument = copyFromRepository("tests/fixtures/interface/experiment_run", "instrument");
    for (const char* neighbour : kNeighbours)
      fs::copy(fs::path(QENT_SOURCE_DIR) / neighbour, instrument / fs::path(neighbour).filename(),
               fs::copy_options::recursive);
    for (auto [replacement, name] : {std::pair{input.configuration, "yrk.cfg"},
                                     {input.descriptions, "instrument.edf"},
                                     {input.eventDefinitions, "events.def"}})
      if (replacement != nullptr)
        fs::copy_file(fs::path(QENT_SOURCE_DIR) / replacement, instrument / name, fs::copy_options::overwrite_existing);
    // Other names of the input's own file: through a sub-folder and a link
    // (on Windows a hard link, of a file that exists: a symbolic one needs a
    // privilege there; each run rewrites the file in place).
    fs::create_directories(instrument / "sub");
#if defined(_WIN32)
    if (!fs::exists(instrument / input.file)) writeInput(instrument / input.file, nullptr, 0);
    fs::create_hard_link(instrument / input.file, instrument / ("link-" + std::string(input.file)));
#else
    fs::create_symlink(instrument / input.file, instrument / ("link-" + std::string(input.file)));
#endif
    if (input.chain.stem != nullptr)
      writeIncludeChain(instrument, input.chain.stem, input.chain.ext, input.chain.statement);
    target_ = instrument / input.file;
    writeExperimentSession(input.timeline, input.observations, input.events);
  }

  bool run(const std::uint8_t* data, std::size_t size) override {
    writeInput(target_, data, size);
    static const PointingEngineFactory readingPointing;
    return runSession(workspace(), workspace() / "session.json",
                      pointing_ ? readingPointing : EngineFactory::standard());
  }

private:
  bool pointing_;
  fs::path target_;
};

}  // namespace

std::unique_ptr<Reader> makeExperimentReader(const ExperimentInput& input) {
  return std::make_unique<ExperimentReader>(input);
}

}  // namespace qent_fuzz
