#pragma once

#include <string>

namespace sims {

class BlockHandler;
class ModuleRegistryIF;

// Root of every pointing definition (positions, surfaces, directions, blocks).
// A definition may have a name of its own and may instead refer to another
// definition of its kind by name. It becomes usable in two lazy steps:
// resolution follows the name and copies the target's data in, evaluation
// checks and prepares the data. Every data getter of a kind resolves and
// evaluates first; every data setter clears the evaluated state; changing the
// reference name clears the resolved state.
class NamedReference {
public:
  explicit NamedReference(const ModuleRegistryIF* registry);
  // A copy has no name and no traces of its own: it refers to the source by
  // the source's name (or to what the source referred to) and keeps the
  // source's resolved, evaluated, dynamic and predefined flags.
  NamedReference(const NamedReference& other);
  // As the copy, but the destination keeps its own name and traces.
  NamedReference& operator=(const NamedReference& other);
  virtual ~NamedReference();

  virtual bool resolveReference() = 0;
  // Marks the definition evaluated; every kind overrides it.
  virtual bool evaluateDefinition();
  // Resolution and then evaluation; true when both succeed.
  bool resolve_and_evaluate() { return resolveReference() && evaluateDefinition(); }

  bool getCurrentName(std::string& name) const;
  void setCurrentName(const std::string& name);
  void resetCurrentName();
  bool hasName() const { return hasCurrentName; }

  bool getReferenceName(std::string& name) const;
  void setReferenceName(const std::string& name);
  void resetReferenceName();

  bool getIsResolved() const { return resolved; }
  bool getIsEvaluated() const { return evaluated; }
  bool getIsDynamic() const { return dynamic; }
  bool getIsPredefined() const { return predefined; }
  // Clearing resolved also clears evaluated and dynamic.
  void setIsResolved(bool flag);
  void resetIsResolved();
  // Clearing evaluated also clears dynamic.
  void setIsEvaluated(bool flag);
  void resetIsEvaluated();
  void setIsDynamic(bool flag) { dynamic = flag; }
  void resetIsDynamic() { dynamic = false; }
  void setIsPredefined(bool flag) { predefined = flag; }
  void resetIsPredefined() { predefined = false; }

  void setFileAndLineTrace(const std::string& file, int line);
  void setFileTrace(const std::string& file);
  void setLineTrace(int line);
  bool getFileTrace(std::string& file) const;
  bool getLineTrace(int& line) const;
  void resetFileTrace();
  void resetLineTrace();
  void resetAllTracing();

protected:
  BlockHandler* getBlockHandlerRef() const { return blockHandler; }

private:
  void copyReference(const NamedReference& other);

  BlockHandler* blockHandler;
  bool hasCurrentName = false;
  std::string currentName;
  bool hasReferenceName = false;
  std::string referenceName;
  bool resolved = false;
  bool evaluated = false;
  bool dynamic = false;
  bool predefined = false;
  bool hasFileTrace = false;
  std::string fileTrace;
  bool hasLineTrace = false;
  int lineTrace = 0;
};

}  // namespace sims
