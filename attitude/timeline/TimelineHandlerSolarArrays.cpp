#include "attitude/config/MathUtils.h"
#include "attitude/pointing/BlockHandler.h"
#include "attitude/pointing/ISolarArraysAngleProvider.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "attitude/timeline/TimelineHandler.h"

#include <algorithm>
#include <cmath>

// The solar arrays turn about one spacecraft axis; at each step their angle
// follows the Sun within the rotation range unless a block or the host fixes it.
namespace sims {

namespace {

double clampUnit(double value) { return std::max(-1.0, std::min(1.0, value)); }

}  // namespace

bool computeSolarArraysRotAngle(const double* sunDir, const double* zeroRef, const double* rotAxis, double maxAngle,
                                double minAngle, double fixedAngle, bool isFixed, double& angle,
                                double& optimalAngle, double& sunElevationOptimal, double& sunElevation,
                                bool& inRange) {
  double panel[3];
  MathUtils::projVecToPlane(sunDir, rotAxis, panel);
  MathUtils::normaliseVector(panel);
  const double c = clampUnit(MathUtils::dotProduct(zeroRef, panel));
  double w[3];
  MathUtils::crossProduct(zeroRef, panel, w);
  MathUtils::normaliseVector(w);
  const double s = MathUtils::dotProduct(rotAxis, w);
  optimalAngle = s > 0.0 ? std::acos(c) : -std::acos(c);
  inRange = true;
  if (optimalAngle > maxAngle || optimalAngle < minAngle) {
    optimalAngle = optimalAngle > maxAngle ? maxAngle : minAngle;
    inRange = false;
    MathUtils::rotateVectorRad(zeroRef, rotAxis, optimalAngle, panel);
  }
  sunElevationOptimal = std::asin(clampUnit(MathUtils::dotProduct(sunDir, panel)));
  sunElevation = sunElevationOptimal;
  angle = optimalAngle;
  if (isFixed) {
    angle = fixedAngle;
    double fixedPanel[3];
    MathUtils::rotateVectorRad(zeroRef, rotAxis, fixedAngle, fixedPanel);
    sunElevation = std::asin(clampUnit(MathUtils::dotProduct(sunDir, fixedPanel)));
  }
  return true;
}

bool TimelineHandler::getsunDir(const double matrix[3][3], double t, double* sunDir) {
  double sun[3];
  if (environmentHandler == nullptr || !environmentHandler->getObjectPosition(t, sunObjectId, sun)) {
    messageHandler.reportInfo("Getting Earth position for SA orientation calculation", 0.0);
    return false;
  }
  double spacecraft[3];
  if (!environmentHandler->getObjectPosition(t, spacecraftObjectId, spacecraft)) {
    messageHandler.reportInfo("Getting Spacecraft position for SA orientation calculation", 0.0);
    return false;
  }
  double towardsSun[3];
  MathUtils::vecDiff(spacecraft, sun, towardsSun);
  MathUtils::multiplyMTV(matrix, towardsSun, sunDir);
  return true;
}

void TimelineHandler::updateSolarArraysAngle(ISolarArraysAngleProvider* provider, double t,
                                             TimelineDefinitions::AttitudeData_s& data) {
  if (provider == nullptr || !provider->isSaRotFixed()) return;
  data.isSaRotFixed = true;
  data.saFixRotAngle = provider->getSaFixRotAngle(t);
}

void TimelineHandler::updateSolarArraysParams(const double* q, double t, TimelineDefinitions::AttitudeData_s& data) {
  data.isSaRotFixed = false;
  data.saFixRotAngle = 0.0;
  if (data.block != nullptr && data.block->getBlockReference() != BlockReference::SLEW) {
    BlockDefinition* definition = data.block->getBlockDefinition();
    if (definition == nullptr && blockHandler != nullptr) blockHandler->resolvePointingBlock(*data.block, definition);
    updateSolarArraysAngle(definition, t, data);
  }
  updateSolarArraysAngle(saAngleProvider, t, data);
  double matrix[3][3];
  MathUtils::qToMatrix(q, matrix);
  double sun[3];
  if (!getsunDir(matrix, t, sun)) {
    // Without a Sun direction no angle is known: none is claimed.
    data.saOptRotAngle = 0.0;
    data.saRotAngle = 0.0;
    data.saSunOptAngle = 0.0;
    data.saSunAngle = 0.0;
    data.isSaOptRotValid = false;
    return;
  }
  MathUtils::normaliseVector(sun);
  computeSolarArraysRotAngle(sun, saRotationZeroRef, saPowerOptimisedRef, saRotationMax, saRotationMin,
                             data.saFixRotAngle, data.isSaRotFixed, data.saRotAngle, data.saOptRotAngle,
                             data.saSunOptAngle, data.saSunAngle, data.isSaOptRotValid);
}

}  // namespace sims
