#include "attitude/config/MathUtils.h"
#include "attitude/pointing/PositionDefinition.h"
#include "attitude/pointing/SurfaceDefinition.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <cmath>

namespace sims {

namespace {

using Math = MathUtils;

// Half the apparent diameter, in degrees, of the unit sphere seen from a point
// at distance d >= 1 from its centre.
double halfApparentDiameter(double distance) {
  return distance > 1.0 ? std::asin(1.0 / distance) * Math::RAD_TO_DEG : 90.0;
}

void scaled(const double vector[3], const double semiAxes[3], double out[3]) {
  for (int i = 0; i < 3; ++i) {
    out[i] = vector[i] / semiAxes[i];
  }
}

void onEllipsoid(const double unitSphere[3], const double semiAxes[3], double out[3]) {
  for (int i = 0; i < 3; ++i) {
    out[i] = semiAxes[i] * unitSphere[i];
  }
}

// Local solar time from the longitudes of a point and of the Sun, in [0, 24).
double localSolarTime(const double point[3], const double sun[3]) {
  double hours = (std::atan2(point[1], point[0]) - std::atan2(sun[1], sun[0])) * Math::RAD_TO_DEG / 15.0 + 12.0;
  while (hours < 0.0) {
    hours += 24.0;
  }
  while (hours >= 24.0) {
    hours -= 24.0;
  }
  return hours;
}

// The halving of the reflection search ends on its own: the arc between its
// two bounds halves each time. Past this many halvings the bounds no longer
// differ in double precision, so the search stops where it is.
constexpr int kMaxReflectionHalvings = 200;

}  // namespace

bool SurfaceDefinition::evaluated(const char* fatal) const {
  if (!getIsEvaluated()) {
    reportFatal(fatal, 0.0);
    reportInfo("Surface definition has not been evaluated yet", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::originAt(double t, double position[3]) const {
  if (!origin->getPosition(t, position)) {
    reportInfo("When getting the surface origin position", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::frameAt(double t, double frameAttitude[3][3]) const {
  if (!envHandler->getFrameAttitude(t, frame, frameAttitude)) {
    reportInfo("When getting the surface frame attitude", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::placementAt(double t, const char* fatal, Placement& placement) const {
  if (!evaluated(fatal) || !originAt(t, placement.origin) || !frameAt(t, placement.frame)) {
    return false;
  }
  Math::multiplyMM(placement.frame, ellipsoidAttitude, placement.axes);
  return true;
}

bool SurfaceDefinition::sunPosition(double t, const char* idFailure, double sun[3]) const {
  int sunId = -1;
  if (!envHandler->getSunObjectId(sunId)) {
    reportInfo(idFailure, 0.0);
    return false;
  }
  if (!envHandler->getObjectPosition(t, sunId, sun)) {
    reportInfo("When getting the Sun position", 0.0);
    return false;
  }
  return true;
}

void SurfaceDefinition::toEllipsoid(const Placement& placement, const double position[3], double out[3]) {
  double relative[3];
  Math::vecDiff(placement.origin, position, relative);
  Math::multiplyMTV(placement.axes, relative, out);
}

void SurfaceDefinition::toInertial(const Placement& placement, const double pointInAxes[3], double point[3]) const {
  double offset[3];
  Math::multiplyMV(placement.axes, pointInAxes, offset);
  Math::addVectors(placement.origin, offset, point);
}

void SurfaceDefinition::outwardNormal(const double pointInAxes[3], double normal[3]) const {
  for (int i = 0; i < 3; ++i) {
    normal[i] = pointInAxes[i] / (semiAxis[i] * semiAxis[i]);
  }
  Math::normaliseVector(normal);
}

void SurfaceDefinition::inertialNormal(const Placement& placement, const double pointInAxes[3],
                                       double normal[3]) const {
  double local[3];
  for (int i = 0; i < 3; ++i) {
    local[i] = pointInAxes[i] / (semiAxis[i] * semiAxis[i]);
  }
  Math::multiplyMV(placement.axes, local, normal);
  Math::normaliseVector(normal);
}

// The ellipsoid point whose parametric longitude and latitude are those of the
// direction (exactly along it only on a sphere).
void SurfaceDefinition::pointAtAngles(const double direction[3], double pointInAxes[3]) const {
  double longitude = 0.0;
  double latitude = 0.0;
  Math::vectorToAngles(direction, longitude, latitude);
  double unit[3];
  Math::anglesToVector(longitude, latitude, unit);
  onEllipsoid(unit, semiAxis, pointInAxes);
}

bool SurfaceDefinition::computeSurfacePoint(double t, double longitude, double latitude, double altitude,
                                            double point[3]) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface point", placement)) {
    return false;
  }
  double inFrame[3];
  Math::anglesToVector(longitude, latitude, inFrame);
  double inAxes[3];
  Math::multiplyMTV(ellipsoidAttitude, inFrame, inAxes);
  double p[3];
  pointAtAngles(inAxes, p);
  if (altitude != 0.0) {
    double normal[3];
    outwardNormal(p, normal);
    for (int i = 0; i < 3; ++i) {
      p[i] += altitude * normal[i];
    }
  }
  toInertial(placement, p, point);
  return true;
}

bool SurfaceDefinition::computeTangentialPoint(double t, const double location[3], const double direction[3],
                                               double height, LimbHeightType_e heightType, double point[3]) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface tangential point", placement)) {
    return false;
  }
  double r[3];
  toEllipsoid(placement, location, r);
  double d[3];
  Math::multiplyMTV(placement.axes, direction, d);
  double s[3];
  double q0[3];
  scaled(r, semiAxis, s);
  scaled(d, semiAxis, q0);
  const double distance = Math::normVector(s);
  if (distance < 1.0) {
    reportError("Location position inside surface", 0.0);
    return false;
  }
  double u[3];
  Math::scaleVector(s, 1.0 / distance, u);
  double w[3];
  Math::computeOrthoVector(u, q0, w);
  const double g = halfApparentDiameter(distance) * Math::DEG_TO_RAD;
  double q[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = std::sin(g) * u[i] + std::cos(g) * w[i];
  }
  double p[3];
  onEllipsoid(q, semiAxis, p);
  if (height != 0.0) {
    double offset = 0.0;
    if (heightType == LimbHeightType_e::LIMB_HEIGHT_DISTANCE) {
      offset = height;
    } else if (heightType == LimbHeightType_e::LIMB_HEIGHT_ANGLE) {
      double toTangent[3];
      Math::vecDiff(r, p, toTangent);
      offset = Math::normVector(toTangent) * std::sin(height * Math::DEG_TO_RAD);
    } else {
      reportError("Unsupported limb height type", 0.0);
      return false;
    }
    double normal[3];
    outwardNormal(p, normal);
    for (int i = 0; i < 3; ++i) {
      p[i] += offset * normal[i];
    }
  }
  toInertial(placement, p, point);
  return true;
}

bool SurfaceDefinition::computeReflectionPoint(double t, const double location[3], const double target[3],
                                               double point[3]) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface reflection point", placement)) {
    return false;
  }
  double relative[3];
  double l[3];
  double tau[3];
  toEllipsoid(placement, location, relative);
  scaled(relative, semiAxis, l);
  toEllipsoid(placement, target, relative);
  scaled(relative, semiAxis, tau);
  if (Math::normVector(l) < 1.0) {
    reportError("Location position inside surface", 0.0);
    return false;
  }
  if (Math::normVector(tau) < 1.0) {
    reportError("Target position inside surface", 0.0);
    return false;
  }
  double targetToLocation[3];
  Math::vecDiff(tau, l, targetToLocation);
  if (halfApparentDiameter(Math::normVector(l)) >= Math::computeAngle(targetToLocation, l)) {
    reportError("No reflection point due to target occulted by surface", 0.0);
    return false;
  }
  double first[3];
  double second[3];
  Math::directionVector(l, first);
  Math::directionVector(tau, second);
  double m[3];
  for (int halving = 0; halving < kMaxReflectionHalvings; ++halving) {
    double sum[3];
    Math::addVectors(first, second, sum);
    Math::directionVector(sum, m);
    double fromPoint[3];
    Math::vecDiff(m, l, fromPoint);
    const double alpha = Math::computeAngle(fromPoint, m);
    Math::vecDiff(m, tau, fromPoint);
    const double beta = Math::computeAngle(fromPoint, m);
    if (alpha - beta > 0.1) {
      Math::copyVect(m, second);
    } else if (beta - alpha > 0.1) {
      Math::copyVect(m, first);
    } else {
      break;
    }
  }
  double p[3];
  onEllipsoid(m, semiAxis, p);
  toInertial(placement, p, point);
  return true;
}

bool SurfaceDefinition::computeSurfaceSubPoint(double t, const double location[3], double point[3],
                                               double normal[3]) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface sub-point", placement)) {
    return false;
  }
  double delta[3];
  toEllipsoid(placement, location, delta);
  double p[3];
  pointAtAngles(delta, p);
  if (normal != nullptr) {
    inertialNormal(placement, p, normal);
  }
  toInertial(placement, p, point);
  return true;
}

bool SurfaceDefinition::computeSurfaceLocalTime(double t, const double location[3], double& localTime) const {
  double centre[3];
  double sun[3];
  double frameAttitude[3][3];
  if (!evaluated("Cannot compute surface local time") || !originAt(t, centre) ||
      !sunPosition(t, "Getting Sun object to compute local time", sun) || !frameAt(t, frameAttitude)) {
    return false;
  }
  double relative[3];
  double pointInFrame[3];
  double sunInFrame[3];
  Math::vecDiff(centre, location, relative);
  Math::multiplyMTV(frameAttitude, relative, pointInFrame);
  Math::vecDiff(centre, sun, relative);
  Math::multiplyMTV(frameAttitude, relative, sunInFrame);
  localTime = localSolarTime(pointInFrame, sunInFrame);
  return true;
}

bool SurfaceDefinition::intersect(const Placement& placement, const double location[3], const double direction[3],
                                  double pointInAxes[3]) const {
  double rho[3];
  toEllipsoid(placement, location, rho);
  double delta[3];
  Math::multiplyMTV(placement.axes, direction, delta);
  return Math::intersectEllipsoid(semiAxis, rho, delta, pointInAxes);
}

bool SurfaceDefinition::computeIntersectPoint(double t, const double location[3], const double direction[3],
                                              bool& found, double point[3], double normal[3]) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface intersection point", placement)) {
    return false;
  }
  double p[3];
  found = intersect(placement, location, direction, p);
  if (!found) {
    return true;
  }
  if (normal != nullptr) {
    inertialNormal(placement, p, normal);
  }
  toInertial(placement, p, point);
  return true;
}

bool SurfaceDefinition::computeIntersectLocalTime(double t, const double location[3], const double direction[3],
                                                  bool& found, double& localTime) const {
  Placement placement;
  if (!placementAt(t, "Cannot compute surface intersection local time", placement)) {
    return false;
  }
  double p[3];
  found = intersect(placement, location, direction, p);
  if (!found) {
    return true;
  }
  double sun[3];
  if (!sunPosition(t, "Getting Sun object to compute local time", sun)) {
    return false;
  }
  double pointInFrame[3];
  Math::multiplyMV(ellipsoidAttitude, p, pointInFrame);
  double relative[3];
  double sunInFrame[3];
  Math::vecDiff(placement.origin, sun, relative);
  Math::multiplyMTV(placement.frame, relative, sunInFrame);
  localTime = localSolarTime(pointInFrame, sunInFrame);
  return true;
}

// Public queries: resolve and evaluate, compute, and name the computation when it fails.

bool SurfaceDefinition::getLandmarkPoint(double t, double longitude, double latitude, double altitude,
                                         double point[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeSurfacePoint(t, longitude, latitude, altitude, point)) {
    reportInfo("In the computation of the landmark point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getLimbPoint(double t, const double location[3], const double direction[3], double height,
                                     LimbHeightType_e heightType, double point[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeTangentialPoint(t, location, direction, height, heightType, point)) {
    reportInfo("In the computation of the limb tangential point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getTerminatorPoint(double t, const double location[3], double point[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  double sun[3];
  double centre[3];
  if (!sunPosition(t, "Getting Sun object to compute terminator point", sun) || !originAt(t, centre)) {
    return false;
  }
  double side[3];
  Math::vecDiff(centre, location, side);
  if (!computeTangentialPoint(t, sun, side, 0.0, LimbHeightType_e::LIMB_HEIGHT_DISTANCE, point)) {
    reportInfo("In the computation of the terminator point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getSpecularPoint(double t, const double location[3], double point[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  int earthId = -1;
  if (!envHandler->getEarthObjectId(earthId)) {
    reportInfo("Getting Earth object to compute specular point", 0.0);
    return false;
  }
  double earth[3];
  if (!envHandler->getObjectPosition(t, earthId, earth)) {
    reportInfo("When getting the Earth position", 0.0);
    return false;
  }
  if (!computeReflectionPoint(t, location, earth, point)) {
    reportInfo("In the computation of the specular point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getSubSCPoint(double t, const double location[3], double point[3], double normal[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeSurfaceSubPoint(t, location, point, normal)) {
    reportInfo("In the computation of the sub-spacecraft point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getSubSCLocalTime(double t, const double location[3], double& localTime) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeSurfaceLocalTime(t, location, localTime)) {
    reportInfo("In the computation of the sub-spacecraft local time", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getTargetPoint(double t, const double location[3], const double direction[3], bool& found,
                                       double point[3], double normal[3]) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeIntersectPoint(t, location, direction, found, point, normal)) {
    reportInfo("In the computation of the target point", 0.0);
    return false;
  }
  return true;
}

bool SurfaceDefinition::getTargetLocalTime(double t, const double location[3], const double direction[3],
                                           bool& found, double& localTime) {
  if (!resolve_and_evaluate()) {
    return false;
  }
  if (!computeIntersectLocalTime(t, location, direction, found, localTime)) {
    reportInfo("In the computation of the target local time", 0.0);
    return false;
  }
  return true;
}

}  // namespace sims
