/*
 * Prints a block definition as labelled text lines, in a full form and a short one. Both forms
 * build a DumpLines object from the stream, the caller's prefix and a label width, then send it
 * names, flags and values in a fixed order. In the full form the pointing mode, the phase angle
 * type and the offset type each decide which group of fields follows the line that names them.
 * Both methods only read the definition.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/DefinitionDumping.h"
#include "attitude/pointing/XmlOutput.h"

#include <algorithm>
#include <cmath>

namespace sims {

namespace {

constexpr std::size_t kWidth = 26;
constexpr std::size_t kBasicWidth = 18;

// The position of a text must match the integer value of its enumerator, since textOf hands over
// just that integer and the table. A mode added in the middle of the enum needs its text at the
// same place here, or later modes print under wrong names.
const char* const kPointingModes[] = {"UNDEFINED", "INERTIAL",   "TRACK",       "GROUND_TRACK", "LIMB",
                                      "VELOCITY",  "SPECULAR",   "TERMINATOR",  "ILLUM_POINT",  "CAPTURE",
                                      "GSEP",      "SPICE",      "UNDEFINED"};
const char* const kAngleTypes[] = {"UNDEFINED", "POWER_OPTIMISED", "ALIGN_SC_AXIS", "FIXED_PO",
                                   "FLIP",      "FLIP_PO",         "UNDEFINED"};
const char* const kFlipTypes[] = {"<undefined>", "PY_POS", "PY_NEG", "MY_POS", "MY_NEG", "<undefined>"};
const char* const kOffsetTypes[] = {"NONE", "FIXED", "RASTER", "SCAN", "CUSTOM", "NONE"};
const char* const kLineAxes[] = {"UNDEFINED", "X_AXIS", "Y_AXIS", "UNDEFINED"};
const char* const kHgaRequests[] = {"UNDEFINED", "TRACK", "TRACK_IF_POSSIBLE", "TRACK_WHEN_POSSIBLE",
                                    "ELEVATION_MINUS_90", "STOW", "MAINT", "UNDEFINED"};
const char* const kMgaRequests[] = {"UNDEFINED", "TRACK", "STOW", "UNDEFINED"};

// Taking the table by reference to array keeps its length N in the type, so a plain pointer to the
// texts would not match this parameter.
template <class Enum, std::size_t N>
const char* textOf(Enum value, const char* const (&texts)[N]) {
  return enumText(static_cast<int>(value), texts);
}

const char* const kSeconds = " (seconds)";
const char* const kDegrees = " (degrees)";
const char* const kDegreesPerSecond = " (deg/sec)";

// The phase-angle lines of one record (nominal or derived).
void dumpPhaseAngle(const DumpLines& lines, const BlockDefinition::PhaseAngle_s& pa, const char* typeLabel) {
  using Angle = BlockDefinition::AngleType_e;
  // The type line is printed for every type, while the switch adds only the fields of the type in
  // force. Values left in the fields of another type don't show up in the dump.
  lines.value(typeLabel, textOf(pa.type, kAngleTypes));
  switch (pa.type) {
    case Angle::POWER_OPTIMISED:
      lines.value("YDir flag", BlockDefinition::YDirToStr(pa.yDir));
      lines.value("Angle to Sun", pa.powOptAngle, kDegrees);
      break;
    case Angle::ALIGN_SC_AXIS:
      lines.nested("Spacecraft axis", pa.scAxis.get());
      lines.nested("Inertial axis", pa.inertialAxis.get());
      lines.value("Align angle", pa.alignAngle, kDegrees);
      break;
    case Angle::FIXED_PO:
      lines.value("Reference time", pa.fixedPoRefTime, kSeconds);
      lines.value("Delta time", pa.fixedPoDeltaTime, kSeconds);
      break;
    case Angle::FLIP:
      lines.value("Flip type", textOf(pa.flipType, kFlipTypes));
      lines.value("Flip start time", pa.flipStartTime, kSeconds);
      lines.value("Flip duration", pa.flipDuration, kSeconds);
      break;
    // The braces give count its own scope; without them the jump to default would cross its
    // initialisation, which C++ rejects.
    case Angle::FLIP_PO: {
      lines.nested("Cool axis", pa.coolAxis.get());
      lines.value("Number of flips", pa.nrOfFlips);
      // The smallest of the three numbers bounds the loop, so neither vector is read past its end.
      // With nrOfFlips 3, three start times and two durations, "Number of flips" still says 3 but
      // two flips are listed. A zero or negative nrOfFlips lists none. The casts give std::min the
      // single common type it needs for a braced list.
      const int count = std::min(
          {pa.nrOfFlips, static_cast<int>(pa.flipStartTimes.size()), static_cast<int>(pa.flipDurations.size())});
      for (int k = 0; k < count; ++k) {
        lines.text("Flip " + std::to_string(k + 1) + ":");
        lines.value("   Flip start time", pa.flipStartTimes[k], kSeconds);
        lines.value("   Flip duration", pa.flipDurations[k], kSeconds);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void BlockDefinition::dumpData(std::ostream& os, const std::string& prefix) const {
  const DumpLines lines(os, prefix, kWidth);
  dumpNames(lines, *this);
  lines.flag("Maintenance block", isMaintenanceBlock);
  lines.flag("Internal slews", hasInternalSlews);
  // For a block without a name these three lines are absent, whatever the flags hold.
  if (hasName()) {
    lines.flag("Allow attitude", allowAttitude);
    lines.flag("Allow HGA request", allowHGARequest);
    lines.flag("Allow MGA request", allowMGARequest);
  }
  // A time of zero counts as not given. The tolerance also drops values up to 1e-6 on either side
  // of zero, and fabs keeps negative times such as -10.0 in the dump.
  if (std::fabs(inputStartTime) > 1e-6) {
    lines.time("Input start time", inputStartTime);
  }
  if (std::fabs(inputEndTime) > 1e-6) {
    lines.time("Input end time", inputEndTime);
  }
  lines.nested("Boresight", boresight.get());
  dumpPhaseAngle(lines, phaseAngle, "Phase angle type");

  lines.value("Pointing mode", textOf(pointingMode, kPointingModes));
  switch (pointingMode) {
    case PointingMode_e::INERTIAL:
      lines.nested("Inertial target", inertialTarget.get());
      break;
    case PointingMode_e::TRACK:
      lines.nested("Track target", trackTarget.get());
      // Distance and direction are printed as a pair: with no offset direction set, the distance
      // is left out even if it is not zero.
      if (trackOffsetDirection) {
        // This one label is padded to 22 characters.
        DumpLines(os, prefix, 22).value("Distance", trackOffsetDistance, " (meters)");
        lines.nested("Track target offset direction", trackOffsetDirection.get());
      }
      break;
    case PointingMode_e::GROUND_TRACK:
      lines.nested("Ground track target", groundTrackTarget.get());
      break;
    case PointingMode_e::LIMB:
      lines.nested("Limb target", limbTarget.get());
      // The same number is an angle or a length depending on limbHeightType; a type other than
      // LIMB_HEIGHT_ANGLE is labelled as meters.
      lines.value("Limb height", limbHeight,
                  limbHeightType == LimbHeightType_e::LIMB_HEIGHT_ANGLE ? " (degrees)" : " (meters)");
      lines.nested("Limb surface", limbSurface.get());
      break;
    case PointingMode_e::VELOCITY:
      lines.nested("Velocity target", velocityTarget.get());
      break;
    case PointingMode_e::SPECULAR:
      lines.nested("Specular surface", specularSurface.get());
      break;
    case PointingMode_e::TERMINATOR:
      lines.nested("Terminator surface", terminatorSurface.get());
      break;
    case PointingMode_e::ILLUM_POINT:
      lines.nested("Illuminated point surface", illumPointSurface.get());
      break;
    case PointingMode_e::CAPTURE:
      lines.time("Capture time", captureTime);
      break;
    case PointingMode_e::GSEP:
      lines.flag("Sun pointing", gsepSunPointing);
      lines.flag("Ecliptic flag", gsepEcliptic);
      lines.flag("North flag", gsepNorth);
      break;
    default:
      break;
  }

  // Presence comes from hasTargetRef and not from the value, so a reference time of 0.0 is still
  // printed, unlike the input times above.
  if (hasTargetRef) {
    lines.value("Target reference time", targetRefTime, kSeconds);
  } else {
    lines.undefined("Target reference time");
  }
  lines.nested("Offset reference axis", offsetRefAxis.get());
  const std::pair<const char*, const DirectionDefinition*> axes[] = {
      {"Offset X axis", offsetXAxis.get()}, {"Offset Y axis", offsetYAxis.get()}, {"Offset Z axis", offsetZAxis.get()}};
  // An axis that is not set is skipped without a line, so the dump names just the offset axes in
  // use.
  for (const auto& axis : axes) {
    if (axis.second != nullptr) {
      lines.nested(axis.first, axis.second);
    }
  }

  lines.value("Offset angles type", textOf(offsetType, kOffsetTypes));
  switch (offsetType) {
    case OffsetType_e::FIXED:
      lines.value("Fixed X angle", fixedOffsetXAngle, kDegrees);
      lines.value("Fixed Y angle", fixedOffsetYAngle, kDegrees);
      lines.value("Fixed Z angle", fixedOffsetZAngle, kDegrees);
      break;
    case OffsetType_e::RASTER:
      lines.value("Raster reference time", raster.refTime, kSeconds);
      lines.value("Raster X points", raster.xPoints);
      lines.value("Raster Y points", raster.yPoints);
      lines.value("Raster X start", raster.xStart, kDegrees);
      lines.value("Raster Y start", raster.yStart, kDegrees);
      lines.value("Raster X delta", vectorToString(raster.xDelta), kDegrees);
      lines.value("Raster Y delta", vectorToString(raster.yDelta), kDegrees);
      lines.value("Raster point slew time", vectorToString(raster.pointSlewTime), kSeconds);
      lines.value("Raster line slew time", raster.lineSlewTime, kSeconds);
      lines.value("Raster dwell time", vectorToString(raster.dwellTime), kSeconds);
      lines.value("Raster line axis", textOf(raster.lineAxis, kLineAxes));
      lines.flag("Raster keep line dir", raster.keepLineDir);
      break;
    case OffsetType_e::SCAN:
      lines.value("Scan reference time", scan.refTime, kSeconds);
      lines.value("Scan number of lines", scan.nrOfLines);
      lines.value("Number of scans per line", scan.scansPerLine);
      lines.value("Scan X start", scan.xStart, kDegrees);
      lines.value("Scan Y start", scan.yStart, kDegrees);
      lines.value("Scan delta", scan.delta, kDegrees);
      lines.value("Scan line delta", scan.lineDelta, kDegrees);
      lines.value("Scan time", scan.time, kSeconds);
      lines.value("Scan speed", scan.speed, kDegreesPerSecond);
      lines.value("Scan slew time", scan.slewTime, kSeconds);
      lines.value("Scan line slew time", scan.lineSlewTime, kSeconds);
      lines.value("Scan border slew time", scan.borderSlewTime, kSeconds);
      lines.value("Scan line axis", textOf(scan.lineAxis, kLineAxes));
      lines.flag("Scan keep line dir", scan.keepLineDir);
      lines.flag("Scan keep scan dir", scan.keepScanDir);
      break;
    case OffsetType_e::CUSTOM: {
      lines.value("Custom reference time", custom.refTime, kSeconds);
      lines.value("Custom number of points", custom.nrOfPoints);
      // arrays and labels run in parallel: entry i of one belongs to entry i of the other, and the
      // inner loop's limit of 5 is their common length. A sixth quantity needs all three changed
      // together.
      const std::vector<double>* arrays[] = {&custom.deltaTimes, &custom.xAngles, &custom.xRates, &custom.yAngles,
                                             &custom.yRates};
      const std::pair<const char*, const char*> labels[] = {{"   Delta time", kSeconds},
                                                            {"   X angle", kDegrees},
                                                            {"   X rate", kDegreesPerSecond},
                                                            {"   Y angle", kDegrees},
                                                            {"   Y rate", kDegreesPerSecond}};
      for (int k = 0; k < custom.nrOfPoints; ++k) {
        lines.text("Custom point " + std::to_string(k + 1) + ":");
        for (int i = 0; i < 5; ++i) {
          // Each array is checked against its own length, whereas for the flips the shortest list
          // ends the loop. With nrOfPoints 2 and a single entry in xRates, point 2 still prints
          // its heading and its other values but no X rate.
          if (k < static_cast<int>(arrays[i]->size())) {
            lines.value(labels[i].first, (*arrays[i])[k], labels[i].second);
          }
        }
      }
      break;
    }
    default:
      break;
  }

  // The field labels are the same as for the nominal angle printed earlier, so this type label is
  // what tells the two groups apart.
  dumpPhaseAngle(lines, derivedPhaseAngle, "Derived phase angle type");
  if (hasMaintBlockNumber) {
    lines.value("Maintenance block number", maintBlockNumber);
  }
  if (hasInternalSlews) {
    lines.value("Border slew before", borderSlewBeforeDuration, kSeconds);
    lines.value("Internal slew before", internalSlewBeforeDuration, kSeconds);
    lines.value("Internal slew after", internalSlewAfterDuration, kSeconds);
    lines.value("Border slew after", borderSlewAfterDuration, kSeconds);
  }
  lines.value("HGA request", textOf(hgaRequest, kHgaRequests));
  lines.value("MGA request", textOf(mgaRequest, kMgaRequests));
  // The brackets make blanks at either end of a comment visible.
  for (const std::string& comment : commentText) {
    lines.text("Comment text = [" + comment + "]");
  }
}

// Starts like dumpData but leaves out the mode's parameters, the angles, the times and the
// offsets. Labels use the narrower kBasicWidth, so the columns of the two dumps don't line up.
void BlockDefinition::dumpBasicData(std::ostream& os, const std::string& prefix) const {
  const DumpLines lines(os, prefix, kBasicWidth);
  dumpNames(lines, *this);
  lines.flag("Maintenance block", isMaintenanceBlock);
  lines.flag("Internal slews", hasInternalSlews);
  // This one label is padded to 20 characters.
  DumpLines(os, prefix, 20).flag("Behave like slew", mustBehaveLikeSlew);
  lines.value("Pointing mode", textOf(pointingMode, kPointingModes));
}

}  // namespace sims
