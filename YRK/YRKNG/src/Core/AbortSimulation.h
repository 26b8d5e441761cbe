#pragma once

#include <stdexcept>
#include <string>

namespace yrkng {

// Thrown by the plugin interfaces when a plugin asks to stop the running
// simulation (their abortSimulation call); the experiment-engine facade
// catches it, logs a fatal message and cleans up. A plugin may throw it
// itself where the library matches the plugin's type information, which the
// macOS library, with its own hidden C++ runtime, does not: there the call
// is the plugin's way to stop.
class abort_simulation : public std::runtime_error {
public:
  explicit abort_simulation(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace yrkng
