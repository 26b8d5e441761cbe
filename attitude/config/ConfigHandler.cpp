#include "attitude/config/ConfigHandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sims {

using namespace ConfigDefinitions;
using namespace MessageDefinitions;

ConfigHandler::ConfigHandler(const ModuleRegistryIF* registry) : MessageHandlerIF(registry) {
  setMessagePrefix("ConfigHandler");
  std::copy(std::begin(ParameterInfoListData), std::end(ParameterInfoListData), parameterInfo);
  std::fill(std::begin(valueDefined), std::end(valueDefined), false);
}

bool ConfigHandler::checkValidParameterId(ParameterID_e id) { return id >= 0 && id < PID_TOTAL; }
bool ConfigHandler::checkValidParameterType(ParameterType_e type) { return type >= 0 && type < PT_TOTAL; }
bool ConfigHandler::isValidSlewFit(SlewFit_e fit) { return fit == SF_1SEGMENT || fit == SF_3SEGMENT; }
bool ConfigHandler::isValidSlewPath(SlewPath_e path) {
  return (path >= SP_SUN_LINE_MX && path <= SP_SUN_LINE_XY_MX) || (path >= SP_NORMAL_TO_X_AVOID_PY && path <= SP_EIGEN_AXIS2);
}

std::string ConfigHandler::getParameterLabel(ParameterID_e id) { return ParameterIdLabel[id]; }
std::string ConfigHandler::getParameterTypeLabel(ParameterType_e type) { return ParameterTypeLabel[type]; }

const ParameterInfo_s* ConfigHandler::getParameterInfo(ParameterID_e id) const {
  if (!checkValidParameterId(id)) {
    reportError("Invalid parameter ID for configuration parameter", 0.0);
    return nullptr;
  }
  return &parameterInfo[id];
}

const ParameterValue_s* ConfigHandler::getParameterValue(ParameterID_e id) const {
  if (!checkValidParameterId(id) || !valueDefined[id]) return nullptr;
  return &parameterValues[id];
}

bool ConfigHandler::setParameterValue(const ParameterValue_s* value) {
  if (value == nullptr || !checkValidParameterId(value->id)) {
    reportError("Invalid parameter ID for configuration parameter", 0.0);
    return false;
  }
  if (!checkValidParameterType(value->type)) {
    reportError("Invalid parameter type for configuration parameter", 0.0);
    return false;
  }
  const ParameterInfo_s& info = parameterInfo[value->id];
  const std::string label = ParameterIdLabel[value->id];
  if (info.id != value->id) {
    reportError("Inconsistent information for configuration parameter " + label, 0.0);
    reportInfo(std::string("Report conflict with parameter ") + ParameterIdLabel[info.id] +
                   " to the software support team",
               0.0);
    return false;
  }
  if (info.type != value->type) {
    reportError("Inconsistent parameter type for configuration parameter " + label, 0.0);
    reportInfo(std::string("Expected parameter type is ") + ParameterTypeLabel[info.type] + " instead of " +
                   ParameterTypeLabel[value->type],
               0.0);
    return false;
  }
  ParameterValue_s& stored = parameterValues[value->id];
  stored = *value;
  valueDefined[value->id] = false;
  if (!checkParameterValue(stored)) return false;
  valueDefined[value->id] = true;
  return true;
}

namespace {

// Each check answers the reason why a value is refused, or the empty text.
std::string intLimitsFault(const ParameterInfo_s& info, int32_t value) {
  if (info.minIntDefined && value < info.minInt) {
    return fmt::format("Parameter value {} [{}] below lower allowed limit {} [{}]", value, info.unit, info.minInt,
                       info.unit);
  }
  if (info.maxIntDefined && value > info.maxInt) {
    return fmt::format("Parameter value {} [{}] above upper allowed limit {} [{}]", value, info.unit, info.maxInt,
                       info.unit);
  }
  return "";
}

// The lower limit is tested on every element before the upper limit. A NaN
// passes both comparisons, so a limited value is first checked for one.
std::string doubleLimitsFault(const ParameterInfo_s& info, const double* elements, int count) {
  if (info.minDoubleDefined || info.maxDoubleDefined) {
    for (int k = 0; k < count; ++k) {
      if (std::isnan(elements[k])) {
        return fmt::format("Parameter value {:.6g} [{}] is not a number", elements[k], info.unit);
      }
    }
  }
  if (info.minDoubleDefined) {
    for (int k = 0; k < count; ++k) {
      if (info.minDouble > elements[k]) {
        return fmt::format("Parameter value {:.6g} [{}] below lower allowed limit {:.6g} [{}]", elements[k],
                           info.unit, info.minDouble, info.unit);
      }
    }
  }
  if (info.maxDoubleDefined) {
    for (int k = 0; k < count; ++k) {
      if (elements[k] > info.maxDouble) {
        return fmt::format("Parameter value {:.6g} [{}] above upper allowed limit {:.6g} [{}]", elements[k],
                           info.unit, info.maxDouble, info.unit);
      }
    }
  }
  return "";
}

// Empties the mask of the single vertex (0, 0), which stands for "no mask".
std::string maskFault(std::vector<MaskCoord_s>& mask) {
  const size_t count = mask.size();
  if (count == 1 && mask[0].azimuth == 0.0 && mask[0].elevation == 0.0) {
    mask.clear();
    return "";
  }
  if (count == 1 || count == 2) return fmt::format("Mask number of vertices {} below minimum required 3", count);
  return "";
}

std::string valueFault(const ParameterInfo_s& info, ParameterValue_s& value) {
  switch (value.type) {
    case PT_INT:
      return intLimitsFault(info, value.intValue);
    case PT_DOUBLE:
      return doubleLimitsFault(info, &value.doubleValue, 1);
    case PT_STRING:
      if (memchr(value.stringValue, '\0', kStringValueSize) == nullptr) {
        return fmt::format("Parameter value {} greater than maximum allowed limit {}",
                           std::string(value.stringValue, kStringValueSize), kMaxStringValueLength);
      }
      return "";
    case PT_SEVERITY:
      if (value.intValue >= MS_DEBUG && value.intValue <= MS_FATAL) return "";
      return "The only valid values are MS_DEBUG, MS_INFO, MS_WARNING, MS_ERROR and MS_FATAL";
    case PT_SLEWFIT:
      if (ConfigHandler::isValidSlewFit(static_cast<SlewFit_e>(value.intValue))) return "";
      return "The valid values are: SF_1SEGMENT, SF_3SEGMENT";
    case PT_SLEWPATH:
      if (ConfigHandler::isValidSlewPath(static_cast<SlewPath_e>(value.intValue))) return "";
      return "The valid values are SP_SUN_LINE_MX, SP_SUN_LINE_PX, SP_SUN_LINE_XY_MX, SP_EIGEN_AXIS, "
             "SP_NORMAL_TO_X_AVOID_PY, SP_NORMAL_TO_X_AVOID_MY, SP_NORMAL_TO_X_AVOID_PZ, SP_NORMAL_TO_X_AVOID_MZ, "
             "SP_NORMAL_TO_Y_AVOID_PX, SP_NORMAL_TO_Y_AVOID_MX, SP_NORMAL_TO_Y_AVOID_PZ, SP_NORMAL_TO_Y_AVOID_MZ, "
             "SP_NORMAL_TO_Z_AVOID_PX, SP_NORMAL_TO_Z_AVOID_MX, SP_NORMAL_TO_Z_AVOID_PY, SP_NORMAL_TO_Z_AVOID_MY, "
             "SP_NADIR_PX, SP_NADIR_MX, SP_NADIR_PY, SP_NADIR_MY, SP_NADIR_PZ, SP_NADIR_MZ, SP_CONSTANT_ROLL, "
             "SP_EIGEN_AXIS2";
    case PT_VEC3:
      return doubleLimitsFault(info, value.vec3Value, 3);
    case PT_MAT33:
      return doubleLimitsFault(info, &value.mat33Value[0][0], 9);
    case PT_VECRW:
      return doubleLimitsFault(info, value.vecRwValue, 4);
    case PT_MATRW:
      return doubleLimitsFault(info, &value.matRwValue[0][0], 12);
    case PT_MASK:
      return maskFault(value.maskValue);
    default:
      return "";
  }
}

}  // namespace

bool ConfigHandler::checkParameterValue(ParameterValue_s& value) const {
  const std::string fault = valueFault(parameterInfo[value.id], value);
  if (fault.empty()) return true;
  reportParameterFault(value.id, value.type, fault);
  return false;
}

void ConfigHandler::reportParameterFault(ParameterID_e id, ParameterType_e type, const std::string& fault) const {
  reportError(std::string("Invalid value for configuration parameter ") + ParameterIdLabel[id] + " of type " +
                  ParameterTypeLabel[type],
              0.0);
  reportInfo(fault, 0.0);
}

// A step too small for its range would overflow any count of samples or
// take a time without end: the largest count is the caller's, by what one
// sample costs it.
bool ConfigHandler::checkStepCount(ParameterID_e id, double range, double step, double maxSteps,
                                   std::int64_t& steps) const {
  const double count = std::ceil(range / step);
  if (count <= maxSteps) {
    steps = static_cast<std::int64_t>(std::max(count, 0.0));
    return true;
  }
  ParameterInfo_s limited = parameterInfo[id];
  limited.minDoubleDefined = true;
  limited.minDouble = range / maxSteps;
  reportParameterFault(id, PT_DOUBLE, doubleLimitsFault(limited, &step, 1));
  return false;
}

bool ConfigHandler::setParameterValues(int count, const ParameterValue_s* values) {
  for (int k = 0; k < count; ++k) {
    if (!setParameterValue(&values[k])) {
      reportInfo(fmt::format("Configuration interrupted due to invalid parameter (nr. {} of {})", k + 1, count), 0.0);
      reportInfo("All previous parameters were successfully configured", 0.0);
      return false;
    }
  }
  return true;
}

bool ConfigHandler::checkAllValuesDefined() const {
  for (int id = 0; id < PID_TOTAL; ++id) {
    if (!valueDefined[id]) {
      reportError(std::string("Invalid configuration due to undefined parameter ") + ParameterIdLabel[id], 0.0);
      return false;
    }
  }
  return true;
}

bool ConfigHandler::setMissionID(Mission_e mission) {
  missionId = mission;
  return true;
}

bool ConfigHandler::getMissionID(Mission_e& mission) const {
  mission = missionId;
  return true;
}

void ConfigHandler::setRelTimeEventName(const std::string& name) {
  if (!name.empty()) relTimeEventName = name;
}

std::string ConfigHandler::getRelTimeEventName() const { return relTimeEventName; }

}  // namespace sims
