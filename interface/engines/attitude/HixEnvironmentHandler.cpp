#include "interface/engines/attitude/HixEnvironmentHandler.h"

#include <map>
#include <stdexcept>

#include "attitude/config/HixKeywords.h"
#include "attitude/config/StringUtils.h"
#include "attitude/hix/HIX.h"
#include "interface/engines/attitude/AgeUtils.h"

HixEnvironmentHandler::HixEnvironmentHandler(ReportHandler* handler) : ReportHelper("HIX", handler) {}

bool HixEnvironmentHandler::init(hixconfig::HIXConfig configuration, sims::HIX* module) {
  try {
    initialiseHixParammeters(configuration, module);
    environmentMgr_.init(module->getMessageHandlerIF(), "");
    initialiseHixObjects(configuration);
    initialiseHixFrames(configuration);
    initialiseHixIntegrationValues(configuration, module);
    return true;
  } catch (const std::exception& e) {
    logError("Error initialising simulator:", e);
    return false;
  }
}

HixEnvironmentHandler::ParameterValues HixEnvironmentHandler::getAllParameterValues(
    const hixconfig::HIXConfig& configuration, sims::HIX* module) {
  std::map<std::string, sims::ConfigDefinitions::ParameterValue_s> values = configuration.getParameterValuesMap();
  for (const auto& [key, definition] : utils::hixUtils::getParameters()) {
    const std::string name = sims::StringUtils::replace(key, "PID_", "");
    if (name == "TOTAL" || values.count(name)) continue;
    logWarn("getAllParameterValues: Parameter not defined, setting default values for parameter id: " + name +
            ", values: " + definition.defaultValue);
    const sims::ConfigDefinitions::ParameterInfo_s* info = module->getParameterInfo(definition.id);
    if (!info) {
      AgeUtils::logHixMessages(module, log(), 0.0);
      throw std::runtime_error("getAllParameterValues: Error getting parameter info for parameter id: " + name);
    }
    sims::ConfigDefinitions::ParameterValue_s value(definition.id, info->type);
    hixconfig::HIXConfig::setParameterValue(value, definition.defaultValue, name);
    values.emplace(name, value);
  }
  ParameterValues all;
  for (auto& entry : values) all.push_back(entry.second);
  return all;
}

void HixEnvironmentHandler::initialiseHixParammeters(const hixconfig::HIXConfig& configuration, sims::HIX* module) {
  ParameterValues values = getAllParameterValues(configuration, module);
  if (!module->setParameterValues(static_cast<int>(values.size()), values.data())) {
    AgeUtils::logHixMessages(module, log(), 0.0);
    throw std::runtime_error("Error setting up the parameter value list.");
  }
  if (!module->checkAllValuesDefined()) {
    AgeUtils::logHixMessages(module, log(), 0.0);
    throw std::runtime_error("Invalid configuration of the HIX module");
  }
}

void HixEnvironmentHandler::initialiseHixObjects(const hixconfig::HIXConfig& configuration) {
  const std::vector<model::HIXObject> objects = configuration.getObjects();
  bool hasTarget = false;
  for (std::size_t index = 0; index < objects.size(); ++index) {
    environmentMgr_.addHixObject(objects[index], static_cast<int>(index));
    hasTarget = hasTarget || objects[index].isTargetObj;
  }
  if (!hasTarget) {
    throw std::runtime_error("No target object defined in object list, add 'isTargetObj=\"true\"' to one object in "
                             "the HIX configuration file.");
  }
}

void HixEnvironmentHandler::initialiseHixFrames(const hixconfig::HIXConfig& configuration) {
  const std::vector<model::HIXFrame> frames = configuration.getFrames();
  for (std::size_t index = 0; index < frames.size(); ++index) {
    environmentMgr_.addHixFrame(frames[index], static_cast<int>(index));
  }
}

void HixEnvironmentHandler::initialiseHixIntegrationValues(hixconfig::HIXConfig configuration, sims::HIX* module) {
  // The dialect first: it replaces the reader that the settings below tune.
  setMission(configuration.getIntegrationStringValue("missionSetup"), module);
  if (configuration.hasIntegrationStringValue("relTimeEventName")) {
    module->setRelTimeEventName(configuration.getIntegrationStringValue("relTimeEventName"));
  }
  if (configuration.hasIntegrationBoolValue("checkPtrIcdVersion")) {
    module->setCheckPtrIcdVersion(configuration.getIntegrationBoolValue("checkPtrIcdVersion"));
  }
  if (configuration.hasIntegrationStringValue("fdPtrValidVersions")) {
    const std::string versions = configuration.getIntegrationStringValue("fdPtrValidVersions");
    if (!versions.empty()) module->setValidFDPtrVersions(sims::StringUtils::splitString(versions, ','));
  }
}

bool HixEnvironmentHandler::setMission(const std::string& keyword, sims::HIX* module) {
  const auto mission = utils::hixUtils::strToMission(sims::StringUtils::toUpper(keyword));
  if (!mission) throw std::runtime_error("Invalid mission value: " + keyword);
  if (!module->setMissionSpecific(*mission)) {
    AgeUtils::logHixMessages(module, log(), 0.0);
    throw std::runtime_error("Error setting up the mission specific features, mission: " + keyword);
  }
  return true;
}
