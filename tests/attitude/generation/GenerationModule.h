#pragma once

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/HIXConfig.h"
#include "attitude/config/HixKeywords.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/config/ModuleRegistry.h"
#include "attitude/spice/EnvironmentHandler.h"
#include "tests/attitude/spice/EnvironmentSetups.h"
#include "tests/attitude/spice/FakeEnvironment.h"
#include "tests/support/SpiceWrapperStub.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qent_test {

// Parameter values set in code, on a module's configuration handler.
struct ParameterSetter {
  sims::ConfigHandler* config = nullptr;

  // The default of the parameter table of every parameter but those left out.
  static std::vector<sims::ConfigDefinitions::ParameterValue_s> defaultValues(
      const std::vector<sims::ConfigDefinitions::ParameterID_e>& leftOut = {}) {
    using namespace sims::ConfigDefinitions;
    std::vector<ParameterValue_s> values;
    for (const auto& [key, entry] : utils::hixUtils::getParameters()) {
      if (entry.id == PID_TOTAL || std::find(leftOut.begin(), leftOut.end(), entry.id) != leftOut.end()) continue;
      ParameterValue_s value(entry.id, ParameterInfoListData[entry.id].type);
      hixconfig::HIXConfig::setParameterValue(value, entry.defaultValue, key.substr(4));
      values.push_back(value);
    }
    return values;
  }

  // Every parameter that has no value yet, but those left out, gets the
  // default of the parameter table.
  void fillDefaults(const std::vector<sims::ConfigDefinitions::ParameterID_e>& leftOut = {}) {
    for (const auto& value : defaultValues(leftOut)) {
      if (config->getParameterValue(value.id) == nullptr) config->setParameterValue(&value);
    }
  }

  template <class Fill>
  void setValue(sims::ConfigDefinitions::ParameterID_e id, Fill fill) {
    sims::ConfigDefinitions::ParameterValue_s value(id, config->getParameterInfo(id)->type);
    fill(value);
    config->setParameterValue(&value);
  }
  void setDouble(sims::ConfigDefinitions::ParameterID_e id, double number) {
    setValue(id, [&](auto& v) { v.doubleValue = number; });
  }
  void setBool(sims::ConfigDefinitions::ParameterID_e id, bool flag) {
    setValue(id, [&](auto& v) { v.boolValue = flag; });
  }
  void setInt(sims::ConfigDefinitions::ParameterID_e id, int code) {
    setValue(id, [&](auto& v) { v.intValue = code; });
  }
  void setText(sims::ConfigDefinitions::ParameterID_e id, const std::string& text) {
    setValue(id, [&](auto& v) { std::strncpy(v.stringValue, text.c_str(), sims::ConfigDefinitions::kMaxStringValueLength); });
  }
  void setVec3(sims::ConfigDefinitions::ParameterID_e id, double x, double y, double z) {
    setValue(id, [&](auto& v) {
      v.vec3Value[0] = x;
      v.vec3Value[1] = y;
      v.vec3Value[2] = z;
    });
  }
  void setVecRw(sims::ConfigDefinitions::ParameterID_e id, std::vector<double> values) {
    setValue(id, [&](auto& v) {
      for (int i = 0; i < 4; ++i) v.vecRwValue[i] = values[i];
    });
  }
  void setMatRw(sims::ConfigDefinitions::ParameterID_e id, std::vector<std::vector<double>> rows) {
    setValue(id, [&](auto& v) {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) v.matRwValue[i][j] = rows[i][j];
    });
  }
  void setMat33(sims::ConfigDefinitions::ParameterID_e id, std::vector<std::vector<double>> rows) {
    setValue(id, [&](auto& v) {
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) v.mat33Value[i][j] = rows[i][j];
    });
  }
  void setMask(sims::ConfigDefinitions::ParameterID_e id, std::vector<sims::ConfigDefinitions::MaskCoord_s> vertices) {
    setValue(id, [&](auto& v) { v.maskValue = vertices; });
  }

};

// The fake environment over a settable time range.
class RangedFakeEnvironment : public FakeEnvironment {
public:
  double rangeStart = 0.0;
  double rangeEnd = 0.0;

  bool initialise(double start, double end) override {
    rangeStart = start;
    rangeEnd = end;
    return FakeEnvironment::initialise(start, end);
  }
  void getTimeRange(double& start, double& end) const override {
    start = rangeStart;
    end = rangeEnd;
  }
};

// The units an attitude-generation unit is built on: registry, messages,
// every parameter at its default, and an environment handler over the fake
// environment with the objects Sun, Earth, a planet and the spacecraft (ids
// 0 to 3). Parameters are changed in code with the setters.
struct GenerationModule : ParameterSetter {
  enum Objects { SUN = 0, EARTH = 1, PLANET = 2, SPACECRAFT = 3 };

  SpiceWrapperStub spice;
  sims::ModuleRegistry registry;
  std::unique_ptr<sims::MessageHandler> messages;
  std::unique_ptr<sims::ConfigHandler> configHandler;
  RangedFakeEnvironment fake;
  std::unique_ptr<sims::EnvironmentHandler> environment;

  GenerationModule() {
    using namespace sims::ConfigDefinitions;
    registry.registerUnit(&spice);
    messages = std::make_unique<sims::MessageHandler>(&registry);
    registry.registerUnit(messages.get());
    configHandler = std::make_unique<sims::ConfigHandler>(&registry);
    registry.registerUnit(configHandler.get());
    config = configHandler.get();
    fillDefaults();
    setBool(PID_ED_USEBUFFER, false);
    // Tests move objects between calls at one time: no cached positions.
    setBool(PID_ED_USECACHE, false);
    environment = std::make_unique<sims::EnvironmentHandler>(&registry);
    registry.registerUnit(environment.get());
    environment->setEnvironmentSetup(setup("CRAFT"), &fake);
  }

  // The objects above; the frames J2000 (inertial) and the spacecraft's, of that name.
  static sims::EnvironmentIF::EnvironmentSetup_s setup(const char* spacecraftFrame) {
    sims::EnvironmentIF::EnvironmentSetup_s setup;
    setup.objects = {makeObject("SUN", true, 1.32712440041e20, ""), makeObject("EARTH", true, 3.986004e14, "SUN"),
                     makeObject("PLANET", true, 4.282837e13, "SUN"), makeObject("CRAFT", false, 0.0, "PLANET")};
    setup.frames = {makeFrame("J2000", sims::EnvironmentIF::INERTIAL, false),
                    makeFrame(spacecraftFrame, sims::EnvironmentIF::SPACECRAFT, false)};
    setup.sunObjectId = SUN;
    setup.earthObjectId = EARTH;
    setup.targetObjectId = PLANET;
    setup.spacecraftObjectId = SPACECRAFT;
    setup.targetFrameId = 0;
    setup.spacecraftFrameId = 1;
    return setup;
  }

  bool initialiseEnvironment(double start, double end) { return environment->initialise(start, end); }

  // Fixed positions (metres) of an object for every time.
  void placeObject(int id, double x, double y, double z) {
    for (auto& fixed : fake.fixedPositions) {
      if (fixed.first == id) {
        fixed.second = {x, y, z};
        return;
      }
    }
    fake.fixedPositions.push_back({id, {x, y, z}});
  }

  // Texts of the buffered messages, one per line.
  std::string texts() const {
    std::string all;
    for (const auto& message : messages->getMessageBuffer()) all += message.text + "\n";
    return all;
  }
  // The buffered messages of one severity, in order.
  std::vector<std::string> textsOf(sims::MessageDefinitions::MessageSeverity_e severity) const {
    std::vector<std::string> found;
    for (const auto& message : messages->getMessageBuffer()) {
      if (message.severity == severity) found.push_back(message.text);
    }
    return found;
  }
  bool mentions(const std::string& text) const { return texts().find(text) != std::string::npos; }
  void clearMessages() { messages->resetMessageBuffer(); }
};

}  // namespace qent_test
