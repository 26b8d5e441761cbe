#include "attitude/generation/AntennaGeometry.h"

#include "attitude/config/MathUtils.h"
#include "attitude/config/MessageHandlerIF.h"
#include "attitude/spice/EnvironmentHandler.h"

#include <fmt/format.h>

#include <cmath>

namespace sims {
namespace AntennaGeometry {

bool readObjectIds(const MessageHandlerIF& reporter, const char* antenna, EnvironmentHandler& environment,
                   int& earthId, int& spacecraftId) {
  if (!environment.getEarthObjectId(earthId)) {
    reporter.reportInfo(std::string("Getting Earth object for ") + antenna + " constraints check", 0.0);
    return false;
  }
  if (!environment.getSpacecraftObjectId(spacecraftId)) {
    reporter.reportInfo(std::string("Getting Spacecraft object for ") + antenna + " constraints check", 0.0);
    return false;
  }
  return true;
}

bool earthDirection(const MessageHandlerIF& reporter, const char* antenna, EnvironmentHandler& environment, double t,
                    const double* q, int earthId, int spacecraftId, const double (*antennaToSc)[3],
                    bool matrixDefined, double* out) {
  double earth[3];
  if (!environment.getObjectPosition(t, earthId, earth)) {
    reporter.reportInfo(std::string("Getting Earth position for ") + antenna + " constraints check", 0.0);
    return false;
  }
  double spacecraft[3];
  if (!environment.getObjectPosition(t, spacecraftId, spacecraft)) {
    reporter.reportInfo(std::string("Getting Spacecraft position for ") + antenna + " constraints check", 0.0);
    return false;
  }
  double d[3];
  MathUtils::vecDiff(spacecraft, earth, d);
  double m[3][3];
  MathUtils::qToMatrix(q, m);
  if (matrixDefined) {
    double attitude[3][3];
    MathUtils::copyMatrix(m, attitude);
    MathUtils::multiplyMM(attitude, antennaToSc, m);
  }
  MathUtils::multiplyMTV(m, d, out);
  MathUtils::normaliseVector(out);
  return true;
}

void axisValues(const double* v, double elevation, double& elevationValue, double& azimuthValue) {
  const double s = std::sin(elevation * MathUtils::DEG_TO_RAD);
  const double c = std::cos(elevation * MathUtils::DEG_TO_RAD);
  elevationValue = std::fabs(v[1]);
  azimuthValue = std::fabs(s) > std::fabs(c) ? std::fabs(v[0] / s) : std::fabs(v[2] / c);
}

bool latchedCheck(const MessageHandlerIF& reporter, bool condition, bool& latch, bool skip, bool report,
                  TimelineDefinitions::CheckType_e type, bool& breakFlag, LazyText start, LazyText end,
                  LazyText current) {
  if (!skip && condition) {
    if (!latch) {
      if (report) {
        reporter.reportWarning(start(), 0.0);
      }
      latch = true;
    }
    breakFlag = true;
    if (type == TimelineDefinitions::CHECK_EVERY_STEP && report) {
      const std::string text = current();
      if (!text.empty()) {
        reporter.reportDebug(text, 0.0);
      }
    }
  } else if (latch) {
    if (report) {
      reporter.reportWarning(end(), 0.0);
    }
    latch = false;
  }
  return latch;
}

bool axisLimitCheck(const MessageHandlerIF& reporter, const AxisLimits& limits, bool ok, bool& latch, bool skip,
                    bool report, TimelineDefinitions::CheckType_e type, bool& breakFlag) {
  const auto text = [&](const char* head, const char* tail, double elevation, double azimuth) {
    const std::string unit = limits.unit();
    return fmt::format("{}{} {}{}: {:.6g} [{}] in elevation and {:.6g} [{}] in azimuth{}", head, limits.antenna,
                       limits.quantity, tail, elevation, unit, azimuth, unit, limits.suffix());
  };
  const auto above = [&] { return text("", " above maximum allowed", limits.elevationMax, limits.azimuthMax); };
  const auto end = [&] { return fmt::format("End of {} {} break{}", limits.antenna, limits.quantity, limits.suffix()); };
  const auto current = [&] { return text("Current ", "", limits.elevation, limits.azimuth); };
  return latchedCheck(reporter, !ok, latch, skip, report, type, breakFlag, above, end, current);
}

}  // namespace AntennaGeometry
}  // namespace sims
