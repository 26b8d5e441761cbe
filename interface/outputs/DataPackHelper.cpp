#include "interface/outputs/DataPackHelper.h"

#include <stdexcept>

namespace sims {

using Overlays::OverlayMgr;

OverlayMgr::dataPack_s DataPackHelper::convertDataPack(const ::dataPack_s& dataPack) {
  OverlayMgr::dataPack_s converted;
  converted.filePath = dataPack.filePath;
  converted.timeStep = dataPack.timeStep;
  for (const ::dataPackField_s& field : dataPack.fields) converted.fields.push_back(convertDataField(field));
  return converted;
}

OverlayMgr::dataPackField_s DataPackHelper::convertDataField(const ::dataPackField_s& field) {
  OverlayMgr::dataPackField_s converted;
  converted.type = static_cast<std::int32_t>(field.type);
  converted.label = field.label;
  if (field.type == dataPackFieldType_e::TIME) {
    // A time field keeps only its format; whatever else the session gave is ignored.
    converted.format = field.format;
    return converted;
  }
  converted.overlayId = OverlayMgr::parseOverlayMnemonic(field.overlayId);
  if (converted.overlayId == Overlays::NO_OVERLAY) throw std::runtime_error("Invalid overlayId: " + field.overlayId);
  converted.precision = field.precision;
  converted.vector = field.vector;
  converted.hixEventIndex = field.hixEventIndex;
  converted.hixEventMode = static_cast<std::int32_t>(field.hixEventMode);
  converted.parameter1 = field.parameter1;
  converted.parameter2 = field.parameter2;
  converted.unit = field.unit;
  return converted;
}

OverlayMgr::dataPackTimestepData_s DataPackHelper::convertSimData(
    const ISimulationSubscriber::simulationTimestepData_s& data) {
  OverlayMgr::dataPackTimestepData_s converted;
  converted.time = data.time;
  converted.powerValues = data.powerValues;
  converted.attitude = data.attitudeData;
  converted.attitudeDataConfig = data.attitudeDataConfig;
  converted.hixAvailable = data.isAgeAvailable;
  converted.eseAvailable = data.isEseAvailable;
  converted.yrkAvailable = data.isIseAvailable;
  converted.attitudeValid = data.isAttitudeValid;
  converted.solarFlux = data.solarFluxAtSpc;
  return converted;
}

}  // namespace sims
