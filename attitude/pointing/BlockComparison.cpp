#include "attitude/pointing/BlockDefinition.h"

#include <tuple>

namespace sims {

using Mode = BlockDefinition::PointingMode_e;
using Offset = BlockDefinition::OffsetType_e;
using Angle = BlockDefinition::AngleType_e;

namespace {

// Compares two definitions that the mode requires on both sides; false when
// either is missing or the comparison cannot be made.
template <class T>
bool compareRequired(const std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs, bool& equal) {
  return mine != nullptr && theirs != nullptr && mine->checkIfEqual(*theirs, equal);
}

bool sameLists(const std::vector<double>& a, const std::vector<double>& b) { return a == b; }

// What two patterns must share to be equal: everything but the reference time.
auto rasterKey(const BlockDefinition::RasterParams_s& r) {
  return std::tie(r.xPoints, r.yPoints, r.xStart, r.yStart, r.xDelta, r.yDelta, r.pointSlewTime, r.lineSlewTime,
                  r.dwellTime, r.lineAxis, r.keepLineDir);
}

auto scanKey(const BlockDefinition::ScanParams_s& s) {
  return std::tie(s.nrOfLines, s.scansPerLine, s.xStart, s.yStart, s.delta, s.lineDelta, s.time, s.speed, s.slewTime,
                  s.lineSlewTime, s.borderSlewTime, s.lineAxis, s.keepLineDir, s.keepScanDir);
}

// Values of two arrays at one index, the absent ones reading as equal.
bool sameAt(const std::vector<double>& a, const std::vector<double>& b, int i) {
  const auto index = static_cast<std::size_t>(i);
  const bool inA = index < a.size();
  const bool inB = index < b.size();
  return inA == inB && (!inA || a[index] == b[index]);
}

}  // namespace

bool BlockDefinition::checkIfOffsetAxisDefEqual(DirectionDefinition* a, DirectionDefinition* b, bool& equal) {
  if (a == nullptr && b == nullptr) {
    return true;
  }
  if (a == nullptr || b == nullptr) {
    equal = false;
    return true;
  }
  bool same = false;
  if (!a->checkIfEqual(*b, same)) {
    return false;
  }
  if (!same) {
    equal = false;
  }
  return true;
}

bool BlockDefinition::checkIfEqualPhaseAngles(const PhaseAngle_s& a, const PhaseAngle_s& b, bool& equal) {
  if (a.type != b.type) {
    equal = false;
    return true;
  }
  switch (a.type) {
    case Angle::UNDEFINED:
      equal = true;
      return true;
    case Angle::POWER_OPTIMISED:
      equal = a.yDir == b.yDir && a.powOptAngle == b.powOptAngle && a.yDirComputationType == b.yDirComputationType;
      return true;
    case Angle::ALIGN_SC_AXIS: {
      bool sameSc = false;
      bool sameInertial = false;
      if (!compareRequired(a.scAxis, b.scAxis, sameSc)) {
        return false;
      }
      if (!sameSc) {
        equal = false;
        return true;
      }
      if (!compareRequired(a.inertialAxis, b.inertialAxis, sameInertial)) {
        return false;
      }
      equal = sameInertial && a.yDir == b.yDir && a.alignAngle == b.alignAngle && a.alignInverted == b.alignInverted;
      return true;
    }
    case Angle::FIXED_PO:
      equal = a.fixedPoRefTime == b.fixedPoRefTime && a.fixedPoDeltaTime == b.fixedPoDeltaTime;
      return true;
    case Angle::FLIP:
      equal = a.flipType == b.flipType && a.flipStartTime == b.flipStartTime && a.flipDuration == b.flipDuration;
      return true;
    case Angle::FLIP_PO: {
      bool sameAxis = false;
      if (!compareRequired(a.coolAxis, b.coolAxis, sameAxis)) {
        return false;
      }
      equal = sameAxis && a.nrOfFlips == b.nrOfFlips && sameLists(a.flipStartTimes, b.flipStartTimes) &&
              sameLists(a.flipDurations, b.flipDurations);
      return true;
    }
    default:
      return false;
  }
}

bool BlockDefinition::checkIfEqual(BlockDefinition& other, bool& equal) {
  if (!resolveReference() || !evaluateDefinition() || !other.resolveReference() || !other.evaluateDefinition()) {
    return false;
  }
  bool same = false;
  if (!compareContent(other, same)) {
    return false;
  }
  equal = same;
  return true;
}

// Compares in a fixed order and stops at the first difference (equal false,
// true) or at the first comparison that cannot be made (false).
bool BlockDefinition::compareContent(BlockDefinition& other, bool& equal) {
  equal = false;
  if (environmentHandler != other.environmentHandler || isMaintenanceBlock != other.isMaintenanceBlock ||
      hasInternalSlews != other.hasInternalSlews) {
    return true;
  }
  bool same = true;
  if (boresight != nullptr || other.boresight != nullptr) {
    if (boresight == nullptr || other.boresight == nullptr) {
      return true;
    }
    if (!boresight->checkIfEqual(*other.boresight, same)) {
      return false;
    }
    if (!same) {
      return true;
    }
  }
  if (!checkIfEqualPhaseAngles(phaseAngle, other.phaseAngle, same)) {
    return false;
  }
  if (!same || pointingMode != other.pointingMode || missionPointingMode != other.missionPointingMode ||
      hasTargetRef != other.hasTargetRef || targetRefTime != other.targetRefTime) {
    return true;
  }

  bool first = true;
  bool second = true;
  switch (pointingMode) {
    case Mode::INERTIAL:
      if (!compareRequired(inertialTarget, other.inertialTarget, first)) {
        return false;
      }
      break;
    case Mode::TRACK:
      if (!compareRequired(trackTarget, other.trackTarget, first)) {
        return false;
      }
      if (!first) {
        return true;
      }
      if ((trackOffsetDirection == nullptr) != (other.trackOffsetDirection == nullptr)) {
        return false;
      }
      if (trackOffsetDirection != nullptr) {
        if (trackOffsetDistance != other.trackOffsetDistance) {
          return true;
        }
        if (!trackOffsetDirection->checkIfEqual(*other.trackOffsetDirection, second)) {
          return false;
        }
      }
      break;
    case Mode::GROUND_TRACK:
      if (!compareRequired(groundTrackTarget, other.groundTrackTarget, first)) {
        return false;
      }
      break;
    case Mode::LIMB:
      if (!compareRequired(limbTarget, other.limbTarget, first)) {
        return false;
      }
      if (!first || limbHeight != other.limbHeight || limbHeightType != other.limbHeightType) {
        return true;
      }
      if (!compareRequired(limbSurface, other.limbSurface, second)) {
        return false;
      }
      break;
    case Mode::VELOCITY:
      if (!compareRequired(velocityTarget, other.velocityTarget, first)) {
        return false;
      }
      break;
    case Mode::SPECULAR:
      if (!compareRequired(specularSurface, other.specularSurface, first)) {
        return false;
      }
      break;
    case Mode::TERMINATOR:
      if (!compareRequired(terminatorSurface, other.terminatorSurface, first)) {
        return false;
      }
      break;
    case Mode::ILLUM_POINT:
      if (!compareRequired(illumPointSurface, other.illumPointSurface, first)) {
        return false;
      }
      break;
    case Mode::CAPTURE:
      first = captureTime == other.captureTime;
      break;
    case Mode::GSEP:
      first = gsepSunPointing == other.gsepSunPointing && gsepEcliptic == other.gsepEcliptic &&
              gsepNorth == other.gsepNorth;
      break;
    case Mode::SPICE:
      first = false;
      break;
    default:
      return false;
  }
  if (!first || !second) {
    return true;
  }

  bool axesEqual = true;
  if (!checkIfOffsetAxisDefEqual(offsetXAxis.get(), other.offsetXAxis.get(), axesEqual) ||
      !checkIfOffsetAxisDefEqual(offsetYAxis.get(), other.offsetYAxis.get(), axesEqual) ||
      !checkIfOffsetAxisDefEqual(offsetZAxis.get(), other.offsetZAxis.get(), axesEqual) ||
      !checkIfOffsetAxisDefEqual(offsetRefAxis.get(), other.offsetRefAxis.get(), axesEqual)) {
    return false;
  }
  if (!axesEqual) {
    return true;
  }

  bool offsetsEqual = offsetType == other.offsetType;
  switch (offsetType) {
    case Offset::NONE:
      break;
    case Offset::FIXED:
      offsetsEqual = offsetsEqual && fixedOffsetXAngle == other.fixedOffsetXAngle &&
                     fixedOffsetYAngle == other.fixedOffsetYAngle && fixedOffsetZAngle == other.fixedOffsetZAngle;
      break;
    case Offset::RASTER:
      offsetsEqual = offsetsEqual && rasterKey(raster) == rasterKey(other.raster);
      break;
    case Offset::SCAN:
      offsetsEqual = offsetsEqual && scanKey(scan) == scanKey(other.scan);
      break;
    case Offset::CUSTOM:
      offsetsEqual = offsetsEqual && custom.nrOfPoints == other.custom.nrOfPoints;
      for (int i = 0; offsetsEqual && i < custom.nrOfPoints; ++i) {
        offsetsEqual = sameAt(custom.deltaTimes, other.custom.deltaTimes, i) &&
                       sameAt(custom.xAngles, other.custom.xAngles, i) && sameAt(custom.xRates, other.custom.xRates, i) &&
                       sameAt(custom.yAngles, other.custom.yAngles, i) && sameAt(custom.yRates, other.custom.yRates, i) &&
                       sameAt(custom.zAngles, other.custom.zAngles, i) && sameAt(custom.zRates, other.custom.zRates, i);
      }
      break;
    default:
      return false;
  }
  if (!offsetsEqual) {
    return true;
  }
  if (!checkIfEqualPhaseAngles(derivedPhaseAngle, other.derivedPhaseAngle, same)) {
    return false;
  }
  if (!same) {
    return true;
  }
  if (hasInternalSlews &&
      (borderSlewBeforeDuration != other.borderSlewBeforeDuration ||
       internalSlewBeforeDuration != other.internalSlewBeforeDuration ||
       internalSlewAfterDuration != other.internalSlewAfterDuration ||
       borderSlewAfterDuration != other.borderSlewAfterDuration)) {
    return true;
  }
  if (hgaRequest != other.hgaRequest) {
    return true;
  }
  equal = mgaRequest == other.mgaRequest;
  return true;
}

}  // namespace sims
