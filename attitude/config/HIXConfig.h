#pragma once

#include "attitude/config/ConfigDefinitions.h"
#include "attitude/config/HIXObject.h"

#include <map>
#include <string>
#include <vector>

namespace hixconfig {

// The attitude module's configuration as read from its XML file: integration
// values by kind, parameter values, environment objects and frames. A later
// item with the same key replaces the earlier one.
class HIXConfig {
public:
  explicit HIXConfig(std::string basePath);

  // Throw std::runtime_error on a bad item.
  void addIntegrationValue(const std::string& id, const std::string& type, const std::string& value);
  void addParameterValue(const std::string& id, const std::string& type, const std::string& value);
  // Fills the record's value for its type from the text; `nodeId` names the item in errors.
  static void setParameterValue(sims::ConfigDefinitions::ParameterValue_s& record, const std::string& text,
                                const std::string& nodeId);
  void addObjectConfig(const std::string& parserName, const std::string& mnemonic, const std::string& spiceName,
                       bool bufferPos, double bufferPosTimeStep, bool bufferVel, double bufferVelTimeStep,
                       bool isTargetObj, bool isReferenceObj, bool isBodyDefined, bool isBody, double gravity,
                       const std::string& orbitingName, const std::string& eclipseEvt, const std::string& penumbraEvt,
                       double penumbraFactor);
  void addFrameConfig(const std::string& parserName, const std::string& mnemonic, const std::string& spiceName,
                      bool bufferAtt, double bufferAttTimeStep, bool isReferenceFrame);

  // Ids are matched in any letter case.
  bool hasIntegrationBoolValue(const std::string& id) const;
  bool hasIntegrationStringValue(const std::string& id) const;
  bool hasIntegrationDoubleValue(const std::string& id) const;
  bool getIntegrationBoolValue(const std::string& id) const;
  std::string getIntegrationStringValue(const std::string& id) const;
  double getIntegrationDoubleValue(const std::string& id) const;

  // Keyed by the upper-cased parameter key without "PID_".
  std::map<std::string, sims::ConfigDefinitions::ParameterValue_s> getParameterValuesMap() const;
  std::vector<sims::ConfigDefinitions::ParameterValue_s> getParameterValues() const;
  // In byte-wise parser-name order.
  std::vector<model::HIXObject> getObjects() const;
  std::vector<model::HIXFrame> getFrames() const;

private:
  std::string basePath;
  std::map<std::string, bool> integrationBoolValues;
  std::map<std::string, std::string> integrationStringValues;
  std::map<std::string, double> integrationDoubleValues;
  std::map<std::string, sims::ConfigDefinitions::ParameterValue_s> parameterValues;
  std::map<std::string, model::HIXObject> objects;
  std::map<std::string, model::HIXFrame> frames;
};

}  // namespace hixconfig
