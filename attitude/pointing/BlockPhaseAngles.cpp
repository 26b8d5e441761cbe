/*
 * Stores and hands out the two phase-angle records of a pointing block, the nominal and the
 * derived one, each holding one kind of setting at a time. A setter empties its record through
 * prepareRecord, checks the input where there is something to check, and fills in the fields; a
 * refused call leaves the record UNDEFINED. Setting a phase angle drops the block's evaluation,
 * and the getters for these settings call resolve_and_evaluate before they read. Matching nominal
 * and derived setters share a helper that takes the record and its flags by reference. With
 * isDefault the record is filled but its defined flag becomes false.
 */
#include "attitude/pointing/BlockDefinition.h"
#include "attitude/pointing/DefinitionCopies.h"

namespace sims {

using Angle = BlockDefinition::AngleType_e;
using Offset = BlockDefinition::OffsetType_e;

namespace {

const char* const kFlipFailure = "Cannot set phase angle flip parameters";
const char* const kDerivedFlipFailure = "Cannot set derived phase angle flip parameters";
const char* const kFlipPowOptFailure = "Cannot set phase angle flip power optimised parameters";

}  // namespace

// Leaves the type as it is, so the caller has to change an ALIGN_SC_AXIS type itself. Otherwise
// alignAxisGetter would find that kind without its axes and report a fatal error.
void BlockDefinition::cleanupPhaseAngleAxis(PhaseAngle_s& record) {
  record.scAxis.reset();
  record.inertialAxis.reset();
}

// The count and the two arrays are filled together by setPhaseAngleFlipPowOpt, so a count of zero
// means there is nothing to clear. Clearing also ends the validity of pointers handed out earlier
// by getPhaseAngleFlipPowOpt.
void BlockDefinition::cleanupFlips(PhaseAngle_s& record) {
  record.coolAxis.reset();
  if (record.nrOfFlips > 0) {
    record.nrOfFlips = 0;
    record.flipStartTimes.clear();
    record.flipDurations.clear();
  }
}

// Zeroes alignAngle, which prepareRecord leaves alone, but does not release flip data: a FLIP_PO
// record needs cleanupFlips as well.
void BlockDefinition::cleanupPhaseAngle(PhaseAngle_s& record) {
  cleanupPhaseAngleAxis(record);
  record.type = Angle::UNDEFINED;
  record.alignAngle = 0.0;
}

namespace {

// What every phase-angle setter does first: the record gives up what it owns.
// Its kind becomes UNDEFINED until the setter succeeds, so that nothing reads
// a kind whose axes are gone.
void prepareRecord(BlockDefinition::PhaseAngle_s& record) {
  // Scalars such as powOptAngle and flipDuration keep their old values, and the defined flags are
  // not reachable from here. With the type UNDEFINED, the getters that check the kind refuse to
  // return those old scalars.
  BlockDefinition::cleanupPhaseAngleAxis(record);
  BlockDefinition::cleanupFlips(record);
  record.type = Angle::UNDEFINED;
}

}  // namespace

// Common exit for refused input. It reports the error and then its reason, empties the record and
// returns false, so a setter can return the result directly. The evaluation is dropped because the
// earlier setting is gone even though the new one was not accepted.
bool BlockDefinition::failPhaseAngle(PhaseAngle_s& record, const char* failure, const char* reason) {
  reportError(failure, 0.0);
  reportInfo(reason, 0.0);
  prepareRecord(record);
  resetIsEvaluated();
  return false;
}

// Nothing is validated here, which is why both public wrappers return true unconditionally. A
// default setting fills the record exactly as an explicit one does; the defined flag tells them
// apart.
void BlockDefinition::setPowOpt(PhaseAngle_s& record, bool& defined, YDir_e yDir, double angle,
                                YDirComputationType_e computation, bool isDefault) {
  prepareRecord(record);
  record.yDir = yDir;
  record.powOptAngle = angle;
  record.type = Angle::POWER_OPTIMISED;
  record.yDirComputationType = computation;
  defined = !isDefault;
  resetIsEvaluated();
}

bool BlockDefinition::setPhaseAnglePowOpt(YDir_e yDir, double angle, YDirComputationType_e computation,
                                          bool isDefault) {
  setPowOpt(phaseAngle, definedFlags.phaseAngleDefined, yDir, angle, computation, isDefault);
  return true;
}

bool BlockDefinition::setDerPhaAngPowOpt(YDir_e yDir, double angle, YDirComputationType_e computation,
                                         bool isDefault) {
  setPowOpt(derivedPhaseAngle, definedFlags.derPhaAngDefined, yDir, angle, computation, isDefault);
  return true;
}

// Copies both directions into the record first and then checks the stored copies, so a wrong frame
// has to be undone by releasing them again. Flip data is not touched here; the caller must have
// emptied the record beforehand.
bool BlockDefinition::updatePhaseAngle(const DirectionDefinition& scAxisIn, const DirectionDefinition& inertialAxisIn,
                                       double angle, PhaseAngle_s& record) {
  record.scAxis = std::make_unique<DirectionDefinition>(scAxisIn);
  record.inertialAxis = std::make_unique<DirectionDefinition>(inertialAxisIn);
  record.alignAngle = angle;
  record.type = Angle::ALIGN_SC_AXIS;
  // Cleared on each update so that an earlier inverted setting does not carry over.
  // setPhaseAngleAlignAxisInverted sets it again afterwards.
  record.alignInverted = false;
  // The && stops at the first mismatch, so if both directions are in the wrong frame, the
  // spacecraft axis alone is reported.
  if (checkedFrame(*record.scAxis, EnvironmentIF::SPACECRAFT, "When getting spacecraft direction reference frame",
                   "Cannot set spacecraft direction", "Direction is not relative to the SPACECRAFT frame") &&
      checkedFrame(*record.inertialAxis, EnvironmentIF::INERTIAL, "When getting inertial direction reference frame",
                   "Cannot set inertial direction", "Direction is not relative to the INERTIAL frame")) {
    return true;
  }
  cleanupPhaseAngleAxis(record);
  record.type = Angle::UNDEFINED;
  record.alignAngle = 0.0;
  resetIsEvaluated();
  return false;
}

// The directions passed in must not refer to the record's own axes, because prepareRecord releases
// those before updatePhaseAngle copies the arguments. On failure updatePhaseAngle has already
// emptied the record and dropped the evaluation, and the two flags keep their values.
bool BlockDefinition::setAlignAxis(PhaseAngle_s& record, bool& defined, bool& azimuthDefined,
                                   const DirectionDefinition& scAxisIn, const DirectionDefinition& inertialAxisIn,
                                   double angle, bool isDefault) {
  prepareRecord(record);
  if (!updatePhaseAngle(scAxisIn, inertialAxisIn, angle, record)) {
    return false;
  }
  defined = !isDefault;
  azimuthDefined = true;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::setPhaseAngleAlignAxis(const DirectionDefinition& scAxisIn,
                                             const DirectionDefinition& inertialAxisIn, double angle,
                                             bool isDefault) {
  return setAlignAxis(phaseAngle, definedFlags.phaseAngleDefined, definedFlags.phaseAngleAzimuthDefined, scAxisIn,
                      inertialAxisIn, angle, isDefault);
}

// Form without an angle. It stores 0.0 and then sets the azimuth flag back to false, because the
// full form has just set it to true. That flag is how an angle given as 0.0 can be told from one
// that was not given. It is cleared on failure too.
bool BlockDefinition::setPhaseAngleAlignAxis(const DirectionDefinition& scAxisIn,
                                             const DirectionDefinition& inertialAxisIn, bool isDefault) {
  const bool result = setPhaseAngleAlignAxis(scAxisIn, inertialAxisIn, 0.0, isDefault);
  definedFlags.phaseAngleAzimuthDefined = false;
  return result;
}

bool BlockDefinition::setPhaseAngleAlignAxisInverted(const DirectionDefinition& scAxisIn,
                                                     const DirectionDefinition& inertialAxisIn, double angle,
                                                     bool isDefault) {
  if (!setPhaseAngleAlignAxis(scAxisIn, inertialAxisIn, angle, isDefault)) {
    return false;
  }
  phaseAngle.alignInverted = true;
  return true;
}

bool BlockDefinition::setDerPhaAngAlignAxis(const DirectionDefinition& scAxisIn,
                                            const DirectionDefinition& inertialAxisIn, double angle, bool isDefault) {
  return setAlignAxis(derivedPhaseAngle, definedFlags.derPhaAngDefined, definedFlags.derPhaAngAzimuthDefined,
                      scAxisIn, inertialAxisIn, angle, isDefault);
}

bool BlockDefinition::setDerPhaAngAlignAxis(const DirectionDefinition& scAxisIn,
                                            const DirectionDefinition& inertialAxisIn, bool isDefault) {
  const bool result = setDerPhaAngAlignAxis(scAxisIn, inertialAxisIn, 0.0, isDefault);
  definedFlags.derPhaAngAzimuthDefined = false;
  return result;
}

// Negative reference times are refused, while 0.0 passes; deltaTime is an offset and may have
// either sign. The record is emptied before the check, so a refused call still discards the
// previous setting.
bool BlockDefinition::setFixedPowOpt(PhaseAngle_s& record, bool& defined, const char* failure, double refTime,
                                     double deltaTime, bool isDefault) {
  prepareRecord(record);
  if (refTime < 0.0) {
    return failPhaseAngle(record, failure, "Reference time value cannot be negative");
  }
  record.fixedPoRefTime = refTime;
  record.fixedPoDeltaTime = deltaTime;
  record.type = Angle::FIXED_PO;
  defined = !isDefault;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::setPhaseAngleFixedPowOpt(double refTime, double deltaTime, bool isDefault) {
  return setFixedPowOpt(phaseAngle, definedFlags.phaseAngleDefined,
                        "Cannot set phase angle fixed power optimised parameters", refTime, deltaTime, isDefault);
}

bool BlockDefinition::setDerPhaAngFixedPowOpt(double refTime, double deltaTime, bool isDefault) {
  return setFixedPowOpt(derivedPhaseAngle, definedFlags.derPhaAngDefined,
                        "Cannot set derived phase angle fixed power optimised parameters", refTime, deltaTime,
                        isDefault);
}

// Expects a record already emptied by prepareRecord, as both callers do. A start time of 0.0 is
// valid but a duration of 0.0 is not, because flipAxes spreads the turn over the duration.
bool BlockDefinition::setFlip(PhaseAngle_s& record, bool& defined, const char* failure, FlipType_e flipType,
                              double startTime, double duration, bool isDefault) {
  if (flipType == FlipType_e::UNDEFINED) {
    return failPhaseAngle(record, failure, "Flip type value is undefined");
  }
  if (startTime < 0.0) {
    return failPhaseAngle(record, failure, "Flip start time value cannot be negative");
  }
  if (duration <= 0.0) {
    return failPhaseAngle(record, failure, "Flip duration value must be positive");
  }
  record.flipType = flipType;
  record.flipStartTime = startTime;
  record.flipDuration = duration;
  record.type = Angle::FLIP;
  defined = !isDefault;
  resetIsEvaluated();
  return true;
}

bool BlockDefinition::setPhaseAngleFlip(FlipType_e flipType, double startTime, double duration, bool isDefault) {
  prepareRecord(phaseAngle);
  return setFlip(phaseAngle, definedFlags.phaseAngleDefined, kFlipFailure, flipType, startTime, duration, isDefault);
}

// Composite blocks cannot have this kind, so the composite flag is read before the parameters are
// looked at. The record is emptied first: if getIsComposite fails, the derived phase angle is left
// UNDEFINED and does not keep its previous value.
bool BlockDefinition::setDerPhaAngFlip(FlipType_e flipType, double startTime, double duration, bool isDefault) {
  prepareRecord(derivedPhaseAngle);
  bool composite = false;
  if (!getIsComposite(composite)) {
    reportInfo("When getting block composite flag", 0.0);
    resetIsEvaluated();
    return false;
  }
  if (composite) {
    return failPhaseAngle(derivedPhaseAngle, kDerivedFlipFailure, "Type not allowed for composite blocks");
  }
  return setFlip(derivedPhaseAngle, definedFlags.derPhaAngDefined, kDerivedFlipFailure, flipType, startTime, duration,
                 isDefault);
}

// Both arrays must hold nrOfFlips values and are copied, so the caller keeps ownership of them.
// They must not be the pointers obtained from getPhaseAngleFlipPowOpt, since prepareRecord clears
// that storage before it would be read here.
bool BlockDefinition::setPhaseAngleFlipPowOpt(const DirectionDefinition& coolAxis, int nrOfFlips,
                                              const double* startTimes, const double* durations, bool isDefault) {
  prepareRecord(phaseAngle);
  if (nrOfFlips < 1) {
    return failPhaseAngle(phaseAngle, kFlipPowOptFailure, "Number of flips must be at least one");
  }
  if (startTimes == nullptr || durations == nullptr) {
    return failPhaseAngle(phaseAngle, kFlipPowOptFailure, "Flip start times and durations have not been given");
  }
  // Flips must be in increasing order with a gap between them. If the first starts at 0.0 and
  // lasts 100.0, a second start of 100.0 is refused, as 0.0 + 100.0 < 100.0 is false, and 101.0 is
  // accepted. Testing the order before the overlap gives unsorted input its own message.
  // durations[i - 1] was already found positive in the previous pass.
  for (int i = 0; i < nrOfFlips; ++i) {
    const char* reason = nullptr;
    if (startTimes[i] < 0.0) {
      reason = "Flip start time values cannot be negative";
    } else if (i > 0 && !(startTimes[i - 1] < startTimes[i])) {
      reason = "Flip start time values must be in order of increasing time";
    } else if (i > 0 && !(startTimes[i - 1] + durations[i - 1] < startTimes[i])) {
      reason = "Flip start time values must be later than end of previous flip";
    } else if (durations[i] <= 0.0) {
      reason = "Flip duration values must be positive";
    }
    if (reason != nullptr) {
      return failPhaseAngle(phaseAngle, kFlipPowOptFailure, reason);
    }
  }
  // Nothing is stored until every flip has passed. The count must equal the length of both arrays,
  // because readers use it to bound the pointers they receive.
  phaseAngle.coolAxis = std::make_unique<DirectionDefinition>(coolAxis);
  phaseAngle.nrOfFlips = nrOfFlips;
  phaseAngle.flipStartTimes.assign(startTimes, startTimes + nrOfFlips);
  phaseAngle.flipDurations.assign(durations, durations + nrOfFlips);
  phaseAngle.type = Angle::FLIP_PO;
  definedFlags.phaseAngleDefined = !isDefault;
  resetIsEvaluated();
  return true;
}

// Unlike a refused setting, a reset also clears the defined and azimuth flags, so the phase angle
// no longer counts as given.
void BlockDefinition::resetPhaseAngleRecord(PhaseAngle_s& record, bool& defined, bool& azimuthDefined) {
  prepareRecord(record);
  defined = false;
  azimuthDefined = false;
  resetIsEvaluated();
}

void BlockDefinition::resetPhaseAngle() {
  resetPhaseAngleRecord(phaseAngle, definedFlags.phaseAngleDefined, definedFlags.phaseAngleAzimuthDefined);
}

void BlockDefinition::resetDerivedPhaseAngle() {
  resetPhaseAngleRecord(derivedPhaseAngle, definedFlags.derPhaAngDefined, definedFlags.derPhaAngAzimuthDefined);
}

// Unlike the phase-angle setters, this does not drop the evaluation, and the matching getter reads
// the three values without starting one.
void BlockDefinition::setPrevSlewDurationsYDirAuto(double first, double second, double third) {
  prevSlewDurationsYDirAuto[0] = first;
  prevSlewDurationsYDirAuto[1] = second;
  prevSlewDurationsYDirAuto[2] = third;
}

void BlockDefinition::getPrevSlewDurationsYDirAuto(double& first, double& second, double& third) const {
  first = prevSlewDurationsYDirAuto[0];
  second = prevSlewDurationsYDirAuto[1];
  third = prevSlewDurationsYDirAuto[2];
}

// The time is not checked. The flag has to be set with it, because getPhaseAngleRefTime refuses to
// return a time while the flag is false.
bool BlockDefinition::setPhaseAngleRefTime(double time) {
  phaseAngleRefTime = time;
  hasPhaseAngleRef = true;
  return true;
}

// Without an offset, a derived phase angle takes the place of the nominal one and the derived
// record is emptied. If there is no derived setting, or an offset is present, both records stay as
// they are.
void BlockDefinition::rationalisePhaseAngles() {
  if (derivedPhaseAngle.type == Angle::UNDEFINED || offsetType != Offset::NONE) {
    return;
  }
  // The nominal record gives up its own axes and flips before it receives the copy. Its flags are
  // taken over before the derived ones are cleared, so a default derived setting is still marked
  // as a default afterwards.
  prepareRecord(phaseAngle);
  copyPhaseAngle(derivedPhaseAngle, phaseAngle);
  definedFlags.phaseAngleDefined = definedFlags.derPhaAngDefined;
  definedFlags.phaseAngleAzimuthDefined = definedFlags.derPhaAngAzimuthDefined;
  // Assigning a fresh record replaces the scalars too, where prepareRecord would leave the old
  // ones behind.
  derivedPhaseAngle = PhaseAngle_s();
  definedFlags.derPhaAngDefined = false;
  definedFlags.derPhaAngAzimuthDefined = false;
  resetIsEvaluated();
}

// ---- Getters ----

bool BlockDefinition::getPhaseAngleType(AngleType_e& type) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = phaseAngle.type;
  return true;
}

// Does not check the kind. Of the setters here, setPowOpt is the one that writes this field and
// the others leave it as it was, so for another kind the value says nothing about the current
// setting.
bool BlockDefinition::getYDirComputationType(YDirComputationType_e& type) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = phaseAngle.yDirComputationType;
  return true;
}

bool BlockDefinition::getDerPhaAngType(AngleType_e& type) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  type = derivedPhaseAngle.type;
  return true;
}

// Gate for the getters of a single kind. It evaluates first and compares afterwards, so the
// comparison sees the evaluated record. A wrong kind has been reported by the time false comes
// back, so callers just return.
bool BlockDefinition::angleTypeGetter(const PhaseAngle_s& record, AngleType_e type, const char* failure,
                                      const char* wrongType) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (record.type != type) {
    reportError(failure, 0.0);
    reportInfo(wrongType, 0.0);
    return false;
  }
  return true;
}

// Does not evaluate by itself; both callers run resolve_and_evaluate first and skip this call if
// it fails. A wrong kind is an ordinary error, while an ALIGN_SC_AXIS record without its axes
// breaks the class's own invariant and is reported as fatal. The outputs are written after both
// checks have passed.
bool BlockDefinition::alignAxisGetter(const PhaseAngle_s& record, const char* failure, const char* wrongType,
                                      DirectionDefinition& scAxisOut, DirectionDefinition& inertialAxisOut,
                                      double& angle) {
  if (record.type != Angle::ALIGN_SC_AXIS) {
    reportError(failure, 0.0);
    reportInfo(wrongType, 0.0);
    return false;
  }
  const char* missing = record.scAxis == nullptr        ? "Internal spacecraft axis data has not been defined"
                        : record.inertialAxis == nullptr ? "Internal inertial axis data has not been defined"
                                                         : nullptr;
  if (missing != nullptr) {
    reportFatal(failure, 0.0);
    reportInfo(missing, 0.0);
    return false;
  }
  scAxisOut = *record.scAxis;
  inertialAxisOut = *record.inertialAxis;
  angle = record.alignAngle;
  return true;
}

bool BlockDefinition::getPhaseAngleAlignAxis(DirectionDefinition& scAxisOut, DirectionDefinition& inertialAxisOut,
                                             double& angle) {
  return resolve_and_evaluate() && alignAxisGetter(phaseAngle, "Cannot get phase angle align SC axis parameters",
                                    "Phase angle type is not ALIGN_SC_AXIS", scAxisOut, inertialAxisOut, angle);
}

bool BlockDefinition::getDerPhaAngAlignAxis(DirectionDefinition& scAxisOut, DirectionDefinition& inertialAxisOut,
                                            double& angle) {
  return resolve_and_evaluate() && alignAxisGetter(derivedPhaseAngle, "Cannot get derived phase angle align SC axis parameters",
                                    "Derived phase angle type is not ALIGN_SC_AXIS", scAxisOut, inertialAxisOut,
                                    angle);
}

bool BlockDefinition::getPhaseAngleFixedPowOpt(double& refTime, double& deltaTime) {
  if (!angleTypeGetter(phaseAngle, Angle::FIXED_PO, "Cannot get phase angle fixed power optimised parameters",
                       "Phase angle type is not FIXED_PO")) {
    return false;
  }
  refTime = phaseAngle.fixedPoRefTime;
  deltaTime = phaseAngle.fixedPoDeltaTime;
  return true;
}

bool BlockDefinition::getDerPhaAngFixedPowOpt(double& refTime, double& deltaTime) {
  if (!angleTypeGetter(derivedPhaseAngle, Angle::FIXED_PO,
                       "Cannot get derived phase angle fixed power optimised parameters",
                       "Derived phase angle type is not FIXED_PO")) {
    return false;
  }
  refTime = derivedPhaseAngle.fixedPoRefTime;
  deltaTime = derivedPhaseAngle.fixedPoDeltaTime;
  return true;
}

bool BlockDefinition::getPhaseAngleFlip(FlipType_e& flipType, double& startTime, double& duration) {
  if (!angleTypeGetter(phaseAngle, Angle::FLIP, "Cannot get phase angle flip parameters",
                       "Phase angle type is not FLIP")) {
    return false;
  }
  flipType = phaseAngle.flipType;
  startTime = phaseAngle.flipStartTime;
  duration = phaseAngle.flipDuration;
  return true;
}

bool BlockDefinition::getDerPhaAngFlip(FlipType_e& flipType, double& startTime, double& duration) {
  if (!angleTypeGetter(derivedPhaseAngle, Angle::FLIP, "Cannot get derived phase angle flip parameters",
                       "Derived phase angle type is not FLIP")) {
    return false;
  }
  flipType = derivedPhaseAngle.flipType;
  startTime = derivedPhaseAngle.flipStartTime;
  duration = derivedPhaseAngle.flipDuration;
  return true;
}

// startTimes and durations receive pointers into the record's own arrays, nrOfFlips entries long,
// whereas the cool axis is copied out. The block keeps ownership, and the pointers must not be
// used once the phase angle has been set or reset again.
bool BlockDefinition::getPhaseAngleFlipPowOpt(DirectionDefinition& coolAxis, int& nrOfFlips,
                                              const double*& startTimes, const double*& durations) {
  const char* failure = "Cannot get phase angle flip power optimised parameters";
  if (!angleTypeGetter(phaseAngle, Angle::FLIP_PO, failure, "Phase angle type is not FLIP_PO")) {
    return false;
  }
  if (phaseAngle.coolAxis == nullptr) {
    reportFatal(failure, 0.0);
    reportInfo("Internal spacecraft cool axis data has not been defined", 0.0);
    return false;
  }
  coolAxis = *phaseAngle.coolAxis;
  nrOfFlips = phaseAngle.nrOfFlips;
  startTimes = phaseAngle.flipStartTimes.data();
  durations = phaseAngle.flipDurations.data();
  return true;
}

bool BlockDefinition::getHasPhaseAngleRef(bool& flag) { return boolGetter(hasPhaseAngleRef, flag); }
bool BlockDefinition::getHasDerPhaAngRef(bool& flag) { return boolGetter(hasDerPhaAngRef, flag); }
bool BlockDefinition::getHasFlipManoeuvre(bool& flag) { return boolGetter(hasFlipManoeuvre, flag); }

// The flag, not a special time value, tells whether a reference exists, so 0.0 can be returned as
// a real time. Without a reference the call fails and leaves time alone.
bool BlockDefinition::getPhaseAngleRefTime(double& time) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasPhaseAngleRef) {
    reportError("Pointing block has not phase angle reference time", 0.0);
    return false;
  }
  time = phaseAngleRefTime;
  return true;
}

bool BlockDefinition::getDerPhaAngRefTime(double& time) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasDerPhaAngRef) {
    reportError("Pointing block has not derived phase angle reference time", 0.0);
    return false;
  }
  time = derPhaAngRefTime;
  return true;
}

// A block without a flip manoeuvre gives false with an info message, not an error as for a missing
// reference time. False alone therefore does not mean that the evaluation failed.
bool BlockDefinition::getFlipOption(FlipOption_e& option) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasFlipManoeuvre) {
    reportInfo("Pointing block has not flip manoeuvre", 0.0);
    return false;
  }
  option = flipOption;
  return true;
}

// The arrays hold starts and ends, not durations, and count from the reference time:
// flipPowerOptimisedAxes compares them with t - refTime. The pointers refer to the block's own
// storage, so the caller must not free them.
bool BlockDefinition::getFlipTiming(int& count, const double*& starts, const double*& ends) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!hasFlipManoeuvre) {
    reportInfo("Pointing block has not flip manoeuvre", 0.0);
    return false;
  }
  count = nrOfFlipTimes;
  starts = flipTimingStarts.data();
  ends = flipTimingEnds.data();
  return true;
}

}  // namespace sims
