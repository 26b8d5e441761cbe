#include "attitude/pointing/BlockDefinition.h"

#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/model/AttitudeProfile.h"
#include "attitude/pointing/BlockInternals.h"
#include "attitude/pointing/BlockMetadataPlanning.h"
#include "attitude/pointing/DefinitionCopies.h"

namespace sims {

using Mode = BlockDefinition::PointingMode_e;
using Offset = BlockDefinition::OffsetType_e;
using Angle = BlockDefinition::AngleType_e;

BlockDefinition::BlockDefinition(const ModuleRegistryIF* registry)
    : DefinitionBase(registry, "BlockDefinition"),
      moduleRegistry(registry),
      extEventTimeline(registry != nullptr ? registry->getExtEventTimeline() : nullptr),
      environmentHandler(environmentOf(registry)) {
  initData();
}

BlockDefinition::BlockDefinition(const BlockDefinition& other)
    : DefinitionBase(other),
      ISolarArraysAngleProvider(other),
      moduleRegistry(other.moduleRegistry),
      extEventTimeline(other.extEventTimeline),
      environmentHandler(other.environmentHandler) {
  initData();
  copyData(other);
}

BlockDefinition& BlockDefinition::operator=(const BlockDefinition& other) {
  if (this != &other) {
    DefinitionBase::operator=(other);
    clearAllData();
    copyData(other);
  }
  return *this;
}

BlockDefinition::~BlockDefinition() { clearAllData(); }

void BlockDefinition::initData() {
  inputStartTime = inputEndTime = 0.0;
  isMaintenanceBlock = mustBehaveLikeSlew = hasInternalSlews = allowAttitude = false;
  allowHGARequest = allowMGARequest = true;
  allowResetWheelMomentum = skipConstraintChecks = false;
  phaseAngle = PhaseAngle_s();
  derivedPhaseAngle = PhaseAngle_s();
  sunTrackingFixRollPhaseAngle = PhaseAngle_s();
  pointingMode = Mode::UNDEFINED;
  missionPointingMode = MissionPointingMode_e::GENERIC;
  offsetType = Offset::NONE;
  hgaRequest = HGARequest_e::UNDEFINED;
  mgaRequest = MGARequest_e::UNDEFINED;
  definedFlags = DefinedFlags_s();
  for (std::size_t mission = 0; mission < writerTable.size(); ++mission) {
    writerTable[mission] =
        mission == ConfigDefinitions::MISSION_ZORIX ? BlockWriter_e::ZORIX_WRITER : BlockWriter_e::GENERIC_WRITER;
  }
}

BlockDefinition::BlockWriter_e BlockDefinition::getBlockWriter(ConfigDefinitions::Mission_e mission) const {
  const auto index = static_cast<std::size_t>(mission);
  return index < writerTable.size() ? writerTable[index] : BlockWriter_e::GENERIC_WRITER;
}

void BlockDefinition::clearAllData() {
  boresight.reset();
  definedFlags.boresightDefined = false;
  resetIsEvaluated();
  cleanupPhaseAngleAxis(phaseAngle);
  cleanupFlips(phaseAngle);
  std::fill(prevSlewDurationsYDirAuto, prevSlewDurationsYDirAuto + 3, 0.0);
  clearPointingModeData();
  clearOffsetAnglesData();
  cleanupPhaseAngleAxis(derivedPhaseAngle);
  cleanupFlips(derivedPhaseAngle);
  clearOffsetAxesData();
  cleanupPhaseAngleAxis(sunTrackingFixRollPhaseAngle);
  resetWheelMomentumValues.reset();
  hasResetWheelMomentum = false;
  resetRwAccMomIsAssMomentum = false;
  saFixRotAngle = 0.0;
  saRotFixed = false;
  blockMetadataPlanning.reset();
  skipConstraintChecks = false;
  resetIsEvaluated();
}

void BlockDefinition::copyPhaseAngle(const PhaseAngle_s& source, PhaseAngle_s& destination) {
  destination.type = source.type;
  destination.yDir = source.yDir;
  destination.powOptAngle = source.powOptAngle;
  destination.yDirComputationType = source.yDirComputationType;
  destination.alignInverted = source.alignInverted;
  destination.scAxis = copyOf(source.scAxis);
  destination.inertialAxis = copyOf(source.inertialAxis);
  destination.alignAngle = source.alignAngle;
  destination.fixedPoRefTime = source.fixedPoRefTime;
  destination.fixedPoDeltaTime = source.fixedPoDeltaTime;
  destination.flipType = source.flipType;
  destination.flipStartTime = source.flipStartTime;
  destination.flipDuration = source.flipDuration;
  destination.coolAxis = copyOf(source.coolAxis);
  destination.nrOfFlips = source.nrOfFlips;
  destination.flipStartTimes = source.nrOfFlips >= 1 ? source.flipStartTimes : std::vector<double>();
  destination.flipDurations = source.nrOfFlips >= 1 ? source.flipDurations : std::vector<double>();
}

void BlockDefinition::copyData(const BlockDefinition& other) {
  moduleRegistry = other.moduleRegistry;
  extEventTimeline = other.extEventTimeline;
  environmentHandler = other.environmentHandler;
  inputStartTime = other.inputStartTime;
  inputEndTime = other.inputEndTime;
  isMaintenanceBlock = other.isMaintenanceBlock;
  mustBehaveLikeSlew = other.mustBehaveLikeSlew;
  hasInternalSlews = other.hasInternalSlews;
  allowAttitude = other.allowAttitude;
  allowHGARequest = other.allowHGARequest;
  allowMGARequest = other.allowMGARequest;
  allowResetWheelMomentum = other.allowResetWheelMomentum;
  skipConstraintChecks = other.skipConstraintChecks;
  boresight = copyOf(other.boresight);
  copyPhaseAngle(other.phaseAngle, phaseAngle);
  std::copy(other.prevSlewDurationsYDirAuto, other.prevSlewDurationsYDirAuto + 3, prevSlewDurationsYDirAuto);

  pointingMode = other.pointingMode;
  missionPointingMode = other.missionPointingMode;
  hasTargetRef = other.hasTargetRef;
  targetRefTime = other.targetRefTime;
  inertialTarget = copyOf(other.inertialTarget);
  trackTarget = copyOf(other.trackTarget);
  trackOffsetDirection = copyOf(other.trackOffsetDirection);
  groundTrackTarget = copyOf(other.groundTrackTarget);
  limbTarget = copyOf(other.limbTarget);
  limbSurface = copyOf(other.limbSurface);
  velocityTarget = copyOf(other.velocityTarget);
  specularSurface = copyOf(other.specularSurface);
  terminatorSurface = copyOf(other.terminatorSurface);
  illumPointSurface = copyOf(other.illumPointSurface);
  trackOffsetDistance = other.trackOffsetDistance;
  limbHeight = other.limbHeight;
  limbHeightType = other.limbHeightType;
  captureTime = other.captureTime;
  captureTimeIsAbsolute = other.captureTimeIsAbsolute;
  captureBlockDef = other.captureBlockDef;
  captureRefTimes = other.captureRefTimes;
  gsepSunPointing = other.gsepSunPointing;
  gsepEcliptic = other.gsepEcliptic;
  gsepNorth = other.gsepNorth;

  offsetRefAxis = copyOf(other.offsetRefAxis);
  offsetXAxis = copyOf(other.offsetXAxis);
  offsetYAxis = copyOf(other.offsetYAxis);
  offsetZAxis = copyOf(other.offsetZAxis);
  offsetType = other.offsetType;
  fixedOffsetXAngle = other.fixedOffsetXAngle;
  fixedOffsetYAngle = other.fixedOffsetYAngle;
  fixedOffsetZAngle = other.fixedOffsetZAngle;
  raster = other.raster;
  scan = other.scan;
  custom = other.custom;

  copyPhaseAngle(other.derivedPhaseAngle, derivedPhaseAngle);
  hasMaintBlockNumber = other.hasMaintBlockNumber;
  maintBlockNumber = other.maintBlockNumber;
  borderSlewBeforeDuration = other.borderSlewBeforeDuration;
  internalSlewBeforeDuration = other.internalSlewBeforeDuration;
  internalSlewAfterDuration = other.internalSlewAfterDuration;
  borderSlewAfterDuration = other.borderSlewAfterDuration;
  hgaRequest = other.hgaRequest;
  mgaRequest = other.mgaRequest;
  commentText = other.commentText;

  definedFlags = other.definedFlags;
  poUnreachableNominal = false;
  poUnreachableDerived = false;

  if (getIsEvaluated()) {
    isComposite = other.isComposite;
    compositeRefTime = other.compositeRefTime;
    compositeStartTime = other.compositeStartTime;
    compositeEndTime = other.compositeEndTime;
    compositeHasPointingSlews = other.compositeHasPointingSlews;
    compositeHasBorderSlews = other.compositeHasBorderSlews;
    subPointings = other.subPointings;
    subPointingClamp = other.subPointingClamp;
    lastSubPointingIndex = -1;
    hasPhaseAngleRef = other.hasPhaseAngleRef;
    phaseAngleRefTime = other.phaseAngleRefTime;
    hasDerPhaAngRef = other.hasDerPhaAngRef;
    derPhaAngRefTime = other.derPhaAngRefTime;
    hasFlipManoeuvre = other.hasFlipManoeuvre;
    flipOption = other.flipOption;
    nrOfFlipTimes = other.nrOfFlipTimes;
    flipTimingStarts = other.flipTimingStarts;
    flipTimingEnds = other.flipTimingEnds;
    currentFlipIndex = -1;
    flipProfile.reset();
  }

  if (other.hasResetWheelMomentum) {
    setResetWheelMomentumValues(other.resetWheelMomentumValues.get(), other.resetRwAccMomIsAssMomentum);
  }
  saFixRotAngle = other.saFixRotAngle;
  saRotFixed = other.saRotFixed;
  blockMetadataPlanning = copyOf(other.blockMetadataPlanning);

  sunTrackingFixRollPhaseAngle.type = other.sunTrackingFixRollPhaseAngle.type;
  sunTrackingFixRollPhaseAngle.scAxis = copyOf(other.sunTrackingFixRollPhaseAngle.scAxis);
  sunTrackingFixRollPhaseAngle.inertialAxis = copyOf(other.sunTrackingFixRollPhaseAngle.inertialAxis);
  sunTrackingFixRollPhaseAngle.alignAngle = other.sunTrackingFixRollPhaseAngle.alignAngle;
  sunTrackingFixRollTimeOffset = other.sunTrackingFixRollTimeOffset;
  sunTrackingFixRollTimeRef = other.sunTrackingFixRollTimeRef;
  sunTrackingFixRollHeight = other.sunTrackingFixRollHeight;
  sunTrackingFixRollRefType = other.sunTrackingFixRollRefType;
}

}  // namespace sims
