#pragma once

#include "interface/outputs/OverlayMgr.h"
#include "interface/planmanager/ISimulationSubscriber.h"
#include "interface/session/SessionConfiguration.h"

namespace sims {

// Conversions of the session's data packs and of the plan manager's step
// record into the overlay manager's records.
class DataPackHelper {
public:
  // The file path, the time step and every field in order; the pack's own
  // type (CSV or CALLBACK) is not carried. Throws as convertDataField does.
  static Overlays::OverlayMgr::dataPack_s convertDataPack(const ::dataPack_s& dataPack);
  // Throws std::runtime_error "Invalid overlayId: " + the mnemonic for an
  // overlay field whose mnemonic is not in the catalogue.
  static Overlays::OverlayMgr::dataPackField_s convertDataField(const ::dataPackField_s& field);
  static Overlays::OverlayMgr::dataPackTimestepData_s convertSimData(
      const ISimulationSubscriber::simulationTimestepData_s& data);
};

}  // namespace sims
