// The overlay manager as a container: fields, headers, units and the texts it
// shares with the writers.
#include "interface/outputs/OverlayMgr.h"

#include <utility>

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/engines/interfaces/SimulationEngines.h"

namespace Overlays {

std::string mnemonicOf(OverlayID_e overlay) {
  if (overlay < 0 || overlay >= OVERLAY_COUNT) return std::string();
  return OverlayMnemonics[overlay];
}

OverlayMgr::OverlayMgr(dataPack_s dataPack, ISimulationEngines* engine)
    : filePath_(std::move(dataPack.filePath)),
      timeStep_(dataPack.timeStep),
      fields_(std::move(dataPack.fields)),
      engine_(engine) {}

std::string OverlayMgr::getDefaultFieldUnit(const dataPackField_s& field) const {
  if (field.type == 0 || field.overlayId < 0 || field.overlayId >= OVERLAY_COUNT) return field.format;
  return DefaultValueUnits[field.overlayId];
}

std::string OverlayMgr::getFieldHeader(const dataPackField_s& field) const {
  if (!field.label.empty()) return field.label;
  if (field.type == 0) return "time";
  std::string header = mnemonicOf(field.overlayId);
  if (!field.parameter1.empty()) {
    header += "_" + field.parameter1;
    if (!field.parameter2.empty()) header += "_" + field.parameter2;
  }
  return header;
}

std::string OverlayMgr::getFieldUnit(const dataPackField_s& field) const {
  if (field.type == 0) return field.format;
  if (field.overlayId == STATE_PARAM && field.source) {
    std::string unit;
    if (const IExperimentEngineQueries* queries = experiment()) {
      if (queries->getStateParamUnit(field.source, unit)) return unit;
    }
  }
  std::string unit = getDefaultFieldUnit(field);
  if (!unit.empty() && !field.unit.empty()) unit = field.unit;
  return unit;
}

OverlayID_e OverlayMgr::parseOverlayMnemonic(const std::string& mnemonic) {
  for (int id = 0; id < OVERLAY_COUNT; ++id) {
    if (mnemonic == OverlayMnemonics[id]) return static_cast<OverlayID_e>(id);
  }
  return NO_OVERLAY;
}

std::string OverlayMgr::getBlockTypeStr(sims::TimelineDefinitions::BlockType_e type) {
  switch (type) {
    case sims::TimelineDefinitions::BLOCK_UNDEFINED:
      return "UNDEFINED";
    case sims::TimelineDefinitions::BLOCK_POINTING:
      return "POINTING";
    case sims::TimelineDefinitions::BLOCK_SLEW:
      return "SLEW";
  }
  return std::string();
}

std::string OverlayMgr::getPointingModeStr(const IPointingBlockQueries* blocks, const sims::PointingBlock* block) {
  // A step without a block, or a run that cannot describe its blocks, names no reference.
  if (!blocks || !block) return "UNKNOWN_REF";
  std::string name = blocks->getReferenceBlockName(*block);
  if (!name.empty()) return name;
  if (!blocks->hasBlockDefinition(*block)) return "UNKNOWN_REF";
  if (blocks->getCurrentName(*block, name) || blocks->getReferenceName(*block, name)) return name;
  int mode = 0;
  if (blocks->getPointingMode(*block, mode) && mode >= 0 && mode < POINTING_MODE_COUNT) {
    return std::string(PointingModes[mode]) + "(" + blocks->getMissionPointingModeAsStr(*block) + ")";
  }
  return blocks->getMissionPointingModeAsStr(*block);
}

std::string OverlayMgr::jsonToCsvString(const std::string& text) {
  std::string cell = "\"";
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      cell += ' ';
    } else if (c == '"') {
      cell += "\"\"";
    } else {
      cell += c;
    }
  }
  return cell + "\"";
}

IExperimentEngineQueries* OverlayMgr::experiment() const { return engine_ ? engine_->getExperimentQueries() : nullptr; }

}  // namespace Overlays
