#pragma once

#include "attitude/config/EnvironmentIF.h"
#include "attitude/config/HIXObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sims {
class MessageHandlerIF;
}

namespace simulator {

// Turns the configured environment objects and frames into the environment
// set-up, finding the reference object and frame and the Sun, Earth, target
// and spacecraft entries. Items are added in order with indices 0, 1, 2 ...
// per kind. It can also furnish a kernel, which it unloads on destruction.
class EnvironmentMgrBase {
public:
  EnvironmentMgrBase(const EnvironmentMgrBase&) = delete;
  EnvironmentMgrBase& operator=(const EnvironmentMgrBase&) = delete;

  // Throw std::runtime_error; the set-up keeps what was added before.
  void addHixObject(const model::HIXObject& object, int index);
  void addHixFrame(const model::HIXFrame& frame, int index);

  // The pending SPICE error as short message + ": " + long message; the error state is kept.
  static std::string getSpiceErrorMsg();

  const sims::EnvironmentIF::EnvironmentSetup_s& getEnvironmentSetup() const { return environmentSetup; }
  const std::vector<std::string>& getEnvObjectNames() const { return envObjectNames; }
  const std::vector<std::string>& getEnvFrameNames() const { return envFrameNames; }
  int getRefObjectIdx() const { return refObjectIdx; }
  int getRefFrameIdx() const { return refFrameIdx; }

protected:
  EnvironmentMgrBase() = default;
  // Unloads the furnished kernel and clears the kernel pool.
  ~EnvironmentMgrBase();

  // Empties the set-up's lists and sets its indices to -1, then furnishes a
  // non-empty kernel path; throws with the SPICE message when it is refused.
  // What the load's finishing of a killed commit changed is a warning of
  // `messages` (when given).
  void prepareSetup(const std::string& kernelPath, const sims::MessageHandlerIF* messages);
  // Throws unless both reference indices are set.
  void checkReferences() const;

  sims::EnvironmentIF::EnvironmentSetup_s environmentSetup;
  std::vector<std::string> envObjectNames;
  std::vector<std::string> envFrameNames;
  int refObjectIdx = -1;
  int refFrameIdx = -1;
  std::string kernelFile;
};

// The manager over a SPICE wrapper that it owns by value and a SPICE
// environment that it creates once a kernel is furnished. The environment
// type is constructed from (wrapper pointer, message interface) and accepts
// the set-up through setEnvironmentSetup.
template <class SpiceWrapper, class SpiceEnvironment>
class EnvironmentMgr : public EnvironmentMgrBase {
public:
  EnvironmentMgr() = default;

  // Prepares a new set-up; with a kernel path, furnishes it and creates the environment.
  void init(sims::MessageHandlerIF* messages, const std::string& kernelPath) {
    prepareSetup(kernelPath, messages);
    if (!kernelPath.empty()) environment = std::make_unique<SpiceEnvironment>(&spiceWrapper, messages);
  }

  // Hands the set-up to the environment; needs an environment from init.
  bool onEnvironmentSetupReady() {
    checkReferences();
    if (!environment) throw std::runtime_error("No SPICE environment: no kernel was furnished.");
    return environment->setEnvironmentSetup(environmentSetup, envObjectNames, envFrameNames, refObjectIdx,
                                            refFrameIdx);
  }

  SpiceEnvironment* getEnvironment() const { return environment.get(); }

private:
  SpiceWrapper spiceWrapper;
  std::unique_ptr<SpiceEnvironment> environment;
};

}  // namespace simulator
