#pragma once

// The resolution steps that every kind of definition shares; included by the
// kinds' sources only.

#include "attitude/pointing/DefinitionBase.h"

#include <string>

namespace sims {

template <class Kind, class TakeOver>
bool DefinitionBase::followReference(Kind* target, const char* kind, const std::string& name, TakeOver takeOver) {
  const std::string failure = std::string("Cannot resolve ") + kind + " definition " + name;
  if (resolving) {
    // A chain of names came back here: following it again would never end.
    reportError(failure, static_cast<const NamedReference*>(this), 0.0);
    reportInfo("Circular chain of definition references", nullptr, 0.0);
    return false;
  }
  if (target == nullptr) {
    reportError(failure, static_cast<const NamedReference*>(this), 0.0);
    return false;
  }
  struct Scope {
    bool& flag;
    explicit Scope(bool& f) : flag(f) { flag = true; }
    ~Scope() { flag = false; }
  } scope(resolving);
  if (!target->resolveReference() || !target->evaluateDefinition()) {
    return false;
  }
  takeOver(*target);
  setIsResolved(true);
  return true;
}

}  // namespace sims
