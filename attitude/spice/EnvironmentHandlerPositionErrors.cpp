/*
 * Holds timed position error samples and a list of scaling cases, and applies them to a position
 * vector. addPositionError gets the error at a time from getPositionError, which interpolates
 * between the samples located by getPositionErrorPeriod, and then scales each component by the
 * factors of the current case. lastPosErrPeriod remembers the last interval found, so that slowly
 * advancing times need no search, and replacing the samples resets it to -1.
 */
#include "attitude/spice/EnvironmentHandler.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/PolynomialUtils.h"

namespace sims {

void EnvironmentHandler::resetPositionErrors() {
  positionMetadata.clear();
  resetPositionErrorCases();
  lastPosErrPeriod = -1;
}

// The count is stored before the default is checked because setDefaultPosErrCase tests against it.
// A bad default discards the whole list: with three cases only 0 to 2 pass, and an empty list
// fails for every index.
bool EnvironmentHandler::setPositionErrorCases(const std::vector<TimelineDefinitions::PositionErrorCase_s>& cases,
                                               int defaultCase) {
  positionErrorCases = cases;
  nrOfPosErrCases = static_cast<int>(cases.size());
  if (!setDefaultPosErrCase(defaultCase)) {
    resetPositionErrorCases();
    return false;
  }
  return true;
}

bool EnvironmentHandler::setDefaultPosErrCase(int index) {
  if (index < 0 || index >= nrOfPosErrCases) {
    reportError("Default case for position error out of range", 0.0);
    return false;
  }
  defaultPosErrCase = index;
  // Choosing a default also selects it, replacing any earlier current case.
  currentPosErrCase = index;
  return true;
}

void EnvironmentHandler::resetPositionErrorCases() {
  positionErrorCases.clear();
  nrOfPosErrCases = 0;
  defaultPosErrCase = 0;
  currentPosErrCase = 0;
}

bool EnvironmentHandler::setCurrentPosErrCase(int index) {
  if (index < 0 || index >= nrOfPosErrCases) {
    reportError("Current case for position error out of range", 0.0);
    return false;
  }
  currentPosErrCase = index;
  return true;
}

// With no cases loaded the index is ignored and the call succeeds. A bad index returns false but
// still leaves the default case selected.
bool EnvironmentHandler::setCurrentPosErrCaseIfNeeded(int index) {
  if (positionErrorCases.empty()) {
    return true;
  }
  if (!setCurrentPosErrCase(index)) {
    currentPosErrCase = defaultPosErrCase;
    return false;
  }
  return true;
}

void EnvironmentHandler::setPositionMetadata(const std::vector<TimelineDefinitions::PositionError_s>& metadata) {
  positionMetadata = metadata;
  lastPosErrPeriod = -1;
}

void EnvironmentHandler::resetPositionMetadata() {
  positionMetadata.clear();
  lastPosErrPeriod = -1;
}

// Returns p when time lies in [epoch(p), epoch(p + 1)), n - 1 from the last epoch onwards, and -1
// before the first epoch or with no samples.
int EnvironmentHandler::getPositionErrorPeriod(double time) {
  const int n = static_cast<int>(positionMetadata.size());
  const auto epoch = [this](int p) { return positionMetadata[p].epoch; };
  if (n == 0 || time < epoch(0)) {
    lastPosErrPeriod = -1;
    return -1;
  }
  if (time >= epoch(n - 1)) {
    lastPosErrPeriod = -1;
    return n - 1;
  }
  // Here epoch(0) <= time < epoch(n - 1), so n >= 2.
  const int h = lastPosErrPeriod;
  // The remembered interval is tried first, then the one after it. The bounds on h keep epoch(h +
  // 1) inside the list.
  if (h >= 0 && h < n - 1 && epoch(h) <= time) {
    if (time < epoch(h + 1)) {
      return h;
    }
    if (h + 1 < n - 1 && time < epoch(h + 2)) {
      lastPosErrPeriod = h + 1;
      return h + 1;
    }
  }
  const auto holds = [&](int p) { return epoch(p) <= time && time < epoch(p + 1); };
  int found = -1;
  // Bisection over interval starts. With epochs 0, 10, 20, 30, 40, 50 and time 35, mid starts at
  // 2, fails, lo becomes 3, and interval 3 is found.
  if (n > 4) {
    int lo = 0;
    int hi = n - 2;
    int mid = (n - 1) / 2;
    while (lo <= hi) {
      if (holds(mid)) {
        found = mid;
        break;
      }
      if (time < epoch(mid)) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
      mid = (lo + hi) / 2;
    }
  }
  // Short lists, and epochs out of order, are scanned.
  for (int p = 0; found < 0 && p < n - 1; ++p) {
    if (holds(p)) {
      found = p;
    }
  }
  lastPosErrPeriod = found;
  return found;
}

void EnvironmentHandler::getPositionError(double time, double* error) {
  const int n = static_cast<int>(positionMetadata.size());
  if (n == 0) {
    MathUtils::nullVect(error);
    return;
  }
  const int p = getPositionErrorPeriod(time);
  const auto components = [](const TimelineDefinitions::PositionError_s& sample, double* out) {
    out[0] = sample.alongTrack;
    out[1] = sample.crossTrack;
    out[2] = sample.radial;
  };
  // Outside the sampled span the nearest end sample is held, with no extrapolation.
  if (p < 0 || p == n - 1) {
    components(positionMetadata[p < 0 ? 0 : n - 1], error);
    return;
  }
  double before[3];
  double after[3];
  components(positionMetadata[p], before);
  components(positionMetadata[p + 1], after);
  // The interval test guarantees epoch(p) <= time < epoch(p + 1), so the divisor is positive and f
  // runs from 0 up to but not including 1.
  const double f = (time - positionMetadata[p].epoch) / (positionMetadata[p + 1].epoch - positionMetadata[p].epoch);
  for (int k = 0; k < 3; ++k) {
    double c[4];
    PolynomialUtils::compute3rdOrderCoefficients(before[k], 0.0, after[k], 0.0, c);
    error[k] = c[0] + f * (c[1] + f * (c[2] + f * c[3]));
  }
}

bool EnvironmentHandler::addPositionError(double time, double* position) {
  double error[3];
  getPositionError(time, error);
  int spacecraft = -1;
  if (!getSpacecraftObjectId(spacecraft)) {
    reportInfo("Getting Spacecraft object for position error computation", 0.0);
    return false;
  }
  double velocity[3];
  if (!getObjectVelocity(time, spacecraft, velocity)) {
    return false;
  }
  double radial[3];
  MathUtils::directionVector(position, radial);
  double unitVelocity[3];
  MathUtils::directionVector(velocity, unitVelocity);
  double crossTrack[3];
  // Position and velocity need not be perpendicular, so this product is normalised. The next one
  // joins two perpendicular unit vectors and already has unit length.
  MathUtils::crossProduct(radial, unitVelocity, crossTrack);
  MathUtils::normaliseVector(crossTrack);
  double alongTrack[3];
  MathUtils::crossProduct(crossTrack, radial, alongTrack);
  const TimelineDefinitions::PositionErrorCase_s& factors = positionErrorCases[currentPosErrCase];
  for (int k = 0; k < 3; ++k) {
    position[k] += factors.alongTrackFactor * error[0] * alongTrack[k] +
                   factors.crossTrackFactor * error[1] * crossTrack[k] + factors.radialFactor * error[2] * radial[k];
  }
  return true;
}

}  // namespace sims
