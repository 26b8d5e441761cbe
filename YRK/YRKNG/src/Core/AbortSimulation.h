#pragma once

#include <stdexcept>
#include <string>

namespace yrkng {

// Thrown by the plugin interfaces when a plugin asks to stop the running
// simulation; the experiment-engine facade catches it, logs a fatal message
// and cleans up.
class abort_simulation : public std::runtime_error {
public:
  explicit abort_simulation(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace yrkng
