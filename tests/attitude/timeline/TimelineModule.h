#pragma once

#include "attitude/extevents/ExtEventTimeline.h"
#include "attitude/timeline/TimelineHandler.h"
#include "tests/attitude/MessageLines.h"
#include "tests/attitude/generation/AttitudeModule.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qent_test {

// A timeline handler over the attitude module of the orbit environment, with
// an external-event store, its settings loaded and the environment notified,
// as the module facade sets it up. Block definitions made here live as long
// as the fixture.
struct TimelineModule : AttitudeModule {
  using Lines = std::vector<std::string>;
  using Block = sims::BlockDefinition;

  sims::ExtEventTimeline events;
  std::unique_ptr<sims::TimelineHandler> timeline;
  std::vector<std::unique_ptr<Block>> definitions;

  TimelineModule() {
    using namespace sims::ConfigDefinitions;
    setDouble(PID_AC_WOLDURATION, 600.0);
    setDouble(PID_AC_FLIPDURATION, 300.0);
    pointing.module.registry.registerUnit(&events);
    timeline = std::make_unique<sims::TimelineHandler>(&pointing.module.registry);
    pointing.module.registry.registerUnit(timeline.get());
    timeline->loadSettings();
    timeline->notifyEnvironmentInitialised();
    clearMessages();
  }
  ~TimelineModule() { timeline.reset(); }

  // After parameters changed: the settings of every unit read again.
  void reloadAll() {
    reload();
    timeline->loadSettings();
    clearMessages();
  }

  // An inertial pointing along (x, y, z), owned by the fixture.
  Block* inertialDefinition(double x, double y, double z) {
    definitions.push_back(inertialBlock(x, y, z));
    return definitions.back().get();
  }
  Block* own(std::unique_ptr<Block> definition) {
    definitions.push_back(std::move(definition));
    return definitions.back().get();
  }
  // Appends a block of the definition (times of 0 are open); false when refused.
  bool add(Block* definition, double start, double end) {
    return timeline->appendPointingBlock(sims::PointingBlock(definition, start, end, nullptr));
  }
  bool addSlew() { return timeline->appendPointingBlock(sims::PointingBlock(0.0, 0.0)); }

  Lines messages() const { return messageLines(*pointing.module.messages, "TimelineHandler"); }
  // The kinds and times of the timeline's entries: "S" for a slew, "B" for a block.
  std::vector<std::pair<std::string, std::pair<double, double>>> entries() const {
    std::vector<std::pair<std::string, std::pair<double, double>>> result;
    for (int i = 0; i < timeline->getNrOfPointingBlocks(); ++i) {
      const sims::PointingBlock* b = timeline->getPointingBlock(i);
      result.push_back({b->getBlockReference() == sims::BlockReference::SLEW ? "S" : "B",
                        {b->getStartTime(), b->getEndTime()}});
    }
    return result;
  }
};

}  // namespace qent_test
