#include "interface/engines/attitude/HixInterface.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>

#include <fmt/core.h>

#include "attitude/config/HIXConfig.h"
#include "attitude/config/MathUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/model/AttitudeProfileList.h"
#include "attitude/model/AttitudeValue.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/PointingBlock.h"
#include "attitude/spice/SPICEEnvironment.h"
#include "attitude/spice/SPICEWrapper.h"
#include "interface/engines/attitude/AgeUtils.h"
#include "interface/engines/attitude/HixEnvironmentHandler.h"
#include "interface/engines/attitude/SlewEstimationEngine.h"
#include "interface/session/FileUtils.h"
#include "outputfile/OutputFile.h"
#include "platform/PathTexts.h"

namespace {

// A file's text for the module; empty for an empty path, null when unreadable.
std::unique_ptr<char[]> fileText(const std::string& path, ReportHelper* reporter) {
  return std::unique_ptr<char[]>(FileUtils::loadTextFromFile(path, reporter));
}

// The planning period of a segment timeline: number 1 over the range.
std::vector<sims::TimelineDefinitions::MTPMetadata_s> planningPeriod(double start, double end) {
  sims::TimelineDefinitions::MTPMetadata_s period;
  period.isNamed = false;
  period.number = 1;
  period.startTime = start;
  period.endTime = end;
  period.includeDefaultFddf = false;
  period.checkVstps = false;
  return {period};
}

// Ends the module's naming of the session's files at the end of the scope:
// texts handed over without a file (single blocks) are named by their kind
// again. Declared before any relay of the scope's messages is over, it ends
// after them (the module's trace setters clear its buffered messages).
class TraceFilesUntilScopeEnd {
public:
  explicit TraceFilesUntilScopeEnd(std::function<void()> reset) : reset_(std::move(reset)) {}
  ~TraceFilesUntilScopeEnd() { reset_(); }
  TraceFilesUntilScopeEnd(const TraceFilesUntilScopeEnd&) = delete;
  TraceFilesUntilScopeEnd& operator=(const TraceFilesUntilScopeEnd&) = delete;

private:
  std::function<void()> reset_;
};

}  // namespace

HixInterface::HixInterface(hixconfig::HIXConfig* config, ReportHandler* handler)
    : ReportHelper("HIX", handler),
      envHandler_(std::make_unique<HixEnvironmentHandler>(handler)),
      hixConfig_(config) {}

HixInterface::~HixInterface() = default;

std::string HixInterface::getHixVersion() { return sims::HIX::getHixVersion(); }

int HixInterface::relay(double time) { return AgeUtils::logHixMessages(&attitudeModule_, log(), time); }

std::int32_t HixInterface::getAttitudeDataConfig() const {
  const auto config = attitudeModule_.getAttitudeDataConfig();
  return static_cast<std::int32_t>(config.saRotationDefined) |
         (static_cast<std::int32_t>(config.wheelConstraintsDefined) << 8) |
         (static_cast<std::int32_t>(config.hgaConstraintsDefined) << 16) |
         (static_cast<std::int32_t>(config.mgaConstraintsDefined) << 24);
}

int HixInterface::getNrOfConfiguredEvents() const { return attitudeModule_.getNrOfConfiguredEvents(); }

AbsTime HixInterface::getTimelineStartTime() {
  double start = 0.0;
  double end = 0.0;
  attitudeModule_.getTimelineTimeRange(start, end);
  return AbsTime(start);
}

AbsTime HixInterface::getTimelineEndTime() {
  double start = 0.0;
  double end = 0.0;
  attitudeModule_.getTimelineTimeRange(start, end);
  return AbsTime(end);
}

int HixInterface::getTimelineAttProfileList(const sims::AttitudeProfileList** out) {
  *out = attitudeModule_.getTimelineAttitudeProfiles();
  return 0;
}

void HixInterface::registerExternalConstraint(sims::IExternalConstraint* constraint) {
  attitudeModule_.registerExternalConstraint(constraint);
}

void HixInterface::registerExternalSaAngleProvider(sims::ISolarArraysAngleProvider* provider) {
  attitudeModule_.registerExternalSaAngleProvider(provider);
}

int HixInterface::setup() {
  try {
    logInfo("HIX module setup started");
    spiceWrapper_ = std::make_unique<sims::SPICEWrapper>();
    spiceEnvironment_ =
        std::make_unique<sims::SPICEEnvironment>(spiceWrapper_.get(), attitudeModule_.getMessageHandlerIF());
    attitudeModule_.setEnvironmentImpl(spiceEnvironment_.get());
    if (!envHandler_->init(*hixConfig_, &attitudeModule_)) {
      relay();
      logError("Error initialisasing HIX Environment Handler.");
      return -1;
    }
    const auto* manager = envHandler_->getEnvironmentMgr();
    if (!attitudeModule_.setEnvironmentSetup(manager->getEnvironmentSetup(), spiceEnvironment_.get())) {
      relay();
      logError("Error setting HIX Environment.");
      return -1;
    }
    if (!spiceEnvironment_->setEnvironmentSetup(manager->getEnvironmentSetup(), manager->getEnvObjectNames(),
                                                manager->getEnvFrameNames(), manager->getRefObjectIdx(),
                                                manager->getRefFrameIdx())) {
      relay();
      logError("Error setting HIX SPICE Environment.");
      return -1;
    }
    slewEstimator_ = std::make_unique<SlewEstimationEngine>(&attitudeModule_, log());
    logInfo("HIX module setup successfully completed");
    return 0;
  } catch (const std::exception& e) {
    logError("Error initialising HIX Interface:", e);
    return -1;
  }
}

int HixInterface::initialize(std::string& fixedDefinitionsFile, std::string&, std::string& predefinedBlockFile,
                             std::string&) {
  fixedDefinitionsFile_ = fixedDefinitionsFile;
  predefinedBlockFile_ = predefinedBlockFile;
  attitudeModule_.setInputFilesTraceData(fixedDefinitionsFile_, "", predefinedBlockFile_, "");
  const TraceFilesUntilScopeEnd traced([this] { attitudeModule_.resetInputFilesTraceData(); });
  try {
    const auto fixed = fileText(fixedDefinitionsFile, this);
    const auto blocks = fileText(predefinedBlockFile, this);
    // A file the session names that cannot be read fails the run (its ERROR
    // says why): the module would go on without its definitions.
    if (fixed == nullptr || blocks == nullptr) return -1;
    attitudeModule_.initialise(fixed.get(), nullptr, blocks.get(), nullptr, true);
    return relay() > 3 ? -1 : 0;
  } catch (const std::exception& e) {
    relay();
    logError("Error on HixInterface::initialize:", e);
    return -1;
  }
}

int HixInterface::initialiseEvents(std::string& eventDefinitionsFile) {
  attitudeModule_.setEventsFileTraceData(eventDefinitionsFile);
  const TraceFilesUntilScopeEnd traced([this] { attitudeModule_.resetEventsFileTraceData(); });
  const auto text = fileText(eventDefinitionsFile, this);
  if (text == nullptr) return -1;
  attitudeModule_.initialiseEvents(text.get());
  if (relay() > 3) return -1;
  eventStates_.assign(static_cast<std::size_t>(attitudeModule_.getNrOfConfiguredEvents()), false);
  eventStatesPending_ = true;
  return 0;
}

int HixInterface::initEventStatesOverTheEnvironment() {
  if (!eventStatesPending_) return 0;
  eventStatesPending_ = false;
  attitudeModule_.initEventStates();
  return relay();
}

int HixInterface::loadTimeline(std::string& ptrFile, sims::ProgressHandlerIF* progress) {
  attitudeModule_.setCheckPtrIcdVersion(false);
  attitudeModule_.setInputFilesTraceData(fixedDefinitionsFile_, "", predefinedBlockFile_, ptrFile);
  const TraceFilesUntilScopeEnd traced([this] { attitudeModule_.resetInputFilesTraceData(); });
  logInfo("Loading Attitude Timeline");
  // Relative includes of the request are its own neighbours, wherever the
  // host was started.
  attitudeModule_.setBaseDirectory(qent::platform::standardParentPath(ptrFile));
  const bool loaded = attitudeModule_.loadTimelineBlocksFile(ptrFile, false);
  if (relay() > 3 || !loaded || initEventStatesOverTheEnvironment() > 3) return -1;
  const std::int32_t config = getAttitudeDataConfig();
  const auto state = [&](int unit) { return ((config >> (8 * unit)) & 0xFF) ? "ENABLED" : "DISABLED"; };
  logDebug(std::string("Solar Arrays: ") + state(0));
  logDebug(std::string("Reaction Wheels: ") + state(1));
  logDebug(std::string("Medium Gain Antenna: ") + state(3));
  logDebug(std::string("High Gain Antenna: ") + state(2));
  logInfo("Checking Attitude Timeline");
  const bool checked = attitudeModule_.checkTimeline(false);
  if (relay() > 3 || !checked) return -2;
  logInfo("Initializing Attitude Timeline");
  const bool initialised = attitudeModule_.initTimeline(true, progress, false);
  const int status = relay();
  if (!initialised) return -3;
  return status >= 4 ? -4 : 0;
}

int HixInterface::initTimeline(double start, double end) {
  attitudeModule_.initEnvironmentHandler(start, end);
  attitudeModule_.setCheckPtrIcdVersion(false);
  attitudeModule_.setTimelineTimeRange(start, end);
  attitudeModule_.setTimelinePlanningMetadata(planningPeriod(start, end));
  return initEventStatesOverTheEnvironment() > 3 ? -1 : 0;
}

sims::BlockDefinition* HixInterface::newDefinition(const std::string& blockText) {
  auto definition = std::make_unique<sims::BlockDefinition>(*attitudeModule_.getNewBlockDefinition());
  attitudeModule_.getBlockFromDefinition(blockText.c_str(), *definition, true);
  blockDefinitions_.push_back(std::move(definition));
  return blockDefinitions_.back().get();
}

sims::BlockDefinition* HixInterface::definitionFromText(const std::string& blockText) {
  sims::BlockDefinition* definition = newDefinition(blockText);
  return relay() > 3 ? nullptr : definition;
}

int HixInterface::insertTimelineBlock(const std::string& blockText, double start, double end) {
  sims::BlockDefinition* definition = definitionFromText(blockText);
  if (!definition) return -1;
  sims::PointingBlock block(definition, start, end, nullptr);
  const bool inserted = attitudeModule_.insertPointingBlock(block);
  return relay() > 3 || !inserted ? -1 : 0;
}

void HixInterface::nameBlockTexts(const std::string& name) {
  relay();
  if (name.empty()) {
    attitudeModule_.resetInputFilesTraceData();
  } else {
    attitudeModule_.setInputFilesTraceData(fixedDefinitionsFile_, "", predefinedBlockFile_, name);
  }
}

int HixInterface::checkTimeline(sims::ProgressHandlerIF* progress) {
  // Unlike a PTR, a built timeline fails on any message the module records.
  logInfo("Checking Attitude Timeline");
  attitudeModule_.checkTimeline(false);
  if (relay() > 0) return -2;
  logInfo("Initializing Attitude Timeline");
  attitudeModule_.initTimeline(true, progress, false);
  if (relay() > 0) return -3;
  double start = 0.0;
  double end = 0.0;
  attitudeModule_.getTimelineTimeRange(start, end);
  attitudeModule_.updateTimelinePlanningMetadata(planningPeriod(start, end));
  return 0;
}

int HixInterface::simTimelineStep(AbsTime time, sims::TimelineDefinitions::AttitudeData_s& data) {
  const double t = time.getSeconds();
  if (!attitudeModule_.updateTimeline(t, sims::TimelineDefinitions::CHECK_TRANSITIONS, data)) {
    relay();
    return -1;
  }
  relay(t);
  sims::AttitudeValue value;
  value.setAttitudeValue(t, data.quaternion.data(), data.bodyRate.data(), data.bodyAcc.data());
  attitudeModule_.updateEventStates(t, value);
  relay(t);
  for (int index = 0; index < attitudeModule_.getNrOfConfiguredEvents(); ++index) {
    bool active = false;
    double eventValue = 0.0;
    attitudeModule_.computeEventState(index, t, active, eventValue);
    relay(t);
    if (static_cast<std::size_t>(index) >= eventStates_.size()) eventStates_.resize(index + 1, false);
    if (active == eventStates_[index]) continue;
    eventStates_[index] = active;
    logMsg(attitudeModule_.getEventSeverity(index),
           attitudeModule_.getEventName(index) + (active ? " Start" : " End"), AbsTime(t));
  }
  return 0;
}

int HixInterface::computeEventState(int index, AbsTime time, bool& active, double& value) {
  if (attitudeModule_.computeEventState(index, time.getSeconds(), active, value)) return 0;
  relay(time.getSeconds());
  return -1;
}

int HixInterface::generateScSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId,
                                    int frameId, double timeStep, double start, double end) {
  const std::string path = qent::platform::slashJoined(directory, fileName);
  if (attitudeModule_.generateScCKFile(path, "", spacecraftId, sclkId, frameId, "J2000", timeStep, true, start,
                                       end)) {
    return 0;
  }
  relay();
  return -1;
}

int HixInterface::generateUnitCK(UnitKernelWriter writer, const std::string& directory, const std::string& fileName,
                                 int spacecraftId, int sclkId, int firstFrameId, const char* firstRelativeFrame,
                                 int secondFrameId, const char* secondRelativeFrame, double timeStep, double start,
                                 double end) {
  if ((attitudeModule_.*writer)(qent::platform::slashJoined(directory, fileName), "", spacecraftId, sclkId, firstFrameId, firstRelativeFrame,
                                secondFrameId, secondRelativeFrame, timeStep, start, end)) {
    return 0;
  }
  relay();
  return -1;
}

int HixInterface::generateSaSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId,
                                    int plusFrameId, const char* plusRelativeFrame, int minusFrameId,
                                    const char* minusRelativeFrame, double timeStep, double start, double end) {
  return generateUnitCK(&sims::HIX::generateSaCKFile, directory, fileName, spacecraftId, sclkId, plusFrameId,
                        plusRelativeFrame, minusFrameId, minusRelativeFrame, timeStep, start, end);
}

int HixInterface::generateMgaSpiceCK(std::string& directory, std::string& fileName, int spacecraftId, int sclkId,
                                     int boomFrameId, const char* boomRelativeFrame, int dishFrameId,
                                     const char* dishRelativeFrame, double timeStep, double start, double end) {
  return generateUnitCK(&sims::HIX::generateMgaCKFile, directory, fileName, spacecraftId, sclkId, boomFrameId,
                        boomRelativeFrame, dishFrameId, dishRelativeFrame, timeStep, start, end);
}

sims::AttitudeProfileList HixInterface::timelineProfiles() {
  const sims::AttitudeProfileList* timeline = attitudeModule_.getTimelineAttitudeProfiles();
  return timeline ? *timeline : sims::AttitudeProfileList();
}

void HixInterface::quaternionAt(sims::AttitudeProfileList& profiles, double t, const double* previous, double q[4]) {
  const sims::AttitudeValue value = profiles.getAttitudeValue(t, sims::AttitudeProfile::BODY_ACCELERATION);
  std::copy(value.getQuaternion(), value.getQuaternion() + 4, q);
  if (previous) sims::MathUtils::smoothQuat(previous, q);
}

int HixInterface::writeAttitudeToTxt(std::string& path, double timeStep, bool smooth) {
  sims::AttitudeProfileList profiles = timelineProfiles();
  double start = 0.0;
  double end = 0.0;
  profiles.getStartTime(start);
  profiles.getEndTime(end);
  // The old file stays until the new one is complete.
  qent::OutputFile file(path, [this](const std::string& failure) { logError(failure); });
  if (!file.good()) return -1;
  std::ostream& out = file.stream();
  out << "time,qx,qy,qz,qw\n";
  double previous[4] = {0.0, 0.0, 0.0, 0.0};
  bool hasPrevious = false;
  for (double t = start; t < end; t += timeStep) {
    double q[4];
    quaternionAt(profiles, t, smooth && hasPrevious ? previous : nullptr, q);
    std::copy(q, q + 4, previous);
    hasPrevious = true;
    out << fmt::format("{},{:17.15F},{:17.15F},{:17.15F},{:17.15F}\n", sims::TimeUtils::absoluteTimeToStr(t), q[0],
                       q[1], q[2], q[3]);
    if (!file.good()) return -1;
  }
  return file.commit() ? 0 : -1;
}

int HixInterface::writeTimeline(const char*& text, std::string fileName) {
  if (fileName.empty()) {
    attitudeModule_.resetTimelineFileName();
  } else {
    attitudeModule_.setTimelineFileName(fileName);
  }
  const bool written = attitudeModule_.writeTimeline(true, text, false);
  relay();
  return written ? 1 : 0;
}
