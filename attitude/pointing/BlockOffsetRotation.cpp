/*
 * Turns the offset of a pointing block at a time t into a rotation matrix. offsetRotation asks
 * offsetAngles for three angles, which come from the fixed values or from the cubic slots that
 * getCompositeAngles evaluates, and then builds the rotation about one reference axis or about
 * separate X, Y and Z axes. spacecraftAxis and toRefAxis first bring those axes into the
 * spacecraft frame with the help of the nominal attitude. getCompositeAngles remembers the last
 * slot in lastSubPointingIndex, so asking for angles changes the block.
 */
#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockDefinition.h"

#include <algorithm>
#include <cmath>

namespace sims {

using Offset = BlockDefinition::OffsetType_e;
using Math = MathUtils;

namespace {

// F R F^T: the rotation R about the axes of frame F.
void rotationInFrame(const double frame[3][3], const double rotation[3][3], double out[3][3]) {
  // The axes of the frame are its columns: F^T takes a vector into the frame, R turns it there and
  // F brings it back. This holds only while the axes are perpendicular unit vectors, since the
  // transpose then equals the inverse.
  double turned[3][3];
  Math::multiplyMM(frame, rotation, turned);
  Math::multiplyMMT(turned, frame, out);
}

// A frame whose third axis is z (a unit vector).
void frameAboutZ(const double z[3], double frame[3][3]) {
  // The helper h must not be parallel to z, or the cross product would vanish and could not be
  // normalised. It is (0, 0, 1) while |z[2]| is below 0.9 and (0, 1, 0) otherwise, so z = (0, 0,
  // 1) gets the second one.
  const double h[3] = {0.0, std::fabs(z[2]) < 0.9 ? 0.0 : 1.0, std::fabs(z[2]) < 0.9 ? 1.0 : 0.0};
  double u[3];
  double w[3];
  Math::crossProduct(h, z, u);
  Math::normaliseVector(u);
  Math::crossProduct(z, u, w);
  Math::normaliseVector(w);
  for (int i = 0; i < 3; ++i) {
    frame[i][0] = u[i];
    frame[i][1] = w[i];
    frame[i][2] = z[i];
  }
}

}  // namespace

// Gives a direction in spacecraft axes. The attitude matrix is applied transposed to an inertial
// direction, while a spacecraft direction is copied as it is. With another frame kind the result
// is false, out stays untouched and the message is left to the caller.
bool BlockDefinition::toRefAxis(EnvironmentIF::ReferenceFrame_e& frameKind, const double attitude[3][3],
                                const double in[3], double out[3]) {
  if (frameKind == EnvironmentIF::INERTIAL) {
    Math::multiplyMTV(attitude, in, out);
    return true;
  }
  if (frameKind == EnvironmentIF::SPACECRAFT) {
    Math::copyVect(in, out);
    return true;
  }
  return false;
}

// Both ends count as inside, so a time on the border of two adjoining slots fits either of them.
// An index outside the list gives false, which lets getCompositeAngles try cached + 1 without
// checking that such a slot exists.
bool BlockDefinition::timeInSubPointingRange(int index, double time) const {
  if (index < 0 || index >= static_cast<int>(subPointings.size())) {
    return false;
  }
  return subPointings[index].startTime <= time && time <= subPointings[index].endTime;
}

bool BlockDefinition::getCompositeAngles(double t, double refTime, double& xAngle, double& yAngle, double& zAngle) {
  if (!isComposite) {
    reportError("Current block is not composite", 0.0);
    return false;
  }
  // A reference time of exactly 0 stands for one that is not set.
  if (refTime == 0.0) {
    reportError("No reference time defined for composite block", 0.0);
    return false;
  }
  if (subPointings.empty()) {
    reportError("No sub-pointing slot available in composite block", 0.0);
    return false;
  }
  // Slot times count from the reference time, so the search works on x and not on t.
  const double x = t - refTime;
  const int n = static_cast<int>(subPointings.size());
  int found = -1;
  const int cached = lastSubPointingIndex;
  // The slot of the previous call is tried first and then its successor, so rising times mostly
  // need no search. With index 2 kept and x in slot 3, the index moves to 3 and the slot is found
  // at once.
  if (cached >= 0 && cached < n) {
    if (timeInSubPointingRange(cached, x)) {
      found = cached;
    } else {
      lastSubPointingIndex = cached + 1;
      if (timeInSubPointingRange(cached + 1, x)) {
        found = cached + 1;
      }
    }
  }
  if (found < 0) {
    lastSubPointingIndex = -1;
    // Up to four slots are tried in turn. A longer list is halved, which needs slots in rising
    // time order: with six slots and x in slot 4, middle starts at 2, low becomes 3 and middle
    // becomes (3 + 5 + 1) / 2 = 4.
    if (n <= 4) {
      for (int i = 0; i < n && found < 0; ++i) {
        found = timeInSubPointingRange(i, x) ? i : -1;
      }
    } else {
      int low = 0;
      int high = n - 1;
      int middle = (low + high) / 2;
      while (found < 0) {
        if (subPointings[middle].startTime > x) {
          high = middle - 1;
          if (high < low) {
            break;
          }
          middle = (low + high) / 2;
        } else if (x > subPointings[middle].endTime) {
          low = middle + 1;
          if (low > high) {
            break;
          }
          middle = (low + high + 1) / 2;
        } else {
          found = middle;
        }
      }
    }
    if (found >= 0) {
      lastSubPointingIndex = found;
    }
  }
  // A time before the first slot or after the last one takes the nearest slot, and the index stays
  // at -1 for the next call. A time in a gap between two slots is a fatal error.
  if (found < 0) {
    if (x < subPointings.front().startTime) {
      found = 0;
    } else if (x > subPointings.back().endTime) {
      found = n - 1;
    } else {
      reportFatal("No sub-pointing slot found in composite block for current time", 0.0);
      return false;
    }
  }
  const SubPointing_s& slot = subPointings[found];
  const double span = slot.endTime - slot.startTime;
  // g runs from 0 at the start of the slot to 1 at its end; a slot of almost no length uses 0
  // instead of dividing by its span. Outside the slots g leaves that range and the cubic is
  // extrapolated, unless subPointingClamp holds it at the border value.
  double g = std::fabs(span) > 1e-6 ? (x - slot.startTime) / span : 0.0;
  if (subPointingClamp) {
    g = std::min(1.0, std::max(0.0, g));
  }
  // The coefficients belong to the fraction g, not to seconds. With c = {1, 2, 0, 4} and g = 0.5
  // the angle is 1 + 0.5 * (2 + 0.5 * (0 + 0.5 * 4)) = 2.5.
  auto cubic = [g](const double (&c)[4]) { return c[0] + g * (c[1] + g * (c[2] + g * c[3])); };
  xAngle = cubic(slot.xAngleCoeffs);
  yAngle = cubic(slot.yAngleCoeffs);
  zAngle = cubic(slot.zAngleCoeffs);
  return true;
}

// Raster, scan and custom patterns are all read from the same cubic slots, so refTime matters for
// them alone. Fixed and absent offsets need no timing.
bool BlockDefinition::offsetAngles(double t, double refTime, double angles[3]) {
  switch (offsetType) {
    case Offset::NONE:
      angles[0] = angles[1] = angles[2] = 0.0;
      return true;
    case Offset::FIXED:
      angles[0] = fixedOffsetXAngle;
      angles[1] = fixedOffsetYAngle;
      angles[2] = fixedOffsetZAngle;
      return true;
    case Offset::RASTER:
    case Offset::SCAN:
    case Offset::CUSTOM:
      if (!getCompositeAngles(t, refTime, angles[0], angles[1], angles[2])) {
        reportInfo("Getting offset angles for attitude generation", 0.0);
        return false;
      }
      return true;
    default:
      reportFatal("Unsupported offset type for attitude generation", 0.0);
      return false;
  }
}

// The steps shared by all offset axes; callers pass the three messages so that a report names the
// axis that failed. nominal is needed only to bring an inertial direction into spacecraft axes.
bool BlockDefinition::spacecraftAxis(DirectionDefinition& axis, double t, const double nominal[3][3],
                                     const char* directionFailure, const char* frameFailure, const char* unsupported,
                                     double out[3]) {
  double direction[3];
  if (!axis.getDirection(t, direction)) {
    reportInfo(directionFailure, 0.0);
    return false;
  }
  EnvironmentIF::ReferenceFrame_e frameKind = EnvironmentIF::UNDEFINED;
  if (!axis.getReferenceFrame(frameKind)) {
    reportInfo(frameFailure, 0.0);
    return false;
  }
  if (!toRefAxis(frameKind, nominal, direction, out)) {
    reportFatal(unsupported, 0.0);
    return false;
  }
  return true;
}

bool BlockDefinition::offsetRotation(double t, double compositeReference, const double boresightDir[3],
                                     const double nominal[3][3], double rotation[3][3]) {
  double angles[3];
  if (!offsetAngles(t, compositeReference, angles)) {
    return false;
  }
  Math::identityMatrix(rotation);
  // The comparison with 0 is exact. Leaving here with the identity also means that the axes are
  // not read, so an axis that cannot be evaluated does no harm while there is no offset.
  if (angles[0] == 0.0 && angles[1] == 0.0 && angles[2] == 0.0) {
    return true;
  }
  // A reference axis takes precedence over the separate X, Y and Z axes. This branch uses the X
  // and Y angles, in a frame built from the boresight and the reference direction.
  if (offsetRefAxis != nullptr) {
    double reference[3];
    if (!spacecraftAxis(*offsetRefAxis, t, nominal, "Getting offset reference axis direction for attitude generation",
                        "Getting offset axis direction reference frame for attitude generation",
                        "Unsupported offset axis direction reference frame for attitude generation", reference)) {
      return false;
    }
    double frame[3][3];
    double tilt[3][3];
    Math::frameFromVectors(boresightDir, reference, frame);
    Math::frameFromAngles(-angles[1], angles[0], tilt);
    rotationInFrame(frame, tilt, rotation);
    return true;
  }
  const struct {
    DirectionDefinition* axis;
    const char* direction;
    const char* frame;
    const char* unsupported;
  } axes[3] = {{offsetXAxis.get(), "Getting offset X axis direction for attitude generation",
                "Getting offset X axis direction reference frame for attitude generation",
                "Unsupported offset X axis direction reference frame for attitude generation"},
               {offsetYAxis.get(), "Getting offset Y axis direction for attitude generation",
                "Getting offset Y axis direction reference frame for attitude generation",
                "Unsupported offset Y axis direction reference frame for attitude generation"},
               {offsetZAxis.get(), "Getting offset Z axis direction for attitude generation",
                "Getting offset Z axis direction reference frame for attitude generation",
                "Unsupported offset Z axis direction reference frame for attitude generation"}};
  // Rotations about the X, Y and Z offset axes; each stays the identity
  // unless its angle is not 0 and its axis is set.
  double factors[3][3][3];
  for (int k = 0; k < 3; ++k) {
    Math::identityMatrix(factors[k]);
    if (angles[k] == 0.0 || axes[k].axis == nullptr) {
      continue;
    }
    double about[3];
    if (!spacecraftAxis(*axes[k].axis, t, nominal, axes[k].direction, axes[k].frame, axes[k].unsupported, about)) {
      return false;
    }
    double frame[3][3];
    double elementary[3][3];
    double perpendicular[3];
    // Each elementary rotation is made about a main axis of a frame, so the frame is built with
    // the offset axis in that place: as X for k = 0, Y for k = 1 and Z for k = 2.
    if (k == 0) {
      Math::findPerpendicularVector(about, perpendicular);
      Math::frameFromXYVectors(about, perpendicular, frame);
      Math::frameFromAngles(angles[0], 0.0, elementary);
    } else if (k == 1) {
      Math::findPerpendicularVector(about, perpendicular);
      Math::frameFromXYVectors(perpendicular, about, frame);
      Math::frameFromAngles(0.0, angles[1], elementary);
    } else {
      // frameAboutZ copies its argument into the matrix unchanged, so the length must be 1
      // beforehand.
      Math::normaliseVector(about);
      frameAboutZ(about, frame);
      Math::frameFromAngles(0.0, 0.0, angles[2], elementary);
    }
    rotationInFrame(frame, elementary, factors[k]);
  }
  // The Z rotation acts first on a spacecraft vector, then X, then Y.
  double yx[3][3];
  // Rotations about different axes do not commute, so swapping these products changes the
  // attitude.
  Math::multiplyMM(factors[1], factors[0], yx);
  Math::multiplyMM(yx, factors[2], rotation);
  return true;
}

}  // namespace sims
