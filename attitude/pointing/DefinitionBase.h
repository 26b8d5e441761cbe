#pragma once

#include "attitude/config/MessageHandlerIF.h"
#include "attitude/pointing/NamedReference.h"

#include <string>

namespace sims {

class EnvironmentHandler;

// What the pointing definitions share beyond the named reference: the message
// settings of the kind (copied with the definition) and the resolution of a
// reference through the block handler's store.
class DefinitionBase : public NamedReference, protected MessageHandlerIF {
protected:
  DefinitionBase(const ModuleRegistryIF* registry, const char* prefix);
  // Copying takes the named-reference part by its own rules and the message settings.
  DefinitionBase(const DefinitionBase& other);
  DefinitionBase& operator=(const DefinitionBase& other);
  ~DefinitionBase() override;

  static EnvironmentHandler* environmentOf(const ModuleRegistryIF* registry);
  // Reports the error, then the context in which it happened; false.
  bool reportFailure(const std::string& error, const std::string& context) const;

  // The first steps of resolution: false when there is nothing to follow
  // (already resolved, or no reference name, which marks it resolved).
  bool referenceToFollow(std::string& name);
  // The rest (defined in ReferenceResolution.h): `target` is what the store
  // holds under the reference name, or null; it is resolved and evaluated,
  // then `takeOver` copies it into this definition. A chain of names that
  // leads back to a definition being resolved is refused instead of recursing.
  template <class Kind, class TakeOver>
  bool followReference(Kind* target, const char* kind, const std::string& name, TakeOver takeOver);

private:
  // Set while this definition follows its reference; never copied.
  bool resolving = false;
};

}  // namespace sims
