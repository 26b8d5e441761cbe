#include "interface/engines/environment/EnvSimEngine.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "attitude/config/HIXConfig.h"
#include "attitude/toolkit/BodyState.h"
#include "attitude/toolkit/CSpice.h"
#include "attitude/toolkit/ToolkitErrors.h"
#include "interface/engines/interfaces/BufferedSunState.h"
#include "interface/engines/interfaces/IEclipseProvider.h"
#include "interface/session/SessionConfiguration.h"

namespace {

// Room for a SPICE frame or body name of at most 35 characters.
constexpr int kNameSize = 36;

}  // namespace

EnvSimEngine::EnvSimEngine(const hixconfig::HIXConfig* config, const ckParameters_s* ck, ReportHandler& handler)
    : ReportHelper("QENT", &handler) {
  initFrames(config, ck);
  initBodies(config, ck);
}

void EnvSimEngine::defaultTo(std::string& name, const std::string& fallback, const char* what, const char* item,
                             const char* attribute) {
  if (!name.empty()) return;
  logWarn(fmt::format("SPICE {} not found in HIX Configuration, defaulting to {}. Check if any HIX {} has {}.", what,
                      fallback, item, attribute));
  name = fallback;
}

void EnvSimEngine::spacecraftFromId(std::string& name, int id, std::string (EnvSimEngine::*lookUp)(int),
                                    const char* what, const char* idName, const char* item,
                                    const char* attribute) {
  if (!name.empty()) return;
  name = (this->*lookUp)(id);
  if (name.empty()) {
    logError(fmt::format("SPICE {} not found in QENT Configuration, {}: {}", what, idName, id));
  } else {
    logWarn(fmt::format("SPICE {} not found in HIX Configuration, defaulting to {}. Check if any HIX {} has {}.",
                        what, name, item, attribute));
  }
}

void EnvSimEngine::initFrames(const hixconfig::HIXConfig* config, const ckParameters_s* ck) {
  refFrame_.clear();
  scFrame_.clear();
  for (const model::HIXFrame& frame : config->getFrames()) {
    if (frame.isReferenceFrame) {
      refFrame_ = frame.spiceName;
    } else if (frame.mnemonic == "SBF") {
      scFrame_ = frame.spiceName;
    }
  }
  defaultTo(refFrame_, "J2000", "reference frame", "frame", "isReferenceFrame=\"true\"");
  spacecraftFromId(scFrame_, ck->ckFrameId, &EnvSimEngine::getFrameName, "spacecraft frame", "Frame Id", "frame",
                   "mnemonic=\"SBF\"");
}

void EnvSimEngine::initBodies(const hixconfig::HIXConfig* config, const ckParameters_s* ck) {
  sunBody_.clear();
  scBody_.clear();
  for (const model::HIXObject& object : config->getObjects()) {
    if (object.mnemonic == "SUN") {
      sunBody_ = object.spiceName;
    } else if (object.mnemonic == "SPACECRAFT") {
      scBody_ = object.spiceName;
    }
  }
  defaultTo(sunBody_, "SUN", "Sun body", "body", "mnemonic=\"SUN\"");
  spacecraftFromId(scBody_, ck->ckSpacecraftId, &EnvSimEngine::getBodyName, "spacecraft body", "Body Id", "body",
                   "mnemonic=\"SPACECRAFT\"");
}

bool EnvSimEngine::hasSpiceErrors() {
  if (!failed_c()) return false;
  logError(sims::takeDescribedToolkitError());
  return true;
}

std::string EnvSimEngine::spiceName(int id, bool frame) {
  char name[kNameSize] = {};
  if (frame) {
    frmnam_c(id, kNameSize, name);
  } else {
    bodc2s_c(id, kNameSize, name);
  }
  if (hasSpiceErrors()) {
    logInfo(frame ? "SpiceError at EnvSimEngine::getFrameName()" : "SpiceError at EnvSimEngine::getBodyName()");
    return std::string();
  }
  return name;
}

std::string EnvSimEngine::getFrameName(int id) { return spiceName(id, true); }
std::string EnvSimEngine::getBodyName(int id) { return spiceName(id, false); }

bool EnvSimEngine::isFrameKnown(const std::string& name) {
  if (name.empty()) return false;
  SpiceInt id = 0;
  namfrm_c(name.c_str(), &id);
  return !hasSpiceErrors() && id != 0;
}

template <int Size>
bool EnvSimEngine::KeptAnswer<Size>::holds(double at) const {
  return valid && seconds == at && !failed_c();
}

template <int Size>
void EnvSimEngine::KeptAnswer<Size>::keep(double at, const double* answer) {
  valid = true;
  seconds = at;
  std::copy(answer, answer + Size, values);
}

bool EnvSimEngine::getSunPosition(AbsTime time, double* state) { return sunState(time, state, true); }

bool EnvSimEngine::sunState(AbsTime time, double* state, bool withVelocity) {
  const int count = withVelocity ? 6 : 3;
  if (sunState_.holds(time.getSeconds()) && (sunVelocityKept_ || !withVelocity)) {
    std::copy(sunState_.values, sunState_.values + count, state);
    return true;
  }
  if (bufferedSun_ != nullptr && !failed_c() &&
      bufferedSun_->sunStateFromBuffer(time.getSeconds(), state, withVelocity)) {
    sunState_.keep(time.getSeconds(), state);
    sunVelocityKept_ = withVelocity;
    return true;
  }
  double lightTime = 0.0;
  sims::bodyState(sunBody_.c_str(), time.et(), refFrame_.c_str(), "NONE", scBody_.c_str(), state, &lightTime);
  if (hasSpiceErrors()) {
    logInfo("SpiceError at EnvSimEngine::getSunPosition()");
    return false;
  }
  sunState_.keep(time.getSeconds(), state);
  sunVelocityKept_ = true;
  return true;
}

double EnvSimEngine::getSunDistance(AbsTime time) {
  double state[6] = {};
  if (!sunState(time, state, false)) return -1.0;
  double unit[3];
  double distance = 0.0;
  unorm_c(state, unit, &distance);
  return distance;
}

double EnvSimEngine::getSunAngSize(AbsTime time) {
  const double distance = getSunDistance(time);
  if (distance < 0.0) return -1.0;
  return std::asin(SS_SUN_EQUATOR_RADIUS / distance) * dpr_c();
}

double EnvSimEngine::getSolarFluxAtSpc(AbsTime time) {
  const double distance = getSunDistance(time);
  if (distance < 0.0) return -1.0;
  double shadow = 0.0;
  for (IEclipseProvider* provider : eclipseProviders_) {
    if (provider->isInPenumbra(time, false)) shadow = std::max(shadow, provider->getPenumbraFactor());
    if (shadow >= 1.0) {
      shadow = 1.0;
      break;
    }
    if (provider->isInEclipse(time, false)) {
      shadow = 1.0;
      break;
    }
  }
  const double au = distance / SS_AU;
  return SS_SF / (au * au) * (1.0 - shadow);
}

bool EnvSimEngine::getSunPosSpcFrame(AbsTime time, double* dir) {
  double rotation[3][3];
  if (scFrameRotation_.holds(time.getSeconds())) {
    std::copy(scFrameRotation_.values, scFrameRotation_.values + 9, &rotation[0][0]);
  } else {
    pxform_c(refFrame_.c_str(), scFrame_.c_str(), time.et(), rotation);
    if (hasSpiceErrors()) {
      logInfo("SpiceError at EnvSimEngine::getSunPosSpcFrame()");
      return false;
    }
    scFrameRotation_.keep(time.getSeconds(), &rotation[0][0]);
  }
  double state[6] = {};
  if (!sunState(time, state, false)) return false;
  double inFrame[3];
  mxv_c(rotation, state, inFrame);
  double length = 0.0;
  unorm_c(inFrame, dir, &length);
  return true;
}

bool EnvSimEngine::getIsInEclipseOrPenumbra(AbsTime time) {
  for (IEclipseProvider* provider : eclipseProviders_) {
    if (provider->isInEclipse(time, true) || provider->isInPenumbra(time, true)) return true;
  }
  return false;
}

double EnvSimEngine::getFramesAngle(AbsTime time, const std::string& from, const std::string& to, const double* axis,
                                    const double* vector, bool& ok) {
  double rotation[3][3];
  pxform_c(from.c_str(), to.c_str(), time.et(), rotation);
  double carried[3];
  mxv_c(rotation, vector, carried);
  double unit[3];
  double length = 0.0;
  unorm_c(carried, unit, &length);
  const double separation = vsep_c(unit, vector);
  double normal[3];
  ucrss_c(vector, unit, normal);
  const double sign = vdot_c(axis, normal);
  ok = !hasSpiceErrors();
  if (!ok) {
    logInfo("SpiceError at EnvSimEngine::getFramesAngle()");
    return 0.0;
  }
  return separation * sign;
}
