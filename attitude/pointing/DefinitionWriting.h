#pragma once

// The pieces that the writers of positions, surfaces, directions and blocks
// share; included by their sources only.

#include "attitude/pointing/NamedReference.h"
#include "attitude/pointing/XmlOutput.h"

#include <ostream>
#include <string>

namespace sims {

class EnvironmentHandler;

// indent, "<element" and, when the definition has a name of its own, its name attribute.
inline void writeDefinitionHead(std::ostream& os, const NamedReference& definition, const std::string& element,
                                const std::string& indent) {
  os << indent << '<' << element;
  std::string name;
  if (definition.getCurrentName(name)) {
    os << ' ' << xmlAttribute("name", name);
  }
}

// Ends an opening tag as an empty element that only refers to `reference`.
inline void writeReferenceTail(std::ostream& os, const std::string& reference) {
  os << ' ' << xmlAttribute("ref", reference) << " />" << endls;
}

// The head; for a definition that refers to another by name, the whole
// element, and then true.
inline bool writeHeadOrReference(std::ostream& os, const NamedReference& definition, const std::string& element,
                                 const std::string& indent) {
  writeDefinitionHead(os, definition, element, indent);
  std::string reference;
  if (!definition.getReferenceName(reference)) {
    return false;
  }
  writeReferenceTail(os, reference);
  return true;
}

// Environment names for the writers and the dumps; false, with the
// environment's own error, when the id names nothing (or there is no
// environment to ask).
bool environmentFrameName(const EnvironmentHandler* environment, int id, std::string& name);
bool environmentObjectName(const EnvironmentHandler* environment, int id, std::string& name);

}  // namespace sims
