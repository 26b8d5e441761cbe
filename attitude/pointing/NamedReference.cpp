/*
 * Stores the names, state flags and source traces of a definition, with each optional value paired
 * with a flag that tells whether it is set. The state flags are chained through their setters, so
 * a change of reference name runs from setIsResolved to setIsEvaluated and on to the dynamic flag.
 * Copying and assignment share one helper that turns the source's name into a reference.
 */
#include "attitude/pointing/NamedReference.h"

#include "attitude/config/ModuleRegistryIF.h"

namespace sims {

// A null registry is accepted and leaves the block handler null.
NamedReference::NamedReference(const ModuleRegistryIF* registry)
    : blockHandler(registry != nullptr ? registry->getBlockHandler() : nullptr) {}

NamedReference::NamedReference(const NamedReference& other) : blockHandler(other.blockHandler) {
  copyReference(other);
}

NamedReference& NamedReference::operator=(const NamedReference& other) {
  if (this != &other) {
    blockHandler = other.blockHandler;
    copyReference(other);
  }
  return *this;
}

NamedReference::~NamedReference() = default;

// The source's own name wins over its reference: a source named A that refers to B gives a copy
// that refers to A. A source with neither clears the reference the destination had.
void NamedReference::copyReference(const NamedReference& other) {
  if (other.hasCurrentName) {
    hasReferenceName = true;
    referenceName = other.currentName;
  } else if (other.hasReferenceName) {
    hasReferenceName = true;
    referenceName = other.referenceName;
  } else {
    hasReferenceName = false;
    referenceName.clear();
  }
  resolved = other.resolved;
  evaluated = other.evaluated;
  dynamic = other.dynamic;
  predefined = other.predefined;
}

bool NamedReference::evaluateDefinition() {
  setIsEvaluated(true);
  return true;
}

// An unset name comes back as an empty string, so the return value, not the text, tells whether a
// name exists.
bool NamedReference::getCurrentName(std::string& name) const {
  name = hasCurrentName ? currentName : std::string();
  return hasCurrentName;
}

void NamedReference::setCurrentName(const std::string& name) {
  currentName = name;
  hasCurrentName = true;
}

void NamedReference::resetCurrentName() {
  currentName.clear();
  hasCurrentName = false;
}

bool NamedReference::getReferenceName(std::string& name) const {
  name = hasReferenceName ? referenceName : std::string();
  return hasReferenceName;
}

void NamedReference::setReferenceName(const std::string& name) {
  referenceName = name;
  hasReferenceName = true;
  // Setting the same name again also drops the resolved state.
  resetIsResolved();
}

void NamedReference::resetReferenceName() {
  referenceName.clear();
  hasReferenceName = false;
  resetIsResolved();
}

// Setting true leaves the other flags as they are; only false is passed on down the chain.
void NamedReference::setIsResolved(bool flag) {
  resolved = flag;
  if (!flag) {
    resetIsEvaluated();
  }
}

void NamedReference::resetIsResolved() { setIsResolved(false); }

void NamedReference::setIsEvaluated(bool flag) {
  evaluated = flag;
  if (!flag) {
    dynamic = false;
  }
}

void NamedReference::resetIsEvaluated() { setIsEvaluated(false); }

void NamedReference::setFileAndLineTrace(const std::string& file, int line) {
  setFileTrace(file);
  setLineTrace(line);
}

void NamedReference::setFileTrace(const std::string& file) {
  fileTrace = file;
  hasFileTrace = true;
}

void NamedReference::setLineTrace(int line) {
  lineTrace = line;
  hasLineTrace = true;
}

bool NamedReference::getFileTrace(std::string& file) const {
  file = fileTrace;
  return hasFileTrace;
}

bool NamedReference::getLineTrace(int& line) const {
  line = lineTrace;
  return hasLineTrace;
}

void NamedReference::resetFileTrace() {
  fileTrace.clear();
  hasFileTrace = false;
}

void NamedReference::resetLineTrace() {
  lineTrace = 0;
  hasLineTrace = false;
}

void NamedReference::resetAllTracing() {
  resetFileTrace();
  resetLineTrace();
}

}  // namespace sims
