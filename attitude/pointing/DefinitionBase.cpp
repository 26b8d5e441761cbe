#include "attitude/pointing/DefinitionBase.h"

#include "attitude/config/ModuleRegistryIF.h"

namespace sims {

DefinitionBase::DefinitionBase(const ModuleRegistryIF* registry, const char* prefix)
    : NamedReference(registry), MessageHandlerIF(registry) {
  setMessagePrefix(prefix);
}

DefinitionBase::DefinitionBase(const DefinitionBase& other) : NamedReference(other), MessageHandlerIF(other) {}

DefinitionBase& DefinitionBase::operator=(const DefinitionBase& other) {
  NamedReference::operator=(other);
  MessageHandlerIF::operator=(other);
  return *this;
}

DefinitionBase::~DefinitionBase() = default;

EnvironmentHandler* DefinitionBase::environmentOf(const ModuleRegistryIF* registry) {
  return registry != nullptr ? registry->getEnvironmentHandler() : nullptr;
}

bool DefinitionBase::reportFailure(const std::string& error, const std::string& context) const {
  reportError(error, 0.0);
  reportInfo(context, 0.0);
  return false;
}

bool DefinitionBase::referenceToFollow(std::string& name) {
  if (getIsResolved()) {
    return false;
  }
  if (!getReferenceName(name)) {
    setIsResolved(true);
    return false;
  }
  return true;
}

}  // namespace sims
