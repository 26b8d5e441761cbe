#pragma once

#include "attitude/config/ConfigDefinitions.h"

#include <string>

namespace sims {

class ModuleRegistryIF;
class ConfigHandler;

// Base of the module's classes that read parameters. Every read goes to the
// registry's configuration handler; the typed getters throw when the
// parameter has no value.
class ConfigHandlerIF {
public:
  explicit ConfigHandlerIF(const ModuleRegistryIF* registry);

  ConfigHandler* config() const;

  const ConfigDefinitions::ParameterInfo_s* getParameterInfo(ConfigDefinitions::ParameterID_e id) const;
  // The unit text of a parameter; the identifier must lie in 0 to 90.
  const char* getParameterUnit(ConfigDefinitions::ParameterID_e id) const;
  // Null when the parameter is undefined.
  const ConfigDefinitions::ParameterValue_s* getParameterValue(ConfigDefinitions::ParameterID_e id) const;
  // Never null: throws "Cannot get configuration parameter " + name when undefined.
  const ConfigDefinitions::ParameterValue_s* tryGetParameterValue(ConfigDefinitions::ParameterID_e id,
                                                                  const std::string& name) const;

  bool getParameterBoolValue(ConfigDefinitions::ParameterID_e id, const std::string& name) const;
  int32_t getParameterIntValue(ConfigDefinitions::ParameterID_e id, const std::string& name) const;
  double getParameterDoubleValue(ConfigDefinitions::ParameterID_e id, const std::string& name) const;
  std::string getParameterStringValue(ConfigDefinitions::ParameterID_e id, const std::string& name) const;
  void getParameterVec3Value(ConfigDefinitions::ParameterID_e id, const std::string& name, double* out) const;
  void getParameterVecRwValue(ConfigDefinitions::ParameterID_e id, const std::string& name, double* out) const;
  void getParameterMat33Value(ConfigDefinitions::ParameterID_e id, const std::string& name,
                              double (&out)[3][3]) const;
  void getParameterMatRwValue(ConfigDefinitions::ParameterID_e id, const std::string& name, double (*out)[3]) const;
  // A new array of the mask vertices, owned by the caller (delete[]).
  ConfigDefinitions::MaskCoord_s* getParameterMaskValue(ConfigDefinitions::ParameterID_e id, const std::string& name,
                                                        int& count) const;

  bool checkAllValuesDefined() const;

protected:
  const ModuleRegistryIF* moduleRegistry;
};

}  // namespace sims
