#include "attitude/timeline/TimelineHandler.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/generation/HgaHandler.h"
#include "attitude/generation/IExternalConstraint.h"
#include "attitude/generation/MgaHandler.h"
#include "attitude/generation/ReactionWheelsHandler.h"
#include "attitude/generation/UnitSet.h"
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"

namespace sims {

namespace {
const char kDefaultIcdVersion[] = "1.6";
}  // namespace

TimelineHandler::TimelineHandler(const ModuleRegistryIF* registryOfModule)
    : ConfigHandlerIF(registryOfModule),
      registry(registryOfModule),
      environmentHandler(registryOfModule != nullptr ? registryOfModule->getEnvironmentHandler() : nullptr),
      blockHandler(registryOfModule != nullptr ? registryOfModule->getBlockHandler() : nullptr),
      slewEstimator(registryOfModule != nullptr ? registryOfModule->getSlewEstimator() : nullptr),
      attitudeHandler(registryOfModule != nullptr ? registryOfModule->getAttitudeHandler() : nullptr),
      reactionWheelsHandler(std::make_unique<ReactionWheelsHandler>(registryOfModule)),
      hgaHandler(std::make_unique<HgaHandler>(registryOfModule)),
      mgaHandler(std::make_unique<MgaHandler>(registryOfModule)),
      messageHandler(registryOfModule) {
  messageHandler.setMessagePrefix("TimelineHandler");
  cleanup(false, false);
  timelineHeader.icdVersion = kDefaultIcdVersion;
}

TimelineHandler::~TimelineHandler() {
  cleanup(false, false);
  reactionWheelsHandler.reset();
  hgaHandler.reset();
  mgaHandler.reset();
}

ExtEventTimeline* TimelineHandler::eventStore() const {
  return registry != nullptr ? registry->getExtEventTimeline() : nullptr;
}

void TimelineHandler::cleanup(bool keepTimeline, bool keepDefaultBlock) {
  settlingTimeBefore = 0.0;
  settlingTimeAfter = 0.0;
  compSettlingTimeBefore = 0.0;
  compSettlingTimeAfter = 0.0;
  skipSlewBlocks = false;
  skipMaintenanceBlocks = false;
  if (!keepTimeline && !keepDefaultBlock) resetDefaultBlockDef();
  if (!keepTimeline) {
    timelineStartTime = 0.0;
    timelineEndTime = 0.0;
    pointingBlocks.clear();
    defaultBlockCopies.clear();
    resetHeaderMetadata();
    resetPlanningMetadata();
    resetPositionMetadata();
  }
  strictMode = false;
  timelineNeedsResolving = false;
  timelineCheckErrors = false;
  timelineChecked = false;
  timelineIsInitialised = false;
  timelineRuntimeError = false;
  units().cleanup(true);
  resetAttitudeProfiles();
  resetMtpMapping();
  resetPosErrMapping();
  resetConstraintFlags();
  definitionsFileName.clear();
  timelineFileName.clear();
  referencesList.clear();
  inputFilesList.clear();
  eolType = OutputDefinitions::EOL_DEFAULT;
  partialWrite = false;
  sliceNumber = 1;
  resolvedBlock.reset();
}

void TimelineHandler::resetDefaultBlockDef() { defaultBlockDefinition.reset(); }

void TimelineHandler::resetHeaderMetadata() {
  timelineHeader.isDefined = false;
  timelineHeader.rorlFileName.clear();
  timelineHeader.ptslFileName.clear();
  timelineHeader.fecsFileName.clear();
  timelineHeader.icdVersion = kDefaultIcdVersion;
  timelineHeader.comments.clear();
}

void TimelineHandler::resetPlanningMetadata() {
  planningMetadata.clear();
  timelineChecked = false;
}

void TimelineHandler::resetPositionMetadata() {
  if (environmentHandler != nullptr) environmentHandler->resetPositionMetadata();
  timelineChecked = false;
}

void TimelineHandler::resetAttitudeProfiles() {
  attitudeProfilesGenerated = false;
  attitudeProfilesInitialised = false;
  attitudeProfiles.clear();
  profileBlocks.clear();
  profileBlockDefinitions.clear();
  blockFirstProfileIndex.clear();
  blockProfileCount.clear();
  attitudeDataInstances.clear();
  currentProfileIndex = -1;
}

void TimelineHandler::resetMtpMapping() {
  mtpMappingAvailable = false;
  mtpIndexList.clear();
  mtpStartBlockList.clear();
  mtpEndBlockList.clear();
  blockVstpMap.clear();
}

void TimelineHandler::resetPosErrMapping() {
  posErrMappingAvailable = false;
  vstpPosErrStartIndex.clear();
  vstpPosErrCount.clear();
}

void TimelineHandler::resetConstraintFlags() { units().resetConstraintFlags(); }

UnitSet TimelineHandler::units() const {
  return UnitSet{*reactionWheelsHandler, *hgaHandler, *mgaHandler, externalConstraints};
}

PointingBlock* TimelineHandler::getPointingBlock(int index) {
  if (index < 0 || index >= getNrOfPointingBlocks()) return nullptr;
  return &pointingBlocks[static_cast<std::size_t>(index)];
}

void TimelineHandler::recomputePrevNextBlockPointers() {
  const std::size_t count = pointingBlocks.size();
  for (std::size_t i = 0; i < count; ++i) {
    pointingBlocks[i].resetBlockPointers();
    if (i > 0) pointingBlocks[i].setPreviousPointingBlock(&pointingBlocks[i - 1]);
    if (i + 1 < count) pointingBlocks[i].setNextPointingBlock(&pointingBlocks[i + 1]);
  }
}

bool TimelineHandler::getTimelineIsInitialised(bool& profilesInitialised) const {
  profilesInitialised = attitudeProfilesInitialised;
  return timelineIsInitialised;
}

}  // namespace sims
