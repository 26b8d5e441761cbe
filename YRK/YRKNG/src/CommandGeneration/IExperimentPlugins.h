#pragma once

#include <string>

namespace yrkng {

class ITimeline;
class TimelineEntryInstance;

// What the input-reader extension asks of the experiment plugins: whether a
// function is registered, the timeline and PTR callbacks, and the end of
// loading. The plugin interface implements it; the extension does not own it.
class IExperimentPlugins {
 public:
  virtual ~IExperimentPlugins() = default;
  // The two texts of a "LoadExpLibrary:" item.
  virtual bool loadLibrary(const std::string& first, const std::string& second) = 0;
  virtual bool isTimelineFunctionRegistered(const std::string& experiment, const std::string& function) = 0;
  virtual bool isPTRFunctionRegistered(const std::string& experiment, const std::string& function) = 0;
  // False: the plugin refused (the run stops).
  virtual bool callTimelineCallbacks(const std::string& experiment, const std::string& function,
                                     TimelineEntryInstance* instance, ITimeline* timeline) = 0;
  virtual std::string callPTRCallbacks(const std::string& experiment, const std::string& function,
                                       TimelineEntryInstance* instance) = 0;
  virtual void finaliseExperimentPlugins() = 0;
};

}  // namespace yrkng
