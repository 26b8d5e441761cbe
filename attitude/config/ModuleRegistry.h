#pragma once

#include "attitude/config/ModuleRegistryIF.h"

namespace sims {

// The registry of one attitude module. It points at the units and owns none:
// the module facade creates, registers and deletes them.
class ModuleRegistry : public ModuleRegistryIF {
public:
  ModuleRegistry() = default;

  // Each overload fills its slot, replacing what was there. The environment
  // slot has no overload: units reach the environment through the handler.
  void registerUnit(SPICEWrapperIF* unit) { spiceWrapper = unit; }
  void registerUnit(MessageHandler* unit) { messageHandler = unit; }
  void registerUnit(ConfigHandler* unit) { configHandler = unit; }
  void registerUnit(EnvironmentHandler* unit) { environmentHandler = unit; }
  void registerUnit(BlockHandler* unit) { blockHandler = unit; }
  void registerUnit(SlewEstimator* unit) { slewEstimator = unit; }
  void registerUnit(AttitudeHandler* unit) { attitudeHandler = unit; }
  void registerUnit(TimelineHandler* unit) { timelineHandler = unit; }
  void registerUnit(ExtEventTimeline* unit) { extEventTimeline = unit; }

  SPICEWrapperIF* getSPICEWrapperIF() const override { return spiceWrapper; }
  EnvironmentIF* getEnvironmentIF() const override { return environment; }
  MessageHandler* getMessageHandler() const override { return messageHandler; }
  ConfigHandler* getConfigHandler() const override { return configHandler; }
  EnvironmentHandler* getEnvironmentHandler() const override { return environmentHandler; }
  BlockHandler* getBlockHandler() const override { return blockHandler; }
  SlewEstimator* getSlewEstimator() const override { return slewEstimator; }
  AttitudeHandler* getAttitudeHandler() const override { return attitudeHandler; }
  TimelineHandler* getTimelineHandler() const override { return timelineHandler; }
  ExtEventTimeline* getExtEventTimeline() const override { return extEventTimeline; }

private:
  SPICEWrapperIF* spiceWrapper = nullptr;
  EnvironmentIF* environment = nullptr;
  MessageHandler* messageHandler = nullptr;
  ConfigHandler* configHandler = nullptr;
  EnvironmentHandler* environmentHandler = nullptr;
  BlockHandler* blockHandler = nullptr;
  SlewEstimator* slewEstimator = nullptr;
  AttitudeHandler* attitudeHandler = nullptr;
  TimelineHandler* timelineHandler = nullptr;
  ExtEventTimeline* extEventTimeline = nullptr;
};

}  // namespace sims
