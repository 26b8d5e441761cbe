#pragma once

namespace sims {

class SPICEWrapperIF;
class EnvironmentIF;
class MessageHandler;
class ConfigHandler;
class EnvironmentHandler;
class BlockHandler;
class SlewEstimator;
class AttitudeHandler;
class TimelineHandler;
class ExtEventTimeline;

// How the units of one attitude module reach each other. A getter answers null
// until the matching unit is registered.
class ModuleRegistryIF {
public:
  virtual ~ModuleRegistryIF() {}

  virtual SPICEWrapperIF* getSPICEWrapperIF() const = 0;
  virtual EnvironmentIF* getEnvironmentIF() const = 0;
  virtual MessageHandler* getMessageHandler() const = 0;
  virtual ConfigHandler* getConfigHandler() const = 0;
  virtual EnvironmentHandler* getEnvironmentHandler() const = 0;
  virtual BlockHandler* getBlockHandler() const = 0;
  virtual SlewEstimator* getSlewEstimator() const = 0;
  virtual AttitudeHandler* getAttitudeHandler() const = 0;
  virtual TimelineHandler* getTimelineHandler() const = 0;
  virtual ExtEventTimeline* getExtEventTimeline() const = 0;
};

}  // namespace sims
