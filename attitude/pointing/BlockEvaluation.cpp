#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/BlockInternals.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/ReferenceResolution.h"

namespace sims {

using Mode = BlockDefinition::PointingMode_e;
using Offset = BlockDefinition::OffsetType_e;
using Angle = BlockDefinition::AngleType_e;
using Flip = BlockDefinition::FlipOption_e;

namespace {

const char* const kIncomplete = "Cannot evaluate incomplete block";
const char* const kIncompleteOffsets = "Cannot evaluate incomplete block with offset rotations";

// One definition a pointing mode needs, with the texts that say it is
// missing or where it failed.
struct Required {
  NamedReference* definition;
  const char* missing;
  const char* inside;
};

}  // namespace

bool BlockDefinition::resolveReference() {
  std::string name;
  if (!referenceToFollow(name)) {
    return true;
  }
  BlockHandler* store = getBlockHandlerRef();
  BlockDefinition* target = store != nullptr ? store->getBlockDefinition(name) : nullptr;
  return followReference(target, "block", name, [this](const BlockDefinition& found) {
    // The assignment clears the evaluated state it takes over, so the copied
    // data are evaluated again by this block; they count as not given here.
    *this = found;
    resetParamsDefined();
  });
}

void BlockDefinition::resetParamsDefined() {
  DefinedFlags_s& f = definedFlags;
  const DefinedFlags_s kept = f;
  f = DefinedFlags_s();
  f.trackOffsetDirectionDefined = kept.trackOffsetDirectionDefined;
  f.offsetXAxisDefined = kept.offsetXAxisDefined;
  f.offsetYAxisDefined = kept.offsetYAxisDefined;
  f.offsetZAxisDefined = kept.offsetZAxisDefined;
}

bool BlockDefinition::evaluateDefinition() {
  if (getIsEvaluated()) {
    return true;
  }
  if (pointingMode == Mode::SPICE) {
    setIsEvaluated(true);
    setIsDynamic(true);
    return true;
  }
  if (!evaluateBoresight()) {
    return false;
  }
  resetFlipData();
  if (!evaluateNominalPhaseAngle() || !evaluatePointingMode() || !evaluateOffsetAxes()) {
    return false;
  }
  buildComposite();
  if (offsetRefAxis != nullptr && offsetType == Offset::NONE) {
    reportWarning("Redundant offset reference axis definition", 0.0);
    reportInfo("No offset angles have been defined", 0.0);
  }
  if (!evaluateDerivedPhaseAngle() || !evaluateFlipsAgainstComposite() || !evaluateHgaRequest()) {
    return false;
  }
  setIsEvaluated(true);
  setIsDynamic(true);
  return true;
}

bool BlockDefinition::evaluateBoresight() {
  if (boresight == nullptr) {
    if (pointingMode == Mode::CAPTURE) {
      return true;
    }
    reportError(kIncomplete, 0.0);
    reportInfo("Block definition is missing the boresight", 0.0);
    return false;
  }
  if (!boresight->resolve_and_evaluate()) {
    reportInfo("In boresight of block definition", 0.0);
    return false;
  }
  return true;
}

void BlockDefinition::resetFlipData() {
  hasFlipManoeuvre = false;
  flipOption = Flip::NONE;
  nrOfFlipTimes = 0;
  flipTimingStarts.clear();
  flipTimingEnds.clear();
  currentFlipIndex = -1;
  flipProfile.reset();
  hasPhaseAngleRef = false;
  phaseAngleRefTime = 0.0;
}

void BlockDefinition::recordFlips(FlipOption_e option, const std::vector<double>& starts,
                                  const std::vector<double>& ends) {
  hasFlipManoeuvre = true;
  flipOption = option;
  nrOfFlipTimes = static_cast<int>(starts.size());
  flipTimingStarts = starts;
  flipTimingEnds = ends;
}

bool BlockDefinition::evaluateAlignAxes(const PhaseAngle_s& record, const char* failure, const char* inScAxis,
                                        const char* inInertialAxis) {
  const Required axes[] = {{record.scAxis.get(), "Spacecraft axis has not been defined", inScAxis},
                           {record.inertialAxis.get(), "Inertial axis has not been defined", inInertialAxis}};
  for (const Required& axis : axes) {
    if (axis.definition == nullptr) {
      reportError(failure, 0.0);
      reportInfo(axis.missing, 0.0);
      return false;
    }
    if (!axis.definition->resolveReference() || !axis.definition->evaluateDefinition()) {
      reportInfo(axis.inside, 0.0);
      return false;
    }
  }
  return true;
}

bool BlockDefinition::evaluateNominalPhaseAngle() {
  switch (phaseAngle.type) {
    case Angle::UNDEFINED:
      if (pointingMode == Mode::CAPTURE || pointingMode == Mode::GSEP) {
        return true;
      }
      reportError(kIncomplete, 0.0);
      reportInfo("Block definition is missing the phase angle", 0.0);
      return false;
    case Angle::POWER_OPTIMISED:
      return true;
    case Angle::ALIGN_SC_AXIS:
      return evaluateAlignAxes(phaseAngle, "Cannot evaluate align phase angle", "In nominal phase angle spacecraft axis",
                               "In nominal phase angle inertial axis");
    case Angle::FIXED_PO:
      hasPhaseAngleRef = true;
      phaseAngleRefTime = phaseAngle.fixedPoRefTime;
      return true;
    case Angle::FLIP:
      hasPhaseAngleRef = true;
      phaseAngleRefTime = phaseAngle.flipStartTime;
      recordFlips(Flip::NOMINAL_FLIP, {0.0}, {phaseAngle.flipDuration});
      return true;
    case Angle::FLIP_PO: {
      if (phaseAngle.coolAxis == nullptr) {
        reportError("Cannot evaluate flip power optimised phase angle", 0.0);
        reportInfo("Spacecraft cool axis has not been defined", 0.0);
        return false;
      }
      if (!phaseAngle.coolAxis->resolve_and_evaluate()) {
        reportInfo("In nominal phase angle spacecraft cool axis", 0.0);
        return false;
      }
      std::vector<double> ends(phaseAngle.flipStartTimes.size());
      for (std::size_t i = 0; i < ends.size(); ++i) {
        ends[i] = phaseAngle.flipStartTimes[i] + phaseAngle.flipDurations[i];
      }
      recordFlips(Flip::NOMINAL_FLIP_PO, phaseAngle.flipStartTimes, ends);
      return true;
    }
    default:
      reportFatal("Cannot evaluate block", 0.0);
      reportInfo("Unsupported block phase angle type found", 0.0);
      return false;
  }
}

bool BlockDefinition::evaluatePointingMode() {
  Required required[2] = {};
  int count = 0;
  auto need = [&](NamedReference* definition, const char* missing, const char* inside) {
    required[count++] = {definition, missing, inside};
  };
  const char* failure = nullptr;
  switch (pointingMode) {
    case Mode::UNDEFINED:
      reportError(kIncomplete, 0.0);
      reportInfo("Block definition is missing the pointing mode", 0.0);
      return false;
    case Mode::INERTIAL:
      failure = "Cannot evaluate inertial pointing mode";
      need(inertialTarget.get(), "Inertial target has not been defined", "In inertial pointing mode target");
      break;
    case Mode::TRACK:
      failure = "Cannot evaluate track pointing mode";
      need(trackTarget.get(), "Track target has not been defined", "In track pointing mode target");
      if (trackOffsetDirection != nullptr) {
        need(trackOffsetDirection.get(), "", "In track pointing mode target");
      }
      break;
    case Mode::GROUND_TRACK:
      failure = "Cannot evaluate ground track pointing mode";
      need(groundTrackTarget.get(), "Ground track target has not been defined", "In ground track pointing mode target");
      break;
    case Mode::LIMB:
      failure = "Cannot evaluate limb pointing mode";
      need(limbTarget.get(), "Limb target has not been defined", "In limb pointing mode target");
      need(limbSurface.get(), "Limb surface has not been defined", "In limb pointing mode surface");
      break;
    case Mode::VELOCITY:
      failure = "Cannot evaluate velocity pointing mode";
      need(velocityTarget.get(), "Velocity target has not been defined", "In velocity pointing mode target");
      break;
    case Mode::SPECULAR:
      failure = "Cannot evaluate specular pointing mode";
      need(specularSurface.get(), "Specular surface has not been defined", "In specular pointing mode surface");
      break;
    case Mode::TERMINATOR:
      failure = "Cannot evaluate terminator pointing mode";
      need(terminatorSurface.get(), "Terminator surface has not been defined", "In terminator pointing mode surface");
      break;
    case Mode::ILLUM_POINT:
      failure = "Cannot evaluate illuminated point";
      need(illumPointSurface.get(), "Illuminated point surface has not been defined", "In illuminated point surface");
      break;
    case Mode::CAPTURE:
      return evaluateForbiddenParameters("Cannot evaluate capture pointing mode", true);
    case Mode::GSEP:
      return evaluateForbiddenParameters("Cannot evaluate GSEP pointing mode", false);
    default:
      return true;
  }
  for (int i = 0; i < count; ++i) {
    const Required& entry = required[i];
    if (entry.definition == nullptr) {
      reportError(failure, 0.0);
      reportInfo(entry.missing, 0.0);
      return false;
    }
    if (!entry.definition->resolveReference() || !entry.definition->evaluateDefinition()) {
      reportInfo(entry.inside, 0.0);
      return false;
    }
  }
  return true;
}

bool BlockDefinition::evaluateForbiddenParameters(const char* failure, bool boresightForbidden) {
  const struct {
    bool present;
    const char* reason;
  } forbidden[] = {{boresightForbidden && boresight != nullptr, "Boresight is not allowed here"},
                   {phaseAngle.type != Angle::UNDEFINED, "Nominal phase angle is not allowed here"},
                   {offsetRefAxis != nullptr, "Offset reference axis is not allowed here"},
                   {offsetType != Offset::NONE, "Offset angles are not allowed here"},
                   {derivedPhaseAngle.type != Angle::UNDEFINED, "Derived phase angle is not allowed here"}};
  for (const auto& entry : forbidden) {
    if (entry.present) {
      reportError(failure, 0.0);
      reportInfo(entry.reason, 0.0);
      return false;
    }
  }
  return true;
}

bool BlockDefinition::evaluateOffsetAxes() {
  if (offsetType != Offset::NONE && offsetRefAxis == nullptr && offsetXAxis == nullptr && offsetYAxis == nullptr &&
      offsetZAxis == nullptr) {
    reportError(kIncompleteOffsets, 0.0);
    reportInfo("Block definition is missing offset reference axis", 0.0);
    return false;
  }
  const struct {
    DirectionDefinition* axis;
    const char* inside;
  } axes[] = {{offsetRefAxis.get(), "In offset reference axis of block definition"},
              {offsetXAxis.get(), "In offset X axis of block definition"},
              {offsetYAxis.get(), "In offset Y axis of block definition"},
              {offsetZAxis.get(), "In offset Z axis of block definition"}};
  for (const auto& entry : axes) {
    if (entry.axis != nullptr && !entry.axis->resolve_and_evaluate()) {
      reportInfo(entry.inside, 0.0);
      return false;
    }
  }
  if (offsetRefAxis != nullptr && boresight != nullptr &&
      !checkOffsetAxisNotAlignWithBoresight(*offsetRefAxis, *boresight)) {
    return false;
  }
  if (offsetXAxis != nullptr && offsetYAxis != nullptr && !checkOffsetXYAxesNotAlign(*offsetXAxis, *offsetYAxis)) {
    return false;
  }
  const struct {
    bool angleGiven;
    bool axisPresent;
    const char* reason;
  } angles[] = {{definedFlags.fixedParamsDefined[0], offsetXAxis != nullptr || offsetRefAxis != nullptr,
                 "Block definition defines offset X angle but is missing offset X axis direction"},
                // The reference axis turns the Y angle too (about the Y axis of the boresight frame).
                {definedFlags.fixedParamsDefined[1], offsetYAxis != nullptr || offsetRefAxis != nullptr,
                 "Block definition defines offset Y angle but is missing offset Y axis direction"},
                {definedFlags.fixedParamsDefined[2], offsetZAxis != nullptr,
                 "Block definition defines offset Z angle but is missing offset Z axis direction"}};
  for (const auto& entry : angles) {
    if (entry.angleGiven && !entry.axisPresent) {
      reportError(kIncompleteOffsets, 0.0);
      reportInfo(entry.reason, 0.0);
      return false;
    }
  }
  return true;
}

bool BlockDefinition::evaluateDerivedPhaseAngle() {
  hasDerPhaAngRef = false;
  derPhaAngRefTime = 0.0;
  switch (derivedPhaseAngle.type) {
    case Angle::UNDEFINED:
    case Angle::POWER_OPTIMISED:
      return true;
    case Angle::ALIGN_SC_AXIS:
      return evaluateAlignAxes(derivedPhaseAngle, "Cannot evaluate derived phase angle",
                               "In derived phase angle spacecraft axis", "In derived phase angle inertial axis");
    case Angle::FIXED_PO:
      hasDerPhaAngRef = true;
      derPhaAngRefTime = 0.0;
      return true;
    case Angle::FLIP:
      if (hasFlipManoeuvre) {
        reportError("Cannot evaluate flip derived phase angle", 0.0);
        reportInfo("Block has already another flip manoeuvre", 0.0);
        return false;
      }
      hasDerPhaAngRef = true;
      derPhaAngRefTime = derivedPhaseAngle.flipStartTime;
      recordFlips(Flip::DERIVED_FLIP, {0.0}, {derivedPhaseAngle.flipDuration});
      return true;
    default:
      // No setter makes a derived FLIP_PO; a record that holds one is refused
      // like any other unknown kind.
      reportFatal("Cannot evaluate block", 0.0);
      reportInfo("Unsupported block derived phase angle type found", 0.0);
      return false;
  }
}

bool BlockDefinition::evaluateFlipsAgainstComposite() {
  if (!hasFlipManoeuvre || !isComposite) {
    return true;
  }
  if (flipOption == Flip::NOMINAL_FLIP) {
    reportError("Invalid nominal phase angle type with flip manoeuvres", 0.0);
  } else if (flipOption == Flip::DERIVED_FLIP) {
    reportError("Invalid derived phase angle type with flip manoeuvres", 0.0);
  } else {
    reportFatal("Unsupported flip manoeuvre option", 0.0);
  }
  reportInfo("Option not allowed for composite blocks", 0.0);
  return false;
}

bool BlockDefinition::evaluateHgaRequest() {
  if (hgaRequest == HGARequest_e::UNDEFINED) {
    if (pointingMode == Mode::CAPTURE) {
      return true;
    }
    reportError(kIncomplete, 0.0);
    reportInfo("Block definition is missing HGA request option", 0.0);
    return false;
  }
  if (hgaRequest == HGARequest_e::MAINT && !isMaintenanceBlock) {
    hgaRequest = HGARequest_e::TRACK_WHEN_POSSIBLE;
  }
  return true;
}

}  // namespace sims
