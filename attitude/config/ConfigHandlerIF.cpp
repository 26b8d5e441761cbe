#include "attitude/config/ConfigHandlerIF.h"

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/ModuleRegistryIF.h"

#include <cstring>
#include <stdexcept>

namespace sims {

using namespace ConfigDefinitions;

ConfigHandlerIF::ConfigHandlerIF(const ModuleRegistryIF* registry) : moduleRegistry(registry) {}

ConfigHandler* ConfigHandlerIF::config() const {
  return moduleRegistry != nullptr ? moduleRegistry->getConfigHandler() : nullptr;
}

const ParameterInfo_s* ConfigHandlerIF::getParameterInfo(ParameterID_e id) const {
  ConfigHandler* handler = config();
  return handler != nullptr ? handler->getParameterInfo(id) : nullptr;
}

const char* ConfigHandlerIF::getParameterUnit(ParameterID_e id) const {
  const ParameterInfo_s* info = getParameterInfo(id);
  return info != nullptr ? info->unit : "";
}

const ParameterValue_s* ConfigHandlerIF::getParameterValue(ParameterID_e id) const {
  ConfigHandler* handler = config();
  return handler != nullptr ? handler->getParameterValue(id) : nullptr;
}

const ParameterValue_s* ConfigHandlerIF::tryGetParameterValue(ParameterID_e id, const std::string& name) const {
  const ParameterValue_s* value = getParameterValue(id);
  if (value == nullptr) throw std::runtime_error("Cannot get configuration parameter " + name);
  return value;
}

bool ConfigHandlerIF::getParameterBoolValue(ParameterID_e id, const std::string& name) const {
  return tryGetParameterValue(id, name)->boolValue;
}

int32_t ConfigHandlerIF::getParameterIntValue(ParameterID_e id, const std::string& name) const {
  return tryGetParameterValue(id, name)->intValue;
}

double ConfigHandlerIF::getParameterDoubleValue(ParameterID_e id, const std::string& name) const {
  return tryGetParameterValue(id, name)->doubleValue;
}

std::string ConfigHandlerIF::getParameterStringValue(ParameterID_e id, const std::string& name) const {
  const ParameterValue_s* value = tryGetParameterValue(id, name);
  return std::string(value->stringValue, strnlen(value->stringValue, kStringValueSize));
}

void ConfigHandlerIF::getParameterVec3Value(ParameterID_e id, const std::string& name, double* out) const {
  std::memcpy(out, tryGetParameterValue(id, name)->vec3Value, sizeof(double) * 3);
}

void ConfigHandlerIF::getParameterVecRwValue(ParameterID_e id, const std::string& name, double* out) const {
  std::memcpy(out, tryGetParameterValue(id, name)->vecRwValue, sizeof(double) * 4);
}

void ConfigHandlerIF::getParameterMat33Value(ParameterID_e id, const std::string& name, double (&out)[3][3]) const {
  std::memcpy(out, tryGetParameterValue(id, name)->mat33Value, sizeof(double) * 9);
}

void ConfigHandlerIF::getParameterMatRwValue(ParameterID_e id, const std::string& name, double (*out)[3]) const {
  std::memcpy(out, tryGetParameterValue(id, name)->matRwValue, sizeof(double) * 12);
}

MaskCoord_s* ConfigHandlerIF::getParameterMaskValue(ParameterID_e id, const std::string& name, int& count) const {
  const std::vector<MaskCoord_s>& mask = tryGetParameterValue(id, name)->maskValue;
  count = static_cast<int>(mask.size());
  MaskCoord_s* copy = new MaskCoord_s[mask.size()];
  std::copy(mask.begin(), mask.end(), copy);
  return copy;
}

bool ConfigHandlerIF::checkAllValuesDefined() const {
  ConfigHandler* handler = config();
  return handler != nullptr && handler->checkAllValuesDefined();
}

}  // namespace sims
