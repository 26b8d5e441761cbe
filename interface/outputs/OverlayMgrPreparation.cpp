// Preparation of the data-pack fields at the start of a simulation: rounding,
// unit factor and the experiment-engine records each field reads.
#include <cmath>
#include <stdexcept>

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/outputs/OverlayMgr.h"

namespace Overlays {

namespace {

// "<what> '<name>' for overlayId: M", or "Undefined <what> for overlayId: M"
// when the name is empty.
[[noreturn]] void throwUnknown(const std::string& invalid, const std::string& undefined, const std::string& name,
                               OverlayID_e overlay) {
  if (!name.empty()) throw std::runtime_error(invalid + " '" + name + "' for overlayId: " + mnemonicOf(overlay));
  throw std::runtime_error(undefined + " for overlayId: " + mnemonicOf(overlay));
}

}  // namespace

void OverlayMgr::notifyEnvironmentReady() {
  for (dataPackField_s& field : fields_) prepareField(field);
}

void OverlayMgr::prepareField(dataPackField_s& field) const {
  field.precisionScale = std::pow(10.0, field.precision);
  field.source = nullptr;
  field.secondarySource = nullptr;
  if (!field.unit.empty()) resolveUnit(field);
  if (field.type != 0) resolveSource(field);
}

void OverlayMgr::resolveUnit(dataPackField_s& field) const {
  const std::string mnemonic = mnemonicOf(field.overlayId);
  const std::string base = getDefaultFieldUnit(field);
  if (base.empty()) throw std::runtime_error("Unit specification not supported for overlayId: " + mnemonic);
  const IExperimentEngineQueries* queries = experiment();
  if (!queries || queries->findUnitDefIndex(base) < 0) {
    throw std::runtime_error("Unconvertible base unit '" + base + "' for overlayId: " + mnemonic);
  }
  double factor = 1.0;
  if (!queries->getConvertedValue(1.0, base, field.unit, factor)) {
    throw std::runtime_error("Invalid unit '" + field.unit + "' for overlayId: " + mnemonic);
  }
  field.unitFactor = factor;
}

void OverlayMgr::resolveSource(dataPackField_s& field) const {
  const OverlayID_e overlay = field.overlayId;
  const IExperimentEngineQueries* queries = experiment();
  switch (overlay) {
    case EXP_POWER:
    case EXP_DR_UP:
    case EXP_DR_DOWN:
    case EXP_MEMORY:
    case EXP_ACCUM:
      field.source = getYrkExperiment(field.parameter1, overlay);
      if (!field.parameter2.empty()) {
        field.secondarySource = getYrkExperimentModule(field.parameter1, field.parameter2, overlay);
      }
      return;
    case EXP_DATAFLOW:
      field.source = queries ? queries->findDataflowDef(field.parameter1, field.parameter2) : nullptr;
      if (!field.source) {
        throw std::runtime_error("Invalid dataflow '" + field.parameter2 + "' for overlayId: " + mnemonicOf(overlay));
      }
      return;
    case HK_DATA_VOLUME: {
      getYrkExperiment(field.parameter1, overlay);
      const double* first = nullptr;
      const double* second = nullptr;
      queries->getHouseKeepingAccumulators(field.parameter1, first, second);
      field.source = first;
      field.secondarySource = second;
      return;
    }
    case DS_MEMORY:
    case DS_ACCUM:
    case YRK_DS_FILES: {
      const int index = getYrkExperimentId(field.parameter1, overlay);
      const IExperimentEngineQueries::Record store = queries->findDS(index, field.parameter2);
      if (!store)
        throwUnknown("Invalid experiment datastore", "Undefined experiment datastore", field.parameter2, overlay);
      field.source = overlay == YRK_DS_FILES ? store : queries->getDataStoreResources(store);
      return;
    }
    case STATE_PARAM:
      getYrkExperimentId(field.parameter1, overlay);
      field.source = queries->getStateParam(field.parameter1, field.parameter2);
      if (!field.source) {
        throwUnknown("Invalid experiment state parameter", "Undefined experiment state parameter", field.parameter2,
                     overlay);
      }
      return;
    case DATA_BUS_RATE:
      field.source = queries ? queries->getDataBus(field.parameter1) : nullptr;
      if (!field.source) throwUnknown("Invalid data bus", "Undefined data bus", field.parameter1, overlay);
      return;
    default:
      return;
  }
}

const double* OverlayMgr::getYrkExperiment(const std::string& experimentName, OverlayID_e overlay) const {
  const IExperimentEngineQueries* queries = experiment();
  const double* resources = queries ? queries->getExperimentResources(experimentName) : nullptr;
  if (!resources) throwUnknown("Invalid experiment", "Undefined experiment", experimentName, overlay);
  return resources;
}

int OverlayMgr::getYrkExperimentId(const std::string& experimentName, OverlayID_e overlay) const {
  const IExperimentEngineQueries* queries = experiment();
  const int index = queries ? queries->getExperimentId(experimentName) : -1;
  if (index < 0) throwUnknown("Invalid experiment", "Undefined experiment", experimentName, overlay);
  return index;
}

const double* OverlayMgr::getYrkExperimentModule(const std::string& experimentName, const std::string& module,
                                                 OverlayID_e overlay) const {
  const IExperimentEngineQueries* queries = experiment();
  const double* resources = queries ? queries->getModuleResources(experimentName, module) : nullptr;
  if (resources) return resources;
  // An unknown experiment names itself before the module does.
  getYrkExperimentId(experimentName, overlay);
  throwUnknown("Invalid module name", "Undefined module name", module, overlay);
}

}  // namespace Overlays
