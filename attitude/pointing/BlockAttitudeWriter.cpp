#include "attitude/config/ConfigHandler.h"
#include "attitude/config/ModuleRegistryIF.h"
#include "attitude/pointing/BlockWriter.h"

#include <algorithm>

namespace sims {

namespace {

// The "auto" attribute of a Y direction left to the attitude generation, or nothing.
std::string yDirRule(BlockDefinition::YDirComputationType_e type) {
  static const char* const rules[] = {"", "max_ptr_duration", "min_slew_before", "min_slew_after"};
  const int index = static_cast<int>(type);
  return index >= 1 && index <= 3 ? xmlAttribute("auto", rules[index]) : std::string();
}

}  // namespace

// The fixed power-optimised phase angle under the keyword of the grammar the
// request is read back with: the Qyr and Taq grammars name it
// "alignYCGSCSunNormal" and refuse the generic "fixedPowerOptimised".
const char* BlockDefinition::BlockWriter::fixedPowerOptimisedKeyword() const {
  ConfigDefinitions::Mission_e mission = ConfigDefinitions::MISSION_GENERIC;
  const ConfigHandler* config = d.moduleRegistry != nullptr ? d.moduleRegistry->getConfigHandler() : nullptr;
  if (config != nullptr) config->getMissionID(mission);
  const bool aligned = mission == ConfigDefinitions::MISSION_QYRANTE || mission == ConfigDefinitions::MISSION_TAQUOLE;
  return aligned ? "alignYCGSCSunNormal" : "fixedPowerOptimised";
}

// The Zorix grammar refuses a wrapped basic attitude that gives a nominal
// phase angle without offset angles; its track attitude takes the derived
// phase angle in an element of its own instead.
bool BlockDefinition::BlockWriter::derivedPhaseAngleInOwnElement() const {
  const bool phaseAngleChosen = flags.phaseAngleDefined || (d.phaseAngle.type != Angle::UNDEFINED && all);
  return dialect == Dialect::ZORIX && flags.derPhaAngDefined && d.pointingMode == Mode::TRACK &&
         d.missionPointingMode == MissionMode::GENERIC && phaseAngleChosen && d.offsetType == OffsetType_e::NONE;
}

bool BlockDefinition::BlockWriter::writeAttitude() {
  // A given derived phase angle wraps the attitude element in one of its own.
  const bool ownElement = derivedPhaseAngleInOwnElement();
  const bool wrapper = flags.derPhaAngDefined && !ownElement;
  ia = wrapper ? i1 + defs.indent : i1;
  ia1 = ia + defs.indent;
  ia2 = ia1 + defs.indent;
  const bool boresightChosen = flags.boresightDefined || (d.boresight && all);
  if (wrapper) {
    os << i1 << "<attitude ref=\"phaseAngle\">" << endls;
    if (boresightChosen && !writePart(d.boresight, "boresight", ia, "Undefined derived attitude boresight found")) {
      return false;
    }
    if (!writePhaseAngle(d.derivedPhaseAngle, true, ia, ia1)) {
      return false;
    }
  }
  std::string name;
  if (!attitudeName(name)) {
    return false;
  }
  os << ia << "<attitude " << xmlAttribute("ref", name);
  if (d.skipConstraintChecks) {
    os << ' ' << xmlAttribute("skipChecks", "true");
  }
  if (!attitudeHasChildren()) {
    os << " />" << endls;
  } else {
    os << '>' << endls;
    const int mission = static_cast<int>(d.missionPointingMode);
    if (mission <= 3 && boresightChosen &&
        !writePart(d.boresight, "boresight", ia1, "Undefined attitude boresight found")) {
      return false;
    }
    if (dialect == Dialect::GENERIC && mission >= 8 && !writeYDir()) {
      return false;
    }
    const bool phaseAngleChosen = flags.phaseAngleDefined || (d.phaseAngle.type != Angle::UNDEFINED && all);
    if ((dialect == Dialect::ZORIX || mission <= 7) && phaseAngleChosen &&
        !writePhaseAngle(d.phaseAngle, false, ia1, ia2)) {
      return false;
    }
    if (ownElement && !writePhaseAngle(d.derivedPhaseAngle, true, ia1, ia2, "derPhaseAngle")) {
      return false;
    }
    if (!writeTarget()) {
      return false;
    }
    // Stored from the block start.
    if (d.hasTargetRef && !writeTimeElement(ia1, startTime + d.targetRefTime, "refTime")) {
      return false;
    }
    if (!writeOffsetAxes()) {
      return false;
    }
    if (d.offsetType != OffsetType_e::NONE && !writeOffsetAngles()) {
      return false;
    }
    os << ia << "</attitude>" << endls;
  }
  if (wrapper) {
    os << i1 << "</attitude>" << endls;
  }
  return true;
}

bool BlockDefinition::BlockWriter::attitudeName(std::string& name) {
  static const char* const names[] = {"",        "inertial",   "track",      "groundTrack",
                                      "limb",    "velocity",   "specular",   "terminator",
                                      "illuminatedPoint", "capture", "",      "SPICE"};
  const int mode = static_cast<int>(d.pointingMode);
  if (mode == 0) {
    return fail("Undefined pointing mode found");
  }
  if (mode < 0 || mode > 11 || d.pointingMode == Mode::GSEP) {
    return fail("Invalid pointing mode found");
  }
  name = names[mode];
  if (d.derivedPhaseAngle.type != Angle::UNDEFINED && !flags.derPhaAngDefined) {
    name += "_pwropt";
  }
  switch (d.missionPointingMode) {
    case MissionMode::GENERIC:
      return true;
    case MissionMode::SUN_TRACKING:
    case MissionMode::SUN_TRACKING_FIXROLL:
      name = "sunTracking";
      return true;
    case MissionMode::OCCULTATION:
      name = "occultation";
      return true;
    case MissionMode::NADIR_POWER_OPTIMISED:
      name = "nadirPowerOptimised";
      return true;
    case MissionMode::NADIR_GROUND_TRACK:
      name = "nadirGroundTrack";
      return true;
    case MissionMode::NADIR_YAW_SUSPENSION:
      name = "nadirYawSusp";
      return true;
    case MissionMode::NADIR_YDIR_AUTO:
    case MissionMode::NADIR_PLUS_Y:
    case MissionMode::NADIR_MINUS_Y:
      // The nadir kinds belong to the generic grammar only.
      if (dialect == Dialect::GENERIC) {
        name = "nadir";
        return true;
      }
      break;
  }
  return fail("Invalid mission specific pointing mode found");
}

bool BlockDefinition::BlockWriter::attitudeHasChildren() const {
  if (d.offsetType != OffsetType_e::NONE) {
    return true;
  }
  bool byMode = false;
  switch (d.pointingMode) {
    case Mode::INERTIAL:
      byMode = given(flags.inertialTargetDefined);
      break;
    case Mode::TRACK:
      byMode = given(flags.trackTargetDefined);
      break;
    case Mode::GROUND_TRACK:
      // The ground-track target has a flag of its own.
      byMode = given(flags.groundTrackTargetDefined);
      break;
    case Mode::LIMB:
      byMode = given(flags.limbTargetDefined || flags.limbHeightDefined || flags.limbSurfaceDefined);
      break;
    case Mode::SPECULAR:
      byMode = given(flags.specularSurfaceDefined);
      break;
    case Mode::TERMINATOR:
      byMode = given(flags.terminatorSurfaceDefined);
      break;
    case Mode::ILLUM_POINT:
      byMode = given(flags.illumPointSurfaceDefined);
      break;
    case Mode::CAPTURE:
      byMode = true;
      break;
    default:
      break;
  }
  const bool offsetAxes = flags.offsetRefAxisDefined ||
                          (dialect == Dialect::ZORIX &&
                           (flags.offsetXAxisDefined || flags.offsetYAxisDefined || flags.offsetZAxisDefined));
  return byMode || flags.boresightDefined || (d.boresight && all) || flags.phaseAngleDefined ||
         (d.phaseAngle.type != Angle::UNDEFINED && all) || offsetAxes;
}

bool BlockDefinition::BlockWriter::writeYDir() {
  switch (d.phaseAngle.yDir) {
    case YDir_e::PLUS_Y:
      os << ia1 << "<yDir ref=\"plusY\"/>" << endls;
      return true;
    case YDir_e::MINUS_Y:
      os << ia1 << "<yDir ref=\"minusY\"/>" << endls;
      return true;
    case YDir_e::UNDEFINED:
      return fail("Undefined attitude YDir found");
  }
  return true;
}

bool BlockDefinition::BlockWriter::writePhaseAngle(const PhaseAngle_s& pa, bool derived, const std::string& outer,
                                                   const std::string& inner, const char* tag) {
  const int mission = static_cast<int>(d.missionPointingMode);
  const std::string which = derived ? "derived " : "";
  auto open = [&](const char* ref) { os << outer << '<' << tag << ' ' << xmlAttribute("ref", ref) << '>' << endls; };
  auto close = [&]() {
    os << outer << "</" << tag << '>' << endls;
    return true;
  };
  auto referenceDate = [&](const char* undefined, const char* unformatted, std::string& date) {
    const double time = derived ? refTimes.derPhaAngRefTime : refTimes.phaseAngleRefTime;
    if (time == 0.0) {
      return fail("Undefined " + which + undefined);
    }
    if (!absoluteDate(time, date)) {
      return fail("Cannot format " + which + unformatted);
    }
    return true;
  };
  const bool azimuthGiven = derived ? flags.derPhaAngAzimuthDefined : flags.phaseAngleAzimuthDefined;
  std::string date;
  switch (pa.type) {
    case Angle::POWER_OPTIMISED:
      if (!derived && mission == 4) {
        return true;
      }
      open("powerOptimised");
      // Only the Zorix grammar leaves the Y direction to the attitude generation.
      writeXmlNode(os, defs.valuePad, inner, "yDir", YDirToStr(pa.yDir),
                   dialect == Dialect::ZORIX ? yDirRule(pa.yDirComputationType) : std::string());
      writeNumber(inner, "angle", pa.powOptAngle, "deg");
      return close();
    case Angle::ALIGN_SC_AXIS: {
      // Under the Sun-tracking, occultation and nadir kinds only the azimuth is written.
      const bool azimuthOnly = mission == 1 || mission == 2 || mission == 3 || mission == 5 || (!derived && mission == 6);
      if (azimuthOnly) {
        if (azimuthGiven) {
          writeNumber(outer, "azi", pa.alignAngle, "deg");
        }
        return true;
      }
      open("align");
      const std::string context = "In " + which + "phase angle align roll mode";
      if (!pa.scAxis) {
        return fail("Undefined spacecraft axis found", context);
      }
      if (!writePart(pa.scAxis, "SCAxis", inner, "")) {
        return false;
      }
      if (!pa.inertialAxis) {
        return fail("Undefined inertial axis found", context);
      }
      if (!writePart(pa.inertialAxis, "inertialAxis", inner, "")) {
        return false;
      }
      // No grammar has an azimuth in the align phase angle: the readers
      // refuse one (though they mark it given), so none is written.
      return close();
    }
    case Angle::FIXED_PO:
      open(fixedPowerOptimisedKeyword());
      if (!referenceDate("phase angle reference epoch found", "phase angle reference epoch", date)) {
        return false;
      }
      writeText(inner, "refEpoch", date);
      writeNumber(inner, "deltaTime", pa.fixedPoDeltaTime, "sec");
      return close();
    case Angle::FLIP: {
      open("flip");
      if (!referenceDate("phase angle flip start time found", "phase angle flip start time", date)) {
        return false;
      }
      writeText(inner, "flipStartTime", date);
      const std::string flipType = flipTypeToStr(pa.flipType);
      if (flipType.empty()) {
        return fail("Undefined " + which + "phase angle flip type found");
      }
      writeText(inner, "flipType", flipType);
      return close();
    }
    case Angle::FLIP_PO: {
      const std::size_t count = std::min({static_cast<std::size_t>(std::max(pa.nrOfFlips, 0)),
                                          pa.flipStartTimes.size(), pa.flipDurations.size()});
      const std::vector<double> starts(pa.flipStartTimes.begin(), pa.flipStartTimes.begin() + count);
      const std::vector<double> durations(pa.flipDurations.begin(), pa.flipDurations.begin() + count);
      if (mission == 4) {
        // The flip centres, from the block start: numbers when derived, times otherwise.
        for (std::size_t i = 0; i < count; ++i) {
          const double centre = starts[i] + durations[i] / 2.0;
          if (derived) {
            writeNumber(outer, "flipTime", centre, "sec");
          } else if (!writeTimeElement(outer, startTime + centre, "flipTime")) {
            return false;
          }
        }
        return true;
      }
      open("flip_pwropt");
      if (!pa.coolAxis) {
        return fail("Undefined cool axis found", "In " + which + "phase angle flip power optimised mode");
      }
      if (!writePart(pa.coolAxis, "coolAxis", inner, "")) {
        return false;
      }
      writeList(inner, "flipStartTimes", "sec", starts);
      writeList(inner, "flipDurations", "sec", durations);
      return close();
    }
    default:
      return fail("Undefined " + which + "phase angle type found");
  }
}

bool BlockDefinition::BlockWriter::writeTarget() {
  switch (d.pointingMode) {
    case Mode::INERTIAL:
      return !given(flags.inertialTargetDefined) ||
             writePart(d.inertialTarget, "target", ia1, "Undefined inertial target found");
    case Mode::TRACK:
      if (given(flags.trackTargetDefined) &&
          !writePart(d.trackTarget, "target", ia1, "Undefined track target found")) {
        return false;
      }
      // The Zorix grammar reads the offset of the target as one element
      // holding both its reference direction and its distance.
      if (dialect == Dialect::ZORIX && d.trackOffsetDirection &&
          given(flags.trackOffsetDistanceDefined || flags.trackOffsetDirectionDefined)) {
        os << ia1 << "<targetOffset>" << endls;
        if (!writePart(d.trackOffsetDirection, "referenceDir", ia2, "")) {
          return false;
        }
        writeNumber(ia2, "distance", d.trackOffsetDistance / 1000.0, "km");
        os << ia1 << "</targetOffset>" << endls;
      }
      return true;
    case Mode::GROUND_TRACK: {
      if (!given(flags.groundTrackTargetDefined)) {
        return true;
      }
      if (!d.groundTrackTarget) {
        return fail("Undefined ground track target found");
      }
      if (d.missionPointingMode != MissionMode::NADIR_GROUND_TRACK) {
        return writePart(d.groundTrackTarget, "target", ia1, "");
      }
      // The nadir ground track names its target by longitude and latitude.
      SurfaceDefinition surface(d.moduleRegistry);
      double longitude = 0.0;
      double latitude = 0.0;
      double altitude = 0.0;
      if (!d.groundTrackTarget->getLandmark(surface, longitude, latitude, altitude)) {
        d.reportInfo("When getting coordinates from ground target", 0.0);
        d.reportInfo(kBlockClosingContext, 0.0);
        return false;
      }
      writeNumber(ia1, "lon", longitude, "deg");
      writeNumber(ia1, "lat", latitude, "deg");
      return true;
    }
    case Mode::LIMB:
      if (given(flags.limbTargetDefined) &&
          !writePart(d.limbTarget, "targetDir", ia1, "Undefined limb target found")) {
        return false;
      }
      if (given(flags.limbHeightDefined)) {
        if (d.limbHeightType == LimbHeightType_e::LIMB_HEIGHT_ANGLE) {
          writeNumber(ia1, "height", d.limbHeight, "deg");
        } else {
          writeNumber(ia1, "height", d.limbHeight / 1000.0, "km");
        }
      }
      return !given(flags.limbSurfaceDefined) ||
             writePart(d.limbSurface, "surface", ia1, "Undefined limb surface found");
    case Mode::VELOCITY:
      return true;
    case Mode::SPECULAR:
      return !given(flags.specularSurfaceDefined) ||
             writePart(d.specularSurface, "surface", ia1, "Undefined specular surface found");
    case Mode::TERMINATOR:
      return !given(flags.terminatorSurfaceDefined) ||
             writePart(d.terminatorSurface, "surface", ia1, "Undefined terminator surface found");
    case Mode::ILLUM_POINT:
      return !given(flags.illumPointSurfaceDefined) ||
             writePart(d.illumPointSurface, "surface", ia1, "Undefined illuminated point surface found");
    case Mode::CAPTURE: {
      if (d.captureTime == 0.0) {
        return fail("Undefined capture time found");
      }
      std::string date;
      if (!absoluteDate(d.captureTime, date)) {
        return fail("Cannot format capture time");
      }
      writeText(ia1, "captureTime", date);
      if (dialect == Dialect::GENERIC) {
        return true;
      }
      // The Zorix grammar names the captured block too: the predefined
      // block itself by its own name, or a block that refers to one.
      if (d.captureBlockDef == nullptr) {
        return fail("Undefined captured block definition found");
      }
      std::string reference;
      if (!d.captureBlockDef->getCurrentName(reference)) {
        d.captureBlockDef->getReferenceName(reference);
      }
      writeText(ia1, "captureBlockRef", reference);
      return true;
    }
    case Mode::UNDEFINED:
      return fail("Undefined pointing mode found");
    default:
      return fail("Invalid pointing mode found");
  }
}

}  // namespace sims
