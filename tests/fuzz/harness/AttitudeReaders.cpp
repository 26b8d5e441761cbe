// The attitude engine's readers, reached as a session reaches them: the plan
// manager initialises the engine (configuration, fixed definitions,
// predefined blocks, event definitions, over the synthetic kernels) and loads
// the pointing timeline, with the demo's attitude inputs and the fuzz input in
// place of one.
#include <filesystem>
#include <memory>
#include <string>

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/hix/HIX.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/engines/attitude/AttitudeGenerationEngine.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/planmanager/EngineFactory.h"
#include "tests/fuzz/harness/ReaderKinds.h"
#include "tests/fuzz/harness/SessionRun.h"
#include "tests/fuzz/harness/Workspace.h"
#include "tests/support/TextFiles.h"
#include "tools/kernels/SyntheticKernels.h"

namespace fs = std::filesystem;

namespace qent_fuzz {

namespace {

// The dialect no configuration keyword selects: the attitude module is told
// after the engine has set it up, before the request is read.
class KulAttitudeEngine : public AttitudeGenerationEngine {
public:
  using AttitudeGenerationEngine::AttitudeGenerationEngine;
  int init() override {
    const int result = AttitudeGenerationEngine::init();
    if (result == 0) getHixInterface()->getModule()->setMissionSpecific(sims::ConfigDefinitions::MISSION_ZAV);
    return result;
  }
};

class KulEngineFactory : public EngineFactory {
public:
  std::unique_ptr<IAttitudeEngine> createAttitudeEngine(ReportHandler& handler,
                                                        AppConfiguration* configuration) const override {
    return std::make_unique<KulAttitudeEngine>(handler, configuration);
  }
};

// The demo's inputs for a dialect: the configuration names it, and the Taq
// dialect, which has no tracking mode, gets no predefined blocks (the demo's
// one tracks the Earth).
void fitDemoToDialect(const fs::path& folder, const std::string& dialect) {
  if (dialect == "taquole") qent_test::writeText((folder / "predefined_blocks.xml").string(), "");
  if (dialect == "kul") return;
  const std::string configuration = (folder / "hix_config.xml").string();
  const std::string keyword = ">generic</Integration>";
  std::string text = qent_test::readText(configuration);
  const std::string::size_type at = text.find(keyword);
  if (at == std::string::npos) return;
  text.replace(at, keyword.size(), ">" + dialect + "</Integration>");
  qent_test::writeText(configuration, text);
}

class AttitudeReader : public Reader {
public:
  explicit AttitudeReader(const AttitudeInput& input) : dialect_(input.dialect) {
    // As the library does when it is loaded.
    sims::HIX::setSPICEWrapperIF(&sims::spiceWrapperInstance());
    const fs::path attitude = copyFromRepository("examples/demo/attitude", "attitude");
    fitDemoToDialect(attitude, dialect_);
    // Where the demo's session finds its kernels.
    qent_kernels::writeKernelSet((workspace() / "output" / "kernels").string(),
                                 {"2031-03-01T00:00:00", "2031-03-02T00:00:00"});
    target_ = attitude / input.file;
    const bool json = fs::path(input.timeline).extension() == ".json";
    writeAttitudeSession(json ? "jsonSegmentFilePath" : "xmlPtrPath", input.timeline);
  }

  bool run(const std::uint8_t* data, std::size_t size) override {
    writeInput(target_, data, size);
    static const KulEngineFactory kul;
    return runSession(workspace(), workspace() / "session.json", dialect_ == "kul" ? kul : EngineFactory::standard());
  }

private:
  std::string dialect_;
  fs::path target_;
};

}  // namespace

std::unique_ptr<Reader> makeAttitudeReader(const AttitudeInput& input) {
  return std::make_unique<AttitudeReader>(input);
}

}  // namespace qent_fuzz
