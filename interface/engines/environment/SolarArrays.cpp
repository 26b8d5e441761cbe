#include "interface/engines/environment/SolarArrays.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/core.h>

#include "YRK/YRKNG/src/Core/SolarArrayPower.h"
#include "attitude/config/HIXConfig.h"
#include "attitude/timeline/TimelineHandler.h"
#include "interface/engines/interfaces/EnvironmentEngine.h"
#include "interface/engines/interfaces/ExperimentEngine.h"
#include "interface/session/AppConfiguration.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesToRadians = 0.017453292519943295;

using ParameterMap = std::map<std::string, sims::ConfigDefinitions::ParameterValue_s>;

void readVector(const ParameterMap& parameters, const char* name, double* vector) {
  const auto found = parameters.find(name);
  if (found == parameters.end()) return;
  std::copy(found->second.vec3Value, found->second.vec3Value + 3, vector);
}

void readAngle(const ParameterMap& parameters, const char* name, double& radians) {
  const auto found = parameters.find(name);
  if (found != parameters.end()) radians = found->second.doubleValue * kDegreesToRadians;
}

}  // namespace

SolarArrays::SolarArrays(AppConfiguration* config, const hixconfig::HIXConfig* hixConfig, IEnvironmentEngine* env,
                         bool saRotFixed, const ISolarArrayConstants* constants)
    : envSimEngine_(env), constants_(constants), saRotFixed_(saRotFixed), saRotMax_(kPi), saRotMin_(-kPi) {
  const ParameterMap parameters = hixConfig->getParameterValuesMap();
  readVector(parameters, "AC_SA_ROT_ZREF", saRotZRef_);
  readVector(parameters, "AG_SOLARARRAYSDIR", saDirection_);
  readAngle(parameters, "AC_SA_ROT_MAX", saRotMax_);
  readAngle(parameters, "AC_SA_ROT_MIN", saRotMin_);
  const ckParameters_s ck = config->getSessionConfig().outputFiles.ckConfig;
  saFrameId_ = ck.ckSaPYFrameId;
  saFrame_ = envSimEngine_->getFrameName(ck.ckSaPYFrameId);
  saZeroFrame_ = ck.ckSaPYRefFrame;
  if (constants_) {
    saMaxPower_ = constants_->getSaMaxPower();
    saCellArea_ = constants_->getSaCellArea();
  }
}

double SolarArrays::getSaFixRotAngle(double time) {
  bool ok = false;
  const double angle = envSimEngine_->getFramesAngle(AbsTime(time), saFrame_, saZeroFrame_, saDirection_,
                                                     saRotZRef_, ok);
  return ok ? angle : kInvalidAngle;
}

std::string SolarArrays::missingFrames() {
  if (!saRotFixed_) return std::string();
  if (saFrame_.empty()) {
    return fmt::format("the solar-array frame {} (ckSaPYFrameId) is not defined in the kernels.", saFrameId_);
  }
  if (!envSimEngine_->isFrameKnown(saZeroFrame_)) {
    return fmt::format("the solar-array zero frame \"{}\" (ckSaPYRefFrame) is not defined in the kernels.",
                       saZeroFrame_);
  }
  return std::string();
}

double SolarArrays::getGeneratedPower(AbsTime time) {
  double value = 0.0;
  if (constants_ && constants_->getSaCellCount(value)) {
    saCellCount_ = static_cast<int>(value);
    if (saCellArea_ != 0.0) saArea_ = saCellArea_ * saCellCount_;
  }
  if (constants_ && constants_->getSaCellEfficiency(value)) saCellEfficiency_ = value;

  const double flux = envSimEngine_->getSolarFluxAtSpc(time);
  if (flux < 0.0) return 0.0;
  double sunDir[3];
  if (!envSimEngine_->getSunPosSpcFrame(time, sunDir)) return 0.0;
  double fixedAngle = 0.0;
  if (isSaRotFixed()) {
    fixedAngle = getSaFixRotAngle(time.getSeconds());
    if (fixedAngle == kInvalidAngle) return 0.0;
  }
  double angle = 0.0;
  double bestAngle = 0.0;
  double bestElevation = 0.0;
  double elevation = 0.0;
  bool withinLimits = false;
  sims::computeSolarArraysRotAngle(sunDir, saRotZRef_, saDirection_, saRotMax_, saRotMin_, fixedAngle,
                                   isSaRotFixed(), angle, bestAngle, bestElevation, elevation, withinLimits);
  double power = 0.0;
  double factor = 0.0;
  yrkng::computeAvailableSaPower(elevation, saCellEfficiency_, saArea_, flux, power, factor);
  if (power < 0.0) return 0.0;
  // A ceiling the configuration does not define (-1) does not apply.
  return saMaxPower_ >= 0.0 ? std::min(saMaxPower_, power) : power;
}
