// Values of the experiment-engine overlays, read as the timeline executor left
// them after its step for the time.
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "interface/engines/interfaces/ExperimentEngineQueries.h"
#include "interface/outputs/OutputText.h"
#include "interface/outputs/OverlayMgr.h"
#include "interface/reporting/JsonText.h"

namespace Overlays {

namespace {

double resource(const void* block, int member) { return static_cast<const double*>(block)[member]; }

}  // namespace

void OverlayMgr::checkIseModuleAvailable(OverlayID_e overlay, const dataPackTimestepData_s& step) const {
  availableExperiment(overlay, step);
}

IExperimentEngineQueries& OverlayMgr::availableExperiment(OverlayID_e overlay,
                                                          const dataPackTimestepData_s& step) const {
  IExperimentEngineQueries* queries = experiment();
  if (!step.yrkAvailable || !queries) {
    throw std::runtime_error("Unable to compute " + mnemonicOf(overlay) + " data, YRK is disabled.");
  }
  return *queries;
}

double OverlayMgr::getYrkTotalValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  const double* totals = queries.getTotalResources();
  switch (field.overlayId) {
    case TOTAL_POWER:
      return totals[ResourceBlock::POWER];
    case TOTAL_DR_UP:
      return totals[ResourceBlock::DATA_RATE_UP];
    case TOTAL_DR_DOWN:
      return totals[ResourceBlock::DATA_RATE_DOWN];
    case TOTAL_MEMORY:
      return totals[ResourceBlock::MEMORY];
    case TOTAL_ACCUM:
      return totals[ResourceBlock::ACCUMULATED];
    case TOTAL_AVAIL_DOWNLINK:
      return queries.getAvailableDownlink() / 1000.0;
    default:
      throw std::runtime_error("Overlay Id is not supported by getYrkTotalValue(): " + mnemonicOf(field.overlayId));
  }
}

double OverlayMgr::getYrkResourceReport(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  return availableExperiment(field.overlayId, step).getResourceReportValue(field.parameter1);
}

double OverlayMgr::getYrkExperimentValue(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  const OverlayID_e overlay = field.overlayId;
  if (overlay == EXP_DATAFLOW) {
    double rate = 0.0;
    if (!field.source || !queries.getDataflowRate(field.source, rate)) {
      throw std::runtime_error("EXP_DATAFLOW overlay data not available for experiment: " + field.parameter1);
    }
    return rate;
  }
  if (!field.source || overlay < EXP_POWER || overlay > EXP_ACCUM) {
    throw std::runtime_error("Error while computing getYrkExperimentValue(): " + mnemonicOf(overlay));
  }
  switch (overlay) {
    case EXP_POWER:
      // Only the power follows a module named in parameter2.
      return resource(field.secondarySource ? field.secondarySource : field.source, ResourceBlock::POWER);
    case EXP_DR_UP:
      return resource(field.source, ResourceBlock::DATA_RATE_UP);
    case EXP_DR_DOWN:
      return resource(field.source, ResourceBlock::DATA_RATE_DOWN);
    case EXP_MEMORY:
      return resource(field.source, ResourceBlock::MEMORY);
    default:
      return resource(field.source, ResourceBlock::ACCUMULATED);
  }
}

double OverlayMgr::getYrkExperimentHouseKeepingValue(const dataPackField_s& field,
                                                     const dataPackTimestepData_s& step) const {
  availableExperiment(field.overlayId, step);
  if (!field.source || !field.secondarySource) {
    throw std::runtime_error("Error while computing getYrkExperimentHouseKeepingValue()");
  }
  return *static_cast<const double*>(field.source) + *static_cast<const double*>(field.secondarySource);
}

double OverlayMgr::getYrkExperimentDatastoreValue(const dataPackField_s& field,
                                                  const dataPackTimestepData_s& step) const {
  availableExperiment(field.overlayId, step);
  if (field.source && field.overlayId == DS_MEMORY) return resource(field.source, ResourceBlock::MEMORY);
  if (field.source && field.overlayId == DS_ACCUM) return resource(field.source, ResourceBlock::ACCUMULATED);
  throw std::runtime_error("Overlay Id is not supported by getYrkExperimentDatastoreValue(): " +
                           mnemonicOf(field.overlayId));
}

double OverlayMgr::getYrkExperimentStateParamValue(const dataPackField_s& field,
                                                   const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  if (field.source) {
    const StateParamValue_s value = queries.getStateParamValue(field.source);
    switch (value.type) {
      case 1:
      case 2:
      case 3:
        return value.unsignedValue;
      case 4:
        return value.signedValue;
      case 5:
      case 9:
      case 10:
        return value.realValue;
      default:
        break;
    }
  }
  throw std::runtime_error("Error while computing getYrkExperimentStateParamValue(): " + mnemonicOf(field.overlayId));
}

double OverlayMgr::getYrkTotalDataBusRate(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  return availableExperiment(field.overlayId, step).getTotalDataBusRate();
}

double OverlayMgr::getYrkDataBusRate(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  if (!field.source) {
    throw std::runtime_error("Error while computing getYrkDataBusRate(): " + mnemonicOf(field.overlayId));
  }
  return queries.getDataBusRate(field.source);
}

double OverlayMgr::getYrkMtlTcs(const dataPackField_s& field, const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  if (!field.parameter1.empty()) getYrkExperimentId(field.parameter1, field.overlayId);
  return queries.getYrkMtlTcs(field.parameter1);
}

std::string OverlayMgr::getYrkExperimentDatastoreFiles(const dataPackField_s& field,
                                                       const dataPackTimestepData_s& step) const {
  const IExperimentEngineQueries& queries = availableExperiment(field.overlayId, step);
  if (field.overlayId != YRK_DS_FILES || !field.source) {
    throw std::runtime_error("Overlay Id is not supported by getYrkExperimentDatastoreFiles(): " +
                             mnemonicOf(field.overlayId));
  }
  nlohmann::json files = nlohmann::json::array();
  for (const DataStoreFile_s& file : queries.getDataStoreFiles(field.source)) {
    files.push_back({{"closingDate", queries.getFileDateStr(file.closingTime)},
                     {"creationDate", queries.getFileCreationDateStr(file)},
                     {"deleteDate", queries.getFileDateStr(file.deletionTime)},
                     {"downlinkDate", queries.getFileDateStr(file.downlinkTime)},
                     {"downlinkStartDate", queries.getFileDateStr(file.downlinkStartTime)},
                     {"fileName", file.name},
                     // Sizes of 2 GiB and more keep their value instead of wrapping.
                     {"fileSize", sims::OutputText::truncatedBytes(file.size)}});
  }
  return jsonToCsvString(qent::compactJson(files));
}

}  // namespace Overlays
