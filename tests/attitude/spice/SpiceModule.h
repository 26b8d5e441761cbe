/*
 * Builds a small framework around a caller's wrapper, so tests can set parameters through the
 * configuration handler and read back what was reported through the message handler. Units are
 * registered in the order wrapper, messages, configuration. The wrapper is not owned here and
 * belongs to the caller.
 */
#pragma once

#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/config/ModuleRegistry.h"
#include "attitude/config/SPICEWrapperIF.h"

#include <cstring>
#include <memory>
#include <string>

namespace qent_test {

// The framework units that the SPICE layer is built on, registered with the
// given wrapper, and helpers to set parameters and read the messages.
struct SpiceModule {
  // Declared first so that it is destroyed last: both handlers are constructed with its address.
  sims::ModuleRegistry registry;
  std::unique_ptr<sims::MessageHandler> messages;
  std::unique_ptr<sims::ConfigHandler> config;

  explicit SpiceModule(sims::SPICEWrapperIF* wrapper) {
    registry.registerUnit(wrapper);
    messages = std::make_unique<sims::MessageHandler>(&registry);
    registry.registerUnit(messages.get());
    config = std::make_unique<sims::ConfigHandler>(&registry);
    registry.registerUnit(config.get());
  }

  void setText(sims::ConfigDefinitions::ParameterID_e id, const std::string& text) {
    sims::ConfigDefinitions::ParameterValue_s value(id, sims::ConfigDefinitions::PT_STRING);
    // Text beyond kMaxStringValueLength characters is cut.
    std::strncpy(value.stringValue, text.c_str(), sims::ConfigDefinitions::kMaxStringValueLength);
    config->setParameterValue(&value);
  }
  void setBool(sims::ConfigDefinitions::ParameterID_e id, bool flag) {
    sims::ConfigDefinitions::ParameterValue_s value(id, sims::ConfigDefinitions::PT_BOOL);
    value.boolValue = flag;
    config->setParameterValue(&value);
  }
  void setDouble(sims::ConfigDefinitions::ParameterID_e id, double number) {
    sims::ConfigDefinitions::ParameterValue_s value(id, sims::ConfigDefinitions::PT_DOUBLE);
    value.doubleValue = number;
    config->setParameterValue(&value);
  }

  // Texts of the buffered messages, one per line.
  std::string texts() const {
    std::string all;
    for (const auto& message : messages->getMessageBuffer()) {
      all += message.text + "\n";
    }
    return all;
  }
  // Searches the joined texts, so a pattern such as "first\nsecond" can span two consecutive
  // messages and check their order.
  bool mentions(const std::string& text) const { return texts().find(text) != std::string::npos; }
  void clearMessages() { messages->resetMessageBuffer(); }
};

}  // namespace qent_test
