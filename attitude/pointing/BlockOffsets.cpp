/*
 * Holds, checks and hands out the offset settings of a pointing block, along with the timing of
 * its composite slots. A setter clears the earlier angle data, checks its arguments, stores them
 * and sets offsetType last, so a refused pattern leaves the block without an offset. Changes call
 * resetIsEvaluated, and the getters evaluate the block again before they read it. offsetType tells
 * which of the fixed, raster, scan and custom data are valid. The alignment checks compare static
 * axes, and the composite getters share one guard.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/pointing/BlockDefinition.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace sims {

using Offset = BlockDefinition::OffsetType_e;

namespace {

// The headline of a refused setter call; failOffsetAngles reports it as the error and adds the
// reason as information.
const char* const kRasterFailure = "Cannot set RASTER offset angles parameters";
const char* const kScanFailure = "Cannot set SCAN offset angles parameters";
const char* const kCustomFailure = "Cannot set CUSTOM offset angles parameters";
// Durations that must be positive count as zero below this, seconds.
constexpr double kZeroDuration = 0.001;
// A scan speed below this counts as not given. BlockWriter uses the same bound when it chooses
// between scanSpeed and scanTime, so the two must agree.
constexpr double kZeroSpeed = 1e-9;
// Two directions with a smaller angle than this between them count as aligned.
constexpr double kAlignedAxes = 1e-6;

// The reason a duration that must be positive is refused, or none.
const char* refusedDuration(double value, const char* negative, const char* zero) {
  // The sign is tested first so that a negative value gets its own message. -0.5 is negative,
  // 0.0005 counts as zero and 0.001 is accepted with nullptr.
  if (value < 0.0) {
    return negative;
  }
  return value < kZeroDuration ? zero : nullptr;
}

}  // namespace

// ---- Offset axes ----

bool BlockDefinition::setOffsetAxis(std::unique_ptr<DirectionDefinition>& axis, bool& defined,
                                    const DirectionDefinition& value, bool isDefault) {
  // The block keeps its own copy, and the checks below run on that copy. It replaces the earlier
  // axis before it is checked, so a refused axis leaves none at all rather than the old one.
  axis = std::make_unique<DirectionDefinition>(value);
  resetIsEvaluated();
  EnvironmentIF::ReferenceFrame_e frameKind = EnvironmentIF::UNDEFINED;
  if (!axis->getReferenceFrame(frameKind)) {
    reportInfo("When getting axis direction reference frame", 0.0);
    axis.reset();
    return false;
  }
  // Only these two frames can be brought into spacecraft axes by toRefAxis, so another frame is
  // refused here instead of failing during attitude generation.
  if (frameKind != EnvironmentIF::SPACECRAFT && frameKind != EnvironmentIF::INERTIAL) {
    reportError("Cannot set reference axis direction", 0.0);
    reportInfo("Direction is not relative to the SPACECRAFT nor INERTIAL frame", 0.0);
    axis.reset();
    return false;
  }
  // A default axis is held and used like any other but not marked as given, which is what
  // BlockWriter looks at when it selects the axes to write.
  defined = !isDefault;
  return true;
}

// Evaluates the block first, then copies the axis out, so the caller's object is independent of
// the block. On failure out is not changed.
bool BlockDefinition::getOffsetAxis(const std::unique_ptr<DirectionDefinition>& axis, DirectionDefinition& out) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (axis == nullptr) {
    reportError("Cannot get offset reference axis parameter", 0.0);
    reportInfo("Offset reference axis has not been defined", 0.0);
    return false;
  }
  out = *axis;
  return true;
}

// Setting this axis makes offsetRotation ignore the separate X, Y and Z axes for as long as it is
// held.
bool BlockDefinition::setOffsetRefAxis(const DirectionDefinition& axis, bool isDefault) {
  return setOffsetAxis(offsetRefAxis, definedFlags.offsetRefAxisDefined, axis, isDefault);
}
// heldGetter is given the axis itself and not the flag in definedFlags, which is false for a
// default axis.
bool BlockDefinition::getOffsetRefAxisDefined(bool& defined) { return heldGetter(offsetRefAxis, defined); }
bool BlockDefinition::getOffsetRefAxis(DirectionDefinition& axis) { return getOffsetAxis(offsetRefAxis, axis); }
// Drops the axis and its flag together and marks the block for a new evaluation. The X, Y and Z
// versions below work the same way.
void BlockDefinition::resetOffsetRefAxis() {
  offsetRefAxis.reset();
  definedFlags.offsetRefAxisDefined = false;
  resetIsEvaluated();
}

// The X, Y and Z axes are independent of each other: offsetRotation skips the rotation of an axis
// that is not set, even if its angle is not 0.
bool BlockDefinition::setOffsetXAxis(const DirectionDefinition& axis, bool isDefault) {
  return setOffsetAxis(offsetXAxis, definedFlags.offsetXAxisDefined, axis, isDefault);
}
bool BlockDefinition::getOffsetXAxisDefined(bool& defined) { return heldGetter(offsetXAxis, defined); }
bool BlockDefinition::getOffsetXAxis(DirectionDefinition& axis) { return getOffsetAxis(offsetXAxis, axis); }
void BlockDefinition::resetOffsetXAxis() {
  offsetXAxis.reset();
  definedFlags.offsetXAxisDefined = false;
  resetIsEvaluated();
}

bool BlockDefinition::setOffsetYAxis(const DirectionDefinition& axis, bool isDefault) {
  return setOffsetAxis(offsetYAxis, definedFlags.offsetYAxisDefined, axis, isDefault);
}
bool BlockDefinition::getOffsetYAxisDefined(bool& defined) { return heldGetter(offsetYAxis, defined); }
bool BlockDefinition::getOffsetYAxis(DirectionDefinition& axis) { return getOffsetAxis(offsetYAxis, axis); }
void BlockDefinition::resetOffsetYAxis() {
  offsetYAxis.reset();
  definedFlags.offsetYAxisDefined = false;
  resetIsEvaluated();
}

bool BlockDefinition::setOffsetZAxis(const DirectionDefinition& axis, bool isDefault) {
  return setOffsetAxis(offsetZAxis, definedFlags.offsetZAxisDefined, axis, isDefault);
}
bool BlockDefinition::getOffsetZAxisDefined(bool& defined) { return heldGetter(offsetZAxis, defined); }
bool BlockDefinition::getOffsetZAxis(DirectionDefinition& axis) { return getOffsetAxis(offsetZAxis, axis); }
void BlockDefinition::resetOffsetZAxis() {
  offsetZAxis.reset();
  definedFlags.offsetZAxisDefined = false;
  resetIsEvaluated();
}

// ---- Offset angles ----

bool BlockDefinition::getOffsetType(OffsetType_e& type) {
  // offsetType is read after the evaluation and not before it, and type keeps its old value if
  // that fails.
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = offsetType;
  return true;
}

// Always returns false, so a setter can report and leave in one statement. It does not touch the
// data: the setters have already cleared them and set the type to NONE, and the reset makes the
// next getter evaluate that state.
bool BlockDefinition::failOffsetAngles(const char* failure, const char* reason) {
  reportError(failure, 0.0);
  reportInfo(reason, 0.0);
  resetIsEvaluated();
  return false;
}

// Accepts any angles, so it cannot fail. Clearing first also clears the flags of the given
// parameters, so a caller that marks angles as given must do so after this call.
bool BlockDefinition::setFixedOffsetAngles(double x, double y, double z) {
  clearOffsetAnglesData();
  fixedOffsetXAngle = x;
  fixedOffsetYAngle = y;
  fixedOffsetZAngle = z;
  offsetType = Offset::FIXED;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::getFixedOffsetAngles(double& x, double& y) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  // Another type may leave old fixed angles in the fields, so they are handed out only while the
  // type is FIXED.
  if (offsetType != Offset::FIXED) {
    reportError("Cannot get FIXED offset angles parameters", 0.0);
    reportInfo("Offset type is not FIXED", 0.0);
    return false;
  }
  x = fixedOffsetXAngle;
  y = fixedOffsetYAngle;
  return true;
}

// Builds on the two-angle version, which evaluates the block and checks the type; z is written
// only after both have succeeded.
bool BlockDefinition::getFixedOffsetAngles(double& x, double& y, double& z) {
  if (!getFixedOffsetAngles(x, y)) {
    return false;
  }
  z = fixedOffsetZAngle;
  return true;
}

// Checks every argument before anything is stored in raster. A refused call leaves the values of
// an earlier raster in place, but the type NONE keeps getRasterOffsetAngles from returning them.
// The lists arrive by value and are moved in at the end.
bool BlockDefinition::setRasterOffsetAngles(double refTime, int xPoints, int yPoints, double xStart, double yStart,
                                            std::vector<double> xDelta, std::vector<double> yDelta,
                                            std::vector<double> pointSlewTime, double lineSlewTime,
                                            std::vector<double> dwellTime, LineAxis_e lineAxis, bool keepLineDir) {
  clearOffsetAnglesData();
  offsetType = Offset::NONE;
  if (refTime < 0.0) {
    return failOffsetAngles(kRasterFailure, "Start time value is negative");
  }
  if (xPoints < 1) {
    return failOffsetAngles(kRasterFailure, "Number of X points must be at least 1");
  }
  if (yPoints < 1) {
    return failOffsetAngles(kRasterFailure, "Number of Y points must be at least 1");
  }
  // The list is checked value by value, and the first bad one ends the call. The steps of the
  // pattern in xDelta and yDelta are not durations and may be negative or 0.
  for (double value : pointSlewTime) {
    if (const char* reason = refusedDuration(value, "Point slew time value is negative", "Point slew time value is zero")) {
      return failOffsetAngles(kRasterFailure, reason);
    }
  }
  if (const char* reason = refusedDuration(lineSlewTime, "Line slew time value is negative", "Line slew time value is zero")) {
    return failOffsetAngles(kRasterFailure, reason);
  }
  for (double value : dwellTime) {
    if (const char* reason = refusedDuration(value, "Dwell time value is negative", "Dwell time value is zero")) {
      return failOffsetAngles(kRasterFailure, reason);
    }
  }
  if (lineAxis == LineAxis_e::UNDEFINED) {
    return failOffsetAngles(kRasterFailure, "Line axis value is UNDEFINED");
  }
  // The pattern reads a list either as its only value or at each point's
  // visiting index: a longer list must cover every point.
  const int64_t points = static_cast<int64_t>(xPoints) * yPoints;
  const struct {
    const std::vector<double>& list;
    const char* reason;
  } lists[] = {{xDelta, "X delta list must hold one value or one per raster point"},
               {yDelta, "Y delta list must hold one value or one per raster point"},
               {pointSlewTime, "Point slew time list must hold one value or one per raster point"},
               {dwellTime, "Dwell time list must hold one value or one per raster point"}};
  for (const auto& entry : lists) {
    // With 3 x 4 = 12 points, lists of 1, 12 or 15 values pass and a list of 5 is refused. The
    // table refers to the parameters, so this check has to come before they are moved.
    if (entry.list.size() > 1 && static_cast<int64_t>(entry.list.size()) < points) {
      return failOffsetAngles(kRasterFailure, entry.reason);
    }
  }
  raster.refTime = refTime;
  raster.xPoints = xPoints;
  raster.yPoints = yPoints;
  raster.xStart = xStart;
  raster.yStart = yStart;
  raster.xDelta = std::move(xDelta);
  raster.yDelta = std::move(yDelta);
  raster.pointSlewTime = std::move(pointSlewTime);
  raster.lineSlewTime = lineSlewTime;
  raster.dwellTime = std::move(dwellTime);
  raster.lineAxis = lineAxis;
  raster.keepLineDir = keepLineDir;
  // Set only now, when raster is complete, since the type is what declares the data valid.
  offsetType = Offset::RASTER;
  resetIsEvaluated();
  return true;
}

// Hands out copies of the lists, so later changes of the block do not reach the caller. Nothing is
// written to the arguments unless the type is RASTER.
bool BlockDefinition::getRasterOffsetAngles(double& refTime, int& xPoints, int& yPoints, double& xStart,
                                            double& yStart, std::vector<double>& xDelta, std::vector<double>& yDelta,
                                            std::vector<double>& pointSlewTime, double& lineSlewTime,
                                            std::vector<double>& dwellTime, LineAxis_e& lineAxis, bool& keepLineDir) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (offsetType != Offset::RASTER) {
    reportError("Cannot get RASTER offset angles parameters", 0.0);
    reportInfo("Offset type is not RASTER", 0.0);
    return false;
  }
  refTime = raster.refTime;
  xPoints = raster.xPoints;
  yPoints = raster.yPoints;
  xStart = raster.xStart;
  yStart = raster.yStart;
  xDelta = raster.xDelta;
  yDelta = raster.yDelta;
  pointSlewTime = raster.pointSlewTime;
  lineSlewTime = raster.lineSlewTime;
  dwellTime = raster.dwellTime;
  lineAxis = raster.lineAxis;
  keepLineDir = raster.keepLineDir;
  return true;
}

// A scan is given by its duration or by its speed, with the other one left at 0. As with the
// raster, scan is filled only after the last check has passed.
bool BlockDefinition::setScanOffsetAngles(double refTime, int nrOfLines, int perLine, double xStart, double yStart,
                                          double delta, double lineDelta, double duration, double speed,
                                          double slewTime, double lineSlewTime, double borderSlewTime,
                                          LineAxis_e lineAxis, bool keepLineDir, bool keepScanDir) {
  clearOffsetAnglesData();
  offsetType = Offset::NONE;
  if (refTime < 0.0) {
    return failOffsetAngles(kScanFailure, "Start time value is negative");
  }
  if (nrOfLines < 1) {
    return failOffsetAngles(kScanFailure, "Number of lines must be at least 1");
  }
  if (perLine < 1) {
    return failOffsetAngles(kScanFailure, "Number of scans per line must be at least 1");
  }
  if (duration < 0.0) {
    return failOffsetAngles(kScanFailure, "Scan time value is negative");
  }
  if (speed < 0.0) {
    return failOffsetAngles(kScanFailure, "Scan speed value is negative");
  }
  // Values that are tiny but not negative count as not given. A duration of 60 with a speed of 0
  // is accepted, 0 with 0.01 too, while 60 with 0.01 is refused as given twice.
  const bool timeGiven = duration >= kZeroDuration;
  const bool speedGiven = speed >= kZeroSpeed;
  if (!timeGiven && !speedGiven) {
    return failOffsetAngles(kScanFailure, "Both scan time and scan speed are zero");
  }
  if (timeGiven && speedGiven) {
    return failOffsetAngles(kScanFailure, "Both scan time and scan speed are defined");
  }
  // With a speed the duration of a scan is |delta| / speed; a zero duration
  // would give the scan an undefined rate.
  if (speedGiven && std::fabs(delta) / speed < kZeroDuration) {
    return failOffsetAngles(kScanFailure, "Scan delta value is zero for the given scan speed");
  }
  if (const char* reason = refusedDuration(slewTime, "Scan slew time value is negative", "Scan slew time value is zero")) {
    return failOffsetAngles(kScanFailure, reason);
  }
  if (const char* reason = refusedDuration(lineSlewTime, "Line slew time value is negative", "Line slew time value is zero")) {
    return failOffsetAngles(kScanFailure, reason);
  }
  // Unlike the two slew times above, the border slew time may be 0.
  if (borderSlewTime < 0.0) {
    return failOffsetAngles(kScanFailure, "Border slew time value is negative");
  }
  if (lineAxis == LineAxis_e::UNDEFINED) {
    return failOffsetAngles(kScanFailure, "Line axis value is UNDEFINED");
  }
  scan.refTime = refTime;
  scan.nrOfLines = nrOfLines;
  scan.scansPerLine = perLine;
  scan.xStart = xStart;
  scan.yStart = yStart;
  scan.delta = delta;
  scan.lineDelta = lineDelta;
  // Both values are kept as given, so one of them is below its bound; the speed is not turned into
  // a time here.
  scan.time = duration;
  scan.speed = speed;
  scan.slewTime = slewTime;
  scan.lineSlewTime = lineSlewTime;
  scan.borderSlewTime = borderSlewTime;
  scan.lineAxis = lineAxis;
  scan.keepLineDir = keepLineDir;
  scan.keepScanDir = keepScanDir;
  offsetType = Offset::SCAN;
  resetIsEvaluated();
  return true;
}

// duration and speed come back as they were set, so a caller tells from their size which of the
// two times the scan.
bool BlockDefinition::getScanOffsetAngles(double& refTime, int& nrOfLines, int& perLine, double& xStart,
                                          double& yStart, double& delta, double& lineDelta, double& duration,
                                          double& speed, double& slewTime, double& lineSlewTime,
                                          double& borderSlewTime, LineAxis_e& lineAxis, bool& keepLineDir,
                                          bool& keepScanDir) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (offsetType != Offset::SCAN) {
    reportError("Cannot get SCAN offset angles parameters", 0.0);
    reportInfo("Offset type is not SCAN", 0.0);
    return false;
  }
  refTime = scan.refTime;
  nrOfLines = scan.nrOfLines;
  perLine = scan.scansPerLine;
  xStart = scan.xStart;
  yStart = scan.yStart;
  delta = scan.delta;
  lineDelta = scan.lineDelta;
  duration = scan.time;
  speed = scan.speed;
  slewTime = scan.slewTime;
  lineSlewTime = scan.lineSlewTime;
  borderSlewTime = scan.borderSlewTime;
  lineAxis = scan.lineAxis;
  keepLineDir = scan.keepLineDir;
  keepScanDir = scan.keepScanDir;
  return true;
}

// The five required arrays, and the z arrays if given, must each hold nrOfPoints values; the code
// can check the pointers but not the lengths. The values are copied, so the caller may release the
// arrays after the call.
bool BlockDefinition::setCustomOffsetAngles(double refTime, int nrOfPoints, const double* deltaTimes,
                                            const double* xAngles, const double* xRates, const double* yAngles,
                                            const double* yRates, const double* zAngles, const double* zRates) {
  clearOffsetAnglesData();
  offsetType = Offset::NONE;
  if (refTime < 0.0) {
    return failOffsetAngles(kCustomFailure, "Start time value is negative");
  }
  // A pattern needs at least a start and an end.
  if (nrOfPoints < 2) {
    return failOffsetAngles(kCustomFailure, "Number of points must be at least 2");
  }
  if (deltaTimes == nullptr || xAngles == nullptr || xRates == nullptr || yAngles == nullptr || yRates == nullptr) {
    return failOffsetAngles(kCustomFailure, "Delta times, X and Y angles and rates must all be given");
  }
  for (int point = 1; point <= nrOfPoints; ++point) {
    const double delta = deltaTimes[point - 1];
    // The first delta may be 0, so that the pattern can begin at the reference time itself, but
    // later points must be at least 0.001 s apart. Messages count from 1: the deltas 0, 10, 0 give
    // "Delta time value 3 is zero".
    const char* state = delta < 0.0 ? " is negative" : point > 1 && delta < kZeroDuration ? " is zero" : nullptr;
    if (state != nullptr) {
      const std::string reason = "Delta time value " + std::to_string(point) + state;
      return failOffsetAngles(kCustomFailure, reason.c_str());
    }
  }
  custom.refTime = refTime;
  custom.nrOfPoints = nrOfPoints;
  custom.deltaTimes.assign(deltaTimes, deltaTimes + nrOfPoints);
  custom.xAngles.assign(xAngles, xAngles + nrOfPoints);
  custom.xRates.assign(xRates, xRates + nrOfPoints);
  custom.yAngles.assign(yAngles, yAngles + nrOfPoints);
  custom.yRates.assign(yRates, yRates + nrOfPoints);
  // The z lists are stored as a pair or not at all. They are empty at this point because
  // clearOffsetAnglesData emptied them, so a pattern without z keeps nothing from an earlier one.
  if (zAngles != nullptr && zRates != nullptr) {
    custom.zAngles.assign(zAngles, zAngles + nrOfPoints);
    custom.zRates.assign(zRates, zRates + nrOfPoints);
  }
  offsetType = Offset::CUSTOM;
  resetIsEvaluated();
  return true;
}

// Returns pointers into the block's own lists, not copies. They stay valid only until the custom
// data are set again or cleared, and the caller must not free them.
bool BlockDefinition::getCustomOffsetAngles(double& refTime, int& nrOfPoints, const double*& deltaTimes,
                                            const double*& xAngles, const double*& xRates, const double*& yAngles,
                                            const double*& yRates) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  const char* failure = "Cannot get CUSTOM offset angles parameters";
  if (offsetType != Offset::CUSTOM) {
    reportError(failure, 0.0);
    reportInfo("Offset type is not CUSTOM", 0.0);
    return false;
  }
  // The setter fills these lists with at least two values before it sets the type to CUSTOM, so an
  // empty one here means inconsistent internal data. That is why it is reported as fatal and not
  // as an ordinary error.
  if (custom.deltaTimes.empty() || custom.xAngles.empty() || custom.xRates.empty() || custom.yAngles.empty() ||
      custom.yRates.empty()) {
    reportFatal(failure, 0.0);
    reportInfo("Internal custom data has not been defined", 0.0);
    return false;
  }
  refTime = custom.refTime;
  nrOfPoints = custom.nrOfPoints;
  deltaTimes = custom.deltaTimes.data();
  xAngles = custom.xAngles.data();
  xRates = custom.xRates.data();
  yAngles = custom.yAngles.data();
  yRates = custom.yRates.data();
  return true;
}

// Adds the z lists to the shorter version. A null pointer tells the caller that the pattern has no
// z angles or rates, which is not a failure.
bool BlockDefinition::getCustomOffsetAngles(double& refTime, int& nrOfPoints, const double*& deltaTimes,
                                            const double*& xAngles, const double*& xRates, const double*& yAngles,
                                            const double*& yRates, const double*& zAngles, const double*& zRates) {
  if (!getCustomOffsetAngles(refTime, nrOfPoints, deltaTimes, xAngles, xRates, yAngles, yRates)) {
    return false;
  }
  zAngles = custom.zAngles.empty() ? nullptr : custom.zAngles.data();
  zRates = custom.zRates.empty() ? nullptr : custom.zRates.data();
  return true;
}

// Empties the custom lists and clears the flags of all four kinds of offset. The numbers in fixed,
// raster and scan data stay, and so does offsetType, so each caller has to set the type itself; it
// must also call resetIsEvaluated.
void BlockDefinition::clearOffsetAnglesData() {
  custom.nrOfPoints = 0;
  for (std::vector<double>* list : {&custom.deltaTimes, &custom.xAngles, &custom.xRates, &custom.yAngles, &custom.yRates,
                                    &custom.zAngles, &custom.zRates}) {
    list->clear();
  }
  definedFlags.fixedParamsDefined.fill(false);
  definedFlags.rasterParamsDefined.fill(false);
  definedFlags.scanParamsDefined.fill(false);
  definedFlags.customParamsDefined.fill(false);
}

// Removes the axes and their flags together. It does not mark the block for evaluation, which is
// left to the caller.
void BlockDefinition::clearOffsetAxesData() {
  offsetRefAxis.reset();
  offsetXAxis.reset();
  offsetYAxis.reset();
  offsetZAxis.reset();
  definedFlags.offsetRefAxisDefined = false;
  definedFlags.offsetXAxisDefined = false;
  definedFlags.offsetYAxisDefined = false;
  definedFlags.offsetZAxisDefined = false;
}

// Brings the block back to the state without any offset. The type has to be set here because
// clearing the angle data does not change it.
void BlockDefinition::resetOffsetAxesAndAngles() {
  clearOffsetAxesData();
  clearOffsetAnglesData();
  offsetType = Offset::NONE;
  resetIsEvaluated();
}

// ---- Alignment checks of evaluation ----

bool BlockDefinition::readDirection(DirectionDefinition& direction, const char* failure, double out[3]) {
  // Reads the direction without a time, which is why the checks below first leave out dynamic
  // directions.
  if (!direction.getDirection(out)) {
    reportInfo(failure, 0.0);
    return false;
  }
  return true;
}

// offsetRotation builds a frame from the boresight and the reference axis, and two parallel
// directions do not define one, so alignment is an error here. True means that no alignment was
// found or that the pair could not be judged in advance.
bool BlockDefinition::checkOffsetAxisNotAlignWithBoresight(DirectionDefinition& refAxis,
                                                           DirectionDefinition& boresightAxis) {
  // A dynamic direction changes with time, so a single comparison would say nothing about the
  // whole block.
  if (refAxis.getIsDynamic() || boresightAxis.getIsDynamic()) {
    return true;
  }
  EnvironmentIF::ReferenceFrame_e frameKind = EnvironmentIF::UNDEFINED;
  if (!refAxis.getReferenceFrame(frameKind)) {
    reportInfo("When getting offset reference axis direction frame", 0.0);
    return false;
  }
  // An inertial axis has no constant angle to the boresight, because it depends on the attitude;
  // it is therefore passed without a comparison.
  if (frameKind != EnvironmentIF::SPACECRAFT) {
    return true;
  }
  double axis[3];
  double along[3];
  if (!readDirection(refAxis, "When getting offset reference axis direction", axis) ||
      !readDirection(boresightAxis, "When getting boresight direction", along)) {
    return false;
  }
  if (MathUtils::computeAngle(axis, along) < kAlignedAxes) {
    reportError("Offset reference axis aligned with boresight", 0.0);
    return false;
  }
  return true;
}

// The same test for the X and Y axes, but alignment gives only a warning and the result stays
// true. Each of these axes gets a rotation of its own in offsetRotation, so parallel axes can
// still be computed. False means that an axis could not be read.
bool BlockDefinition::checkOffsetXYAxesNotAlign(DirectionDefinition& xAxis, DirectionDefinition& yAxis) {
  if (xAxis.getIsDynamic() || yAxis.getIsDynamic()) {
    return true;
  }
  EnvironmentIF::ReferenceFrame_e xFrame = EnvironmentIF::UNDEFINED;
  EnvironmentIF::ReferenceFrame_e yFrame = EnvironmentIF::UNDEFINED;
  if (!xAxis.getReferenceFrame(xFrame)) {
    reportInfo("When getting offset X axis direction frame", 0.0);
    return false;
  }
  if (!yAxis.getReferenceFrame(yFrame)) {
    reportInfo("When getting offset Y axis direction frame", 0.0);
    return false;
  }
  // The two directions can be compared as they stand only if both are in the spacecraft frame.
  if (xFrame != EnvironmentIF::SPACECRAFT || yFrame != EnvironmentIF::SPACECRAFT) {
    return true;
  }
  double x[3];
  double y[3];
  if (!readDirection(xAxis, "When getting offset X axis direction", x) ||
      !readDirection(yAxis, "When getting offset Y axis direction", y)) {
    return false;
  }
  if (MathUtils::computeAngle(x, y) < kAlignedAxes) {
    reportWarning("Offset X axis aligned with offset Y axis (block start time = " +
                      TimeUtils::absoluteTimeToStr(inputStartTime) + ")",
                  0.0);
  }
  return true;
}

// ---- Composite timing ----

bool BlockDefinition::compositeGetter(const char* failure) {
  // Common guard of the composite getters: it evaluates the block and then checks isComposite, in
  // that order. failure is the headline of the calling getter, so the report names what was asked
  // for.
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!isComposite) {
    reportError(failure, 0.0);
    reportInfo("Pointing block is not composite", 0.0);
    return false;
  }
  return true;
}

// Does not go through compositeGetter, since a block that is not composite is a valid answer here
// and not an error.
bool BlockDefinition::getIsComposite(bool& composite) { return boolGetter(isComposite, composite); }

bool BlockDefinition::getCompositeRefTime(double& time) {
  if (!compositeGetter("Cannot get composite start time")) {
    return false;
  }
  time = compositeRefTime;
  return true;
}

// Gives the limits stored for the composite as a whole; getCompositeSlewsTiming takes its limits
// from the slots instead.
bool BlockDefinition::getCompositeTiming(double& start, double& end) {
  if (!compositeGetter("Cannot get composite timing")) {
    return false;
  }
  start = compositeStartTime;
  end = compositeEndTime;
  return true;
}

bool BlockDefinition::getCompositeHasPointingSlews(bool& flag) {
  if (!compositeGetter("Cannot get composite has pointing slews flag")) {
    return false;
  }
  flag = compositeHasPointingSlews;
  return true;
}

bool BlockDefinition::getCompositeHasBorderSlews(bool& flag) {
  if (!compositeGetter("Cannot get composite has border slews flag")) {
    return false;
  }
  flag = compositeHasBorderSlews;
  return true;
}

// Covers the span from the start of the first slot to the end of the last one. These are slot
// times, which getCompositeAngles compares with t - refTime, so they count from the reference time
// and are not absolute.
bool BlockDefinition::getCompositeSlewsTiming(double& start, double& end) {
  const char* failure = "Cannot get composite border slews timing";
  if (!compositeGetter(failure)) {
    return false;
  }
  // The test for an empty list must come before front and back are called, which are undefined on
  // an empty vector.
  if (!compositeHasBorderSlews || subPointings.empty()) {
    reportError(failure, 0.0);
    reportInfo("Pointing block has no border slews", 0.0);
    return false;
  }
  start = subPointings.front().startTime;
  end = subPointings.back().endTime;
  return true;
}

// The count is the upper limit for getSubPointingTiming, whose valid indices run from 0 to count -
// 1.
bool BlockDefinition::getNrOfSubPointings(int& count) {
  if (!compositeGetter("Cannot get number of sub-pointings")) {
    return false;
  }
  count = static_cast<int>(subPointings.size());
  return true;
}

// Index 0 is the earliest slot. The times are relative to the reference time like those of
// getCompositeSlewsTiming, and start and end are not changed when the index is out of range.
bool BlockDefinition::getSubPointingTiming(int index, double& start, double& end) {
  const char* failure = "Cannot get sub-pointing timing";
  if (!compositeGetter(failure)) {
    return false;
  }
  if (index < 0 || index >= static_cast<int>(subPointings.size())) {
    reportError(failure, 0.0);
    reportInfo("Sub-pointing index out of range", 0.0);
    return false;
  }
  start = subPointings[index].startTime;
  end = subPointings[index].endTime;
  return true;
}

}  // namespace sims
