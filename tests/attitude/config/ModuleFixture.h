#pragma once

#include "tests/support/SpiceWrapperStub.h"
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/MessageHandler.h"
#include "attitude/config/ModuleRegistry.h"
#include "attitude/config/SPICEWrapperIF.h"

#include <cstring>
#include <memory>
#include <string>

namespace qent_test {

// A SPICE wrapper double that answers fixed error messages.
class FakeSpiceWrapper : public SpiceWrapperStub {
public:
  std::string shortMessage = "SPICE(NOSUCHFILE)";
  std::string longMessage = "The file was not found.";

  void spice_getmsg(const char* option, int64_t length, char* message) const override {
    const std::string& text = std::strcmp(option, "SHORT") == 0 ? shortMessage : longMessage;
    std::strncpy(message, text.c_str(), static_cast<size_t>(length));
    message[length - 1] = '\0';
  }
};

// The framework units of one attitude module, registered in the facade's order.
struct ModuleFixture {
  FakeSpiceWrapper spice;
  sims::ModuleRegistry registry;
  std::unique_ptr<sims::MessageHandler> messages;
  std::unique_ptr<sims::ConfigHandler> config;

  ModuleFixture() {
    registry.registerUnit(&spice);
    messages = std::make_unique<sims::MessageHandler>(&registry);
    registry.registerUnit(messages.get());
    config = std::make_unique<sims::ConfigHandler>(&registry);
    registry.registerUnit(config.get());
  }

  // Texts of the buffered messages, one per line.
  std::string bufferedTexts() const {
    std::string texts;
    for (const auto& message : messages->getMessageBuffer()) texts += message.text + "\n";
    return texts;
  }
};

}  // namespace qent_test
