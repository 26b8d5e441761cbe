#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "interface/outputs/DataPackSchedule.h"
#include "interface/outputs/OverlayMgr.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/session/SessionConfiguration.h"

class ISimulationEngines;

namespace sims {

// Turns one data pack of type "CALLBACK" into compact JSON messages to the
// host: the start and end of the simulation, the field values at the data
// pack's time step, the start and end of the pointing blocks seen at those
// steps, and the experiment engine's event-state changes. A negative answer of
// the host stops the run: the operation throws std::runtime_error.
class SimulationCallbackSubscriber : public ISimulationSubscriber {
public:
  using Callback = int (*)(std::string);

  // Converts the pack; throws std::runtime_error for a field the overlays
  // cannot serve, and for a field whose header would replace a member of the
  // messages ("id", "type", "startTime") or of another field.
  SimulationCallbackSubscriber(const ::dataPack_s& dataPack, Callback const& callback, ISimulationEngines* planManager);
  ~SimulationCallbackSubscriber() override;

  void onSimulationStart(AbsTime startTime, AbsTime endTime) override;
  void onSimulationTimestep(simulationTimestepData_s data) override;
  void onSimulationEnd(AbsTime endTime) override;
  void onEventStateChanged(simulationEventState_t state) override;

  void onPtrBlockStart(const PointingBlock* block);
  void onPtrBlockEnd(const PointingBlock* block);
  void convertBlockToJson(const PointingBlock* block, nlohmann::json* message) const;

  // True when the whole text reads as one decimal number.
  static bool is_number(const std::string& text);

private:
  nlohmann::json newMessage(const char* type) const;
  void send(const nlohmann::json& message, const char* operation);
  void checkHeaders() const;

  std::unique_ptr<Overlays::OverlayMgr> overlays_;
  ISimulationEngines* planManager_;
  DataPackSchedule schedule_;
  const PointingBlock* currentBlock_ = nullptr;
  TimelineDefinitions::BlockType_e currentBlockType_ = TimelineDefinitions::BLOCK_UNDEFINED;
  Callback callback_;
};

}  // namespace sims
