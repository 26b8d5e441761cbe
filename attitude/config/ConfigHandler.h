#pragma once

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/MessageHandlerIF.h"

#include <cstdint>
#include <string>

namespace sims {

// The parameter values of one attitude module: a value is accepted only when it
// fits the parameter's type and limits, and is visible only while defined.
// It also keeps the mission dialect and the relative-time event name.
class ConfigHandler : public MessageHandlerIF {
public:
  explicit ConfigHandler(const ModuleRegistryIF* registry);

  // Null, with an error, for an identifier outside 0 to 90.
  const ConfigDefinitions::ParameterInfo_s* getParameterInfo(ConfigDefinitions::ParameterID_e id) const;
  bool setParameterValue(const ConfigDefinitions::ParameterValue_s* value);
  // Stops at the first refused value; the values before it stay defined.
  bool setParameterValues(int count, const ConfigDefinitions::ParameterValue_s* values);
  // Null when the parameter is undefined or the identifier invalid.
  const ConfigDefinitions::ParameterValue_s* getParameterValue(ConfigDefinitions::ParameterID_e id) const;
  // Reports the first undefined parameter.
  bool checkAllValuesDefined() const;
  // The number of steps of `step` seconds (positive, the value of the step
  // parameter `id`) that cover `range` seconds, rounded up, when it is at
  // most `maxSteps`. A smaller step is refused as a value below the limit
  // this range needs, in the words of a value outside its limits, and false.
  bool checkStepCount(ConfigDefinitions::ParameterID_e id, double range, double step, double maxSteps,
                      std::int64_t& steps) const;

  bool setMissionID(ConfigDefinitions::Mission_e mission);
  bool getMissionID(ConfigDefinitions::Mission_e& mission) const;
  // An empty name keeps the stored one.
  void setRelTimeEventName(const std::string& name);
  std::string getRelTimeEventName() const;

  static bool checkValidParameterId(ConfigDefinitions::ParameterID_e id);
  static bool checkValidParameterType(ConfigDefinitions::ParameterType_e type);
  static bool isValidSlewFit(ConfigDefinitions::SlewFit_e fit);
  static bool isValidSlewPath(ConfigDefinitions::SlewPath_e path);
  static std::string getParameterLabel(ConfigDefinitions::ParameterID_e id);
  static std::string getParameterTypeLabel(ConfigDefinitions::ParameterType_e type);

private:
  // Validates a stored value by its type, reporting why it is refused.
  bool checkParameterValue(ConfigDefinitions::ParameterValue_s& value) const;
  void reportParameterFault(ConfigDefinitions::ParameterID_e id, ConfigDefinitions::ParameterType_e type,
                            const std::string& fault) const;

  ConfigDefinitions::ParameterInfo_s parameterInfo[ConfigDefinitions::PID_TOTAL];
  ConfigDefinitions::ParameterValue_s parameterValues[ConfigDefinitions::PID_TOTAL];
  bool valueDefined[ConfigDefinitions::PID_TOTAL];
  ConfigDefinitions::Mission_e missionId = ConfigDefinitions::MISSION_GENERIC;
  std::string relTimeEventName;
};

}  // namespace sims
