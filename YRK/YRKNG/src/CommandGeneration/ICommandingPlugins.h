#pragma once

#include <cstdint>
#include <string>

namespace yrkng {

class IEnv;
class ITimeline;

// What the input-reader extension asks of the commanding plugins: loading
// their libraries, finding and running their timeline-modification functions.
// The plugin interface implements it; the extension does not own it.
class ICommandingPlugins {
 public:
  virtual ~ICommandingPlugins() = default;
  virtual bool addCallbackLibrary(const std::string& name) = 0;
  // The row of a registered function; false when no plugin registered it.
  virtual bool getPluginFunc(const std::string& name, uint32_t& row) = 0;
  // False: the plugin refused (the run stops).
  virtual bool executePluginFunc(uint32_t row, int origin, ITimeline* timeline) = 0;
  virtual void initialiseEvents() = 0;
  virtual void reset() = 0;
  virtual void registerEnvironment(IEnv* environment) = 0;
  virtual std::string getFunctionName(uint32_t row) = 0;
  virtual std::string getPluginName(uint32_t row) = 0;
};

}  // namespace yrkng
