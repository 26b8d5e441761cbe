#include "interface/engines/attitude/AttitudeGenerationEngine.h"

#include <system_error>

#include "attitude/config/HIXConfig.h"
#include "attitude/config/XmlConfigParser.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/KernelChanges.h"
#include "attitude/toolkit/KernelFolders.h"
#include "attitude/toolkit/MetaKernel.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "interface/engines/attitude/AgeUtils.h"
#include "interface/engines/attitude/ExternalConstraint.h"
#include "interface/engines/attitude/HixInterface.h"
#include "interface/reporting/ReportHandler.h"
#include "interface/session/AppConfiguration.h"
#include "interface/session/FileUtils.h"
#include "outputfile/FolderLock.h"
#include "outputfile/OutputFile.h"
#include "outputfile/ToolkitFileName.h"
#include "platform/PathTexts.h"
#include "platform/Utf8Paths.h"

namespace fs = std::filesystem;

namespace {

// Reports a toolkit message under "SPICE" through the session's handler, as
// every other message of the run: standard output at the session's level,
// the JSON log and the host's callback alike.
void reportSpiceError(const std::string& text, ReportHandler& handler) {
  ReportHelper::LOG_ERROR(text, "SPICE", &handler);
}

}  // namespace

namespace SpiceHandler {

std::string getCharVariableValue(const std::string& name, ReportHandler& handler) {
  constexpr int kValueSize = 1841;
  try {
    char value[kValueSize] = {};
    int found = 0;
    int count = 0;
    gcpool_c(name.c_str(), 0, 1, kValueSize, &count, value, &found);
    if (failed_c()) {
      reportSpiceError(sims::takeToolkitError(), handler);
      return std::string();
    }
    return found && count > 0 ? std::string(value) : std::string();
  } catch (const std::exception& e) {
    reportSpiceError("SpiceHandler::getCharVariableValue(variableName=" + name + ") error: " + e.what(), handler);
    return std::string();
  }
}

}  // namespace SpiceHandler

AttitudeGenerationEngine::AttitudeGenerationEngine(ReportHandler& handler, AppConfiguration* appConfig)
    : ReportHelper("HIX", &handler), appConfig_(appConfig), segmentTimeline_(&handler) {}

AttitudeGenerationEngine::AttitudeGenerationEngine(ReportHandler& handler)
    : AttitudeGenerationEngine(handler, nullptr) {}

AttitudeGenerationEngine::~AttitudeGenerationEngine() {
  // The kernel pool is process-wide: everything loaded, by anyone, goes. A
  // failed run leaves its error pending, and the toolkit does nothing while
  // one is, clearing included: the kernels would stay open for good.
  sims::resetToolkitError();
  sims::clearKernels();
  hixInterface_.reset();
  extConstraints_.clear();
  hixConfig_.reset();
}

std::string AttitudeGenerationEngine::getHixVersion() { return HixInterface::getHixVersion(); }

int AttitudeGenerationEngine::init() {
  if (!appConfig_) {
    logError("HIX Config file not specified.");
    return -1;
  }
  const int status =
      init(appConfig_->getAgeConfigFile().string(), appConfig_->getFixedDefinitionsFile().string(),
           appConfig_->getPredefinedBlockFile().string(), appConfig_->getEventDefinitionsFile().string(),
           appConfig_->getKernelsList(), appConfig_->getSessionConfig().logging.spiceErrorFile.string());
  if (status == 0) {
    // The steps' history is read only by the antenna and solar-array kernels:
    // without them the module keeps the last record alone, so that a run's
    // memory does not grow with its period.
    const outputFiles_s outputs = appConfig_->getSessionConfig().outputFiles;
    hixInterface_->getModule()->setStepHistoryKept(!outputs.ckSaFilePath.empty() || !outputs.ckMgaFilePath.empty());
  }
  return status;
}

int AttitudeGenerationEngine::init(const std::string& ageConfigFile, const std::string& fixedDefinitionsFile,
                                   const std::string& predefinedBlockFile, const std::string& eventDefinitionsFile,
                                   const std::vector<fs::path>& kernels, const std::string& /*spiceErrorFile*/) {
  initialised_ = false;
  logInfo("Attitude Generation Module initialization started");
  if (ageConfigFile.empty()) {
    logError("HIX Config file not specified.");
    return -1;
  }
  if (!FileUtils::pathExists(qent::platform::pathFromUtf8(ageConfigFile))) {
    logError("Wrong HIX config file, file doesn't exists: " + ageConfigFile);
    return -1;
  }
  {
    AgeUtils::HixShellLogger shellLogger(this);
    hixConfig_ = hixconfig::XmlConfigParser().parse(ageConfigFile, "", &shellLogger);
  }
  if (!hixConfig_) {
    logError("Error parsing XML config file: " + ageConfigFile);
    return -1;
  }
  // A toolkit error then records itself instead of ending the process. One
  // that an earlier run left pending is dropped: the loading below reads the
  // toolkit's failure flag after each kernel.
  sims::resetToolkitError();
  char action[] = "RETURN";
  erract_c("SET", sizeof action, action);
  // The toolkit writes no error output of its own (its print list is empty,
  // sims::returnOnToolkitErrors) and never opens the session's SPICE error
  // file: the library records each error it reads and writes that file at
  // the run's end, as its other outputs (interface/api). Its device is the
  // null one, whatever the session names.
  char device[] = "NULL";
  errdev_c("SET", sizeof device, device);
  if (!loadKernels(kernels)) return -1;
  const std::string identifier = SpiceHandler::getCharVariableValue("MK_IDENTIFIER", *log());
  if (!identifier.empty()) {
    logInfo("SPICE MK_IDENTIFIER: " + identifier);
  } else {
    const std::string version = SpiceHandler::getCharVariableValue("SKD_VERSION", *log());
    if (!version.empty()) logInfo("SPICE SKD_VERSION: " + version);
  }

  hixInterface_ = std::make_unique<HixInterface>(hixConfig_.get(), log());
  if (extConstraintCallback_ && appConfig_) {
    for (const std::string& id : appConfig_->getSessionConfig().attitudeSimulationConfiguration.externalConstraintIds) {
      extConstraints_.push_back(std::make_unique<sims::ExternalConstraint>(id, extConstraintCallback_, this));
      hixInterface_->registerExternalConstraint(extConstraints_.back().get());
    }
  }
  std::string fixed = fixedDefinitionsFile;
  std::string blocks = predefinedBlockFile;
  std::string none;
  std::string noTimeline;
  std::string events = eventDefinitionsFile;
  if (hixInterface_->setup() < 0 || hixInterface_->initialize(fixed, none, blocks, noTimeline) < 0 ||
      (!events.empty() && hixInterface_->initialiseEvents(events) < 0)) {
    logError("Attitude Generation Module initialization failed");
    return -1;
  }
  logInfo("Attitude Generation Module initialization completed");
  initialised_ = true;
  return 0;
}

HixInterface* AttitudeGenerationEngine::initialisedInterface(const std::string& what) {
  if (initialised_) return hixInterface_.get();
  logError("Attitude Generation Module not initialised, cannot " + what);
  return nullptr;
}

bool AttitudeGenerationEngine::sunStateFromBuffer(double seconds, double* state, bool withVelocity) {
  return initialised_ && hixInterface_->getModule()->getBufferedSunFromSpacecraft(seconds, state, withVelocity);
}

bool AttitudeGenerationEngine::loadKernels(const std::vector<fs::path>& kernels) {
  // One set for all the loads (the meta-kernel, then the attitude kernel):
  // the kernel tool cannot put another in place between two of them.
  std::vector<std::string> files;
  for (const fs::path& kernel : kernels) files.push_back(qent::platform::utf8FromPath(kernel));
  if (const std::string problem = qent::folderLockWaitProblem(); !problem.empty()) logWarn(problem);
  sims::KernelFolders held;
  const std::string locked = held.hold(
      files,
      [this](const std::string& folder) {
        logInfo("Waiting for the kernel folder \"" + folder + "\": it is locked (by this process or another)");
      },
      [this](const std::string& change) { logWarn(change); });
  if (!locked.empty()) {
    logError("Cannot load SPICE kernel " + files.front() + ": " + locked);
    logError("Error loading SPICE kernels");
    return false;
  }
  for (const fs::path& kernel : kernels) {
    // The toolkit would block for ever opening a FIFO, the kernel's or one
    // its meta-kernel lists (a missing one gets the toolkit's own message).
    const std::string file = qent::platform::utf8FromPath(kernel);
    const std::string refused = sims::firstKernelNotARegularFile(file);
    if (!refused.empty()) {
      logError("Cannot load SPICE kernel " + refused + ": not a regular file");
      logError("Error loading SPICE kernels");
      return false;
    }
    // The toolkit opens the file with its narrow C calls, which on Windows
    // read the name in the ANSI code page. A file that is not there has no
    // short form: it is named missing, as the toolkit names one it is given.
    const std::string toolkitName = qent::toolkitFileName(file);
    if (!toolkitName.empty()) {
      sims::loadKernel(toolkitName.c_str());
    } else if (!sims::signalKernelNotThere(file)) {
      // A short form the volume gave another entry too is the reason where
      // it is one.
      logError("Cannot load SPICE kernel " + file + ": the SPICE toolkit cannot open its path, " +
               qent::toolkitNameRefusal(file, "which holds letters outside ASCII and has no short 8.3 form"));
      logError("Error loading SPICE kernels");
      return false;
    }
    if (!failed_c()) continue;
    // The kernels before the failing one stay loaded. The toolkit's message
    // names the file it could not read, which for a meta-kernel is a file it
    // lists: the kernel of the session is named first.
    reportSpiceError("Cannot load SPICE kernel " + file + ": " + sims::takeToolkitError(), *log());
    logError("Error loading SPICE kernels");
    return false;
  }
  return true;
}

void AttitudeGenerationEngine::setExtContraintsStep(const std::string& phase) {
  if (!extConstraintCallback_) return;
  for (const auto& constraint : extConstraints_) constraint->setSimulationStep(phase);
}

int AttitudeGenerationEngine::loadTimeline(const std::string& ptrFile, AbsTime filterStart, AbsTime filterEnd,
                                           bool resizeBlocks, sims::ProgressHandlerIF* progress) {
  HixInterface* hix = initialisedInterface("load the PTR timeline");
  if (!hix) return -1;
  if (!FileUtils::pathExists(qent::platform::pathFromUtf8(ptrFile))) {
    logError("XML PTR timeline file does't exist");
    logInfo("Cannot open file: " + ptrFile);
    return -1;
  }
  setExtContraintsStep("CHK");
  segmentTimeline_.setTimeFilter(filterStart, filterEnd, resizeBlocks);
  std::string path = ptrFile;
  return hix->loadTimeline(path, progress);
}

// Without a module there is no timeline: its period stays unset.
AbsTime AttitudeGenerationEngine::getTimelineStartTime() {
  return initialised_ ? hixInterface_->getTimelineStartTime() : AbsTime();
}
AbsTime AttitudeGenerationEngine::getTimelineEndTime() {
  return initialised_ ? hixInterface_->getTimelineEndTime() : AbsTime();
}

int AttitudeGenerationEngine::simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data) {
  HixInterface* hix = initialisedInterface("step the timeline");
  return hix ? hix->simTimelineStep(time, data) : -1;
}

std::int32_t AttitudeGenerationEngine::getAttitudeDataConfig() const {
  return initialised_ ? hixInterface_->getAttitudeDataConfig() : 0;
}

void AttitudeGenerationEngine::registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* provider) {
  if (HixInterface* hix = initialisedInterface("take the solar-array angle provider")) {
    hix->registerExternalSaAngleProvider(provider);
  }
}

IAttitudeEventQueries* AttitudeGenerationEngine::getAttitudeEventQueries() {
  return initialised_ ? hixInterface_.get() : nullptr;
}

const IPointingBlockQueries* AttitudeGenerationEngine::getPointingBlockQueries() const {
  return initialised_ ? hixInterface_->getPointingBlockQueries() : nullptr;
}

int AttitudeGenerationEngine::writeTimeline(const char*& text, const std::string& fileName) {
  HixInterface* hix = initialisedInterface("write the PTR");
  return hix ? hix->writeTimeline(text, fileName) : 0;
}

bool AttitudeGenerationEngine::prepareKernelPath(const std::string& directory, const std::string& fileName,
                                                 const char* unit, bool& replacing) {
  const std::string path = qent::platform::pathInFolder(directory, fileName);
  // The null device takes the kernel in each of its forms, whose folder
  // ("\\.", "\\?") is no folder to look for.
  replacing = false;
  if (qent::platform::reservedDeviceName(path) == "NUL") return true;
  // The old kernel is replaced only once its successor is complete.
  replacing = FileUtils::pathExists(qent::platform::pathFromUtf8(path));
  if (replacing) {
    logWarn(std::string(unit) + " CK file already exists");
    return true;
  }
  if (!FileUtils::folderOfFileExists(path)) {
    logError(std::string(unit) + " CK file path does't exist");
    logInfo("Cannot locate path: " + directory);
    // Nothing was tried: the run fails at its end, as for a write refused.
    qent::WriteFailures::note();
    return false;
  }
  return true;
}

int AttitudeGenerationEngine::writeScCKFromTimeline(const std::string& directory, const std::string& fileName,
                                                    double timeStep, int spacecraftId, int sclkId, int frameId,
                                                    double start, double end) {
  HixInterface* hix = initialisedInterface("write the SC CK");
  if (!hix) return -1;
  logInfo("Writing SC Attitude Spice CK File: " + fileName);
  bool replacing = false;
  if (!prepareKernelPath(directory, fileName, "SC", replacing)) return -1;
  std::string dir = directory;
  std::string name = fileName;
  return replaced(hix->generateScSpiceCK(dir, name, spacecraftId, sclkId, frameId, timeStep, start, end),
                  replacing, fileName);
}

int AttitudeGenerationEngine::replaced(int result, bool replacing, const std::string& fileName) {
  if (result < 0) {
    // The failure was reported with the toolkit's cause; left pending, it
    // would fail the next kernel's first query instead of letting it be written.
    sims::resetToolkitError();
  } else if (replacing) {
    logInfo("Overwriting the file: " + fileName);
  }
  return result;
}

int AttitudeGenerationEngine::writeUnitCK(UnitKernelGenerator generator, const char* title, const char* unit,
                                          const std::string& directory, const std::string& fileName, double timeStep,
                                          int spacecraftId, int sclkId, int firstFrameId,
                                          const std::string& firstRelativeFrame, int secondFrameId,
                                          const std::string& secondRelativeFrame, double start, double end) {
  HixInterface* hix = initialisedInterface(std::string("write the ") + unit + " CK");
  if (!hix) return -1;
  logInfo(std::string("Writing ") + title + " Spice CK File: " + fileName);
  bool replacing = false;
  if (!prepareKernelPath(directory, fileName, unit, replacing)) return -1;
  std::string dir = directory;
  std::string name = fileName;
  return replaced((hix->*generator)(dir, name, spacecraftId, sclkId, firstFrameId,
                                                    firstRelativeFrame.c_str(), secondFrameId,
                                                    secondRelativeFrame.c_str(), timeStep, start, end),
                  replacing, fileName);
}

int AttitudeGenerationEngine::writeSaCKFromTimeline(const std::string& directory, const std::string& fileName,
                                                    double timeStep, int spacecraftId, int sclkId, int plusFrameId,
                                                    const std::string& plusRelativeFrame, int minusFrameId,
                                                    const std::string& minusRelativeFrame, double start,
                                                    double end) {
  return writeUnitCK(&HixInterface::generateSaSpiceCK, "Solar Arrays", "SA", directory, fileName, timeStep,
                     spacecraftId, sclkId, plusFrameId, plusRelativeFrame, minusFrameId, minusRelativeFrame, start,
                     end);
}

int AttitudeGenerationEngine::writeMgaCKFromTimeline(const std::string& directory, const std::string& fileName,
                                                     double timeStep, int spacecraftId, int sclkId, int boomFrameId,
                                                     const std::string& boomRelativeFrame, int dishFrameId,
                                                     const std::string& dishRelativeFrame, double start,
                                                     double end) {
  return writeUnitCK(&HixInterface::generateMgaSpiceCK, "Medium Gain Antenna", "MGA", directory, fileName, timeStep,
                     spacecraftId, sclkId, boomFrameId, boomRelativeFrame, dishFrameId, dishRelativeFrame, start,
                     end);
}

int AttitudeGenerationEngine::writeAttitudeTxtFromTimeline(const std::string& path, double timeStep) {
  HixInterface* hix = initialisedInterface("write the attitude text file");
  if (!hix) return -1;
  logInfo("Writing Attitude Text File");
  std::string file = path;
  return hix->writeAttitudeToTxt(file, timeStep, false);
}

int AttitudeGenerationEngine::writeKeloInputs(std::string& paramsFile, std::string& attitudeFile) {
  HixInterface* hix = initialisedInterface("write the Kelo inputs");
  if (!hix) return -1;
  logInfo("Writing Kelo Input Params: " + paramsFile + " and attitude file: " + attitudeFile);
  return hix->writeKeloInputs(paramsFile, attitudeFile);
}

int AttitudeGenerationEngine::generateGGTprofileOnTimelineAttitude(const std::string& /*outputFile*/) {
  HixInterface* hix = initialisedInterface("read the timeline's attitude profiles");
  if (!hix) return -1;
  const sims::AttitudeProfileList* profiles = nullptr;
  hix->getTimelineAttProfileList(&profiles);
  return 0;
}
