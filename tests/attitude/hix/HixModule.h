#pragma once

#include "attitude/config/MessageHandler.h"
#include "attitude/hix/HIX.h"
#include "attitude/pointing/BlockDefinition.h"
#include "tests/attitude/OrbitEnvironment.h"
#include "tests/attitude/generation/GenerationModule.h"
#include "tests/attitude/pointing/BlockBuilder.h"
#include "tests/support/SpiceWrapperStub.h"

#include <memory>
#include <string>
#include <vector>

namespace qent_test {

// Every parameter but those left out at its default, set through the facade.
inline void setDefaults(sims::HIX& hix, const std::vector<sims::ConfigDefinitions::ParameterID_e>& leftOut = {}) {
  const std::vector<sims::ConfigDefinitions::ParameterValue_s> values = ParameterSetter::defaultValues(leftOut);
  hix.setParameterValues(static_cast<int>(values.size()), values.data());
}

// A module facade over the orbit environment with every parameter but those
// left out at its default, the messages of each call kept in full.
struct HixModule {
  SpiceWrapperStub wrapper;
  OrbitEnvironment orbit;
  std::unique_ptr<sims::HIX> hix;

  explicit HixModule(const std::vector<sims::ConfigDefinitions::ParameterID_e>& leftOut = {}) {
    sims::HIX::setSPICEWrapperIF(&wrapper);
    hix = std::make_unique<sims::HIX>();
    setDefaults(*hix, leftOut);
    set(sims::ConfigDefinitions::PID_ER_MAXNROFMESSAGES, [](auto& v) { v.intValue = 100000; });
    set(sims::ConfigDefinitions::PID_ED_USEBUFFER, [](auto& v) { v.boolValue = false; });
    setDouble(sims::ConfigDefinitions::PID_AC_WOLDURATION, 600.0);
    setDouble(sims::ConfigDefinitions::PID_AC_FLIPDURATION, 300.0);
    hix->setEnvironmentSetup(OrbitEnvironment::setup(), &orbit);
  }
  ~HixModule() { hix.reset(); }

  template <class Fill>
  void set(sims::ConfigDefinitions::ParameterID_e id, Fill fill) {
    sims::ConfigDefinitions::ParameterValue_s value(id, sims::ConfigDefinitions::ParameterInfoListData[id].type);
    fill(value);
    hix->setParameterValue(&value);
  }
  void setDouble(sims::ConfigDefinitions::ParameterID_e id, double number) {
    set(id, [number](auto& v) { v.doubleValue = number; });
  }

  const sims::ModuleRegistryIF* registry() const { return hix->getNewBlockDefinition()->getModuleRegistry(); }
  // The texts of the messages of the last call, with their severity letter.
  std::vector<std::string> messages() const {
    static const char kLetters[] = "NDIWEF";
    std::vector<std::string> lines;
    for (const auto& message : hix->getMessageList()) lines.push_back(std::string(1, kLetters[message.severity]) + " " + message.text);
    return lines;
  }
  std::string texts() const {
    std::string all;
    for (const std::string& line : messages()) all += line + "\n";
    return all;
  }
};

}  // namespace qent_test
