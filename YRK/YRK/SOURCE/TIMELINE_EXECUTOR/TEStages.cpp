#include <algorithm>
#include <cmath>
#include <string>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActionState.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEDataStores.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEErrorHandler.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStageFlow.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

// The memory update of one flow in one processing stage. Stage 0 books what an
// experiment generates for itself (its local memory, what it sends straight on,
// compression); stage 1 moves the data into the memory or store of the target
// (through a PID, a bus, the open file of a files-layer store); stage 2 takes
// them out again for the downlink. Volumes are megabytes as the producer sees
// them: a compressing flow stores 1/f of them.

namespace {

void add(double* accumulator, double amount) {
  if (accumulator != nullptr) *accumulator += amount;
}

double& accumulatedOf(TEResources_t* block) { return block->value[TE_RES_ACCUMULATED]; }

// What can be drawn from the holder's fill: the volume, at most its fill.
double drawFromHolder(TEStageFlow& flow) {
  double& fill = TEFillOf(flow.holder);
  const double taken = std::max(0.0, std::min(flow.volume, fill));
  fill = TESnapVolume(fill - taken);
  return taken;
}

// Data written into a files-layer store go into its open file. Without one,
// the Error names who produced the data, in which mode and the timeline line
// that set that mode: the line before which the planner has to open a file.
void writeIntoFile(TEDataStore_t* store, double amount, const TEExperiment_t* producer) {
  TEFile_t* file = TEGetOpenFile(store);
  if (file == nullptr) {
    char date[88];
    YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 0, 0, date, TECurrentDateTime);
    const int severity = TEShallStopOnFilesLayerError() != 0 ? YRK_SEVERITY_ERROR : YRK_SEVERITY_WARNING;
    std::string origin;
    if (producer != nullptr) {
      origin = std::string(" (data of experiment ") + producer->label;
      const bool inMode = producer->noModes == 0 && producer->modeLabel[0] != '\0';
      if (inMode) origin += std::string(" in mode ") + producer->modeLabel;
      origin += ": no file of the store is open; open one before the data start)";
      const TETimelinePlace_t& place = producer->modePlace;
      if (inMode && place.file[0] != '\0')
        origin += std::string(" (in file ") + place.file + " at line " + std::to_string(place.line) + ")";
    }
    TEReportErrorString2(severity, "Datarate outside a file at '%s' for datastore: %s", date,
                         (std::string(store->description->label) + origin).c_str());
    return;
  }
  TEGrowOpenFile(store, file, amount * TEBytesPerMegaByte);
}

void generationStage(TEStageFlow& flow) {
  const int type = flow.flow->flowType;
  if ((type == DR_DATAFLOW_NONE || type == DR_DATAFLOW_MASS_MEMORY) && flow.flow->kind == TE_FLOW_DIRECT) {
    accumulatedOf(flow.holder) += flow.volume / flow.factor;
  } else if (type == DR_DATAFLOW_COMPRESS || type == DR_DATAFLOW_COMPRESS_DS) {
    double& fill = TEFillOf(flow.holder);
    fill = TESnapVolume(fill - (1.0 - 1.0 / flow.factor) * flow.volume);
  }
}

void transportStage(TEStageFlow& flow, double* pidVolume, double* definitionVolume) {
  const int type = flow.flow->flowType;
  const bool viaLocal = flow.flow->kind == TE_FLOW_VIA_LOCAL;
  if (type == DR_DATAFLOW_NONE && viaLocal) {
    accumulatedOf(flow.holder) += drawFromHolder(flow) / flow.factor;
    return;
  }
  if (type != DR_DATAFLOW_TO && type != DR_DATAFLOW_TO_DS) return;
  const double taken = viaLocal ? drawFromHolder(flow) : flow.volume;
  const double stored = taken / flow.factor;
  // Housekeeping sent to its own store is not counted as the experiment's
  // output unless all its data go there.
  if (flow.flow->housekeeping == 0 || flow.experiment->defaultToHousekeeping != 0)
    accumulatedOf(flow.holder) += stored;
  if (flow.receiver != nullptr) TEFillOf(flow.receiver) += stored;
  add(pidVolume, stored);
  add(definitionVolume, stored);
  if (flow.store != nullptr && flow.store->filesLayer != 0) writeIntoFile(flow.store, stored, flow.experiment);
  if (flow.rate > 0.0) {
    const double share = taken * flow.rate / flow.volume / flow.factor;
    if (flow.receiver != nullptr) flow.receiver->value[TE_RES_AVG_UPLOAD] += share;
    if (flow.bus != nullptr) flow.bus->rate += share;
  }
}

// Finds who holds and who receives the flow's data; false after an internal
// error of a flow that names no valid target.
bool resolve(TEStageFlow& flow) {
  const TEFlowData_t* data = flow.flow;
  flow.factor = data->hasFactor != 0 ? data->factor : 1.0;
  flow.holder = &flow.experiment->resources;
  if (data->experiment >= 0 && data->experiment < TENrOfExperiments) {
    flow.target = TEExperiment[data->experiment];
    if (data->dataStore >= 0 && data->dataStore < flow.target->nrOfDataStores) {
      flow.store = flow.target->dataStores[data->dataStore];
      if (data->flowType == DR_DATAFLOW_COMPRESS_DS)
        flow.holder = &flow.store->resources;
      else
        flow.receiver = &flow.store->resources;
    } else if (data->flowType == DR_DATAFLOW_TO && flow.target->nrOfDataStores > 0) {
      TEReportInternalError(2078);
      return false;
    } else {
      flow.receiver = &flow.target->resources;
    }
  }
  if (flow.rate > 0.0 && data->viaBus != 0 && data->dataBus >= 0 && data->dataBus < TENrOfDataBuses)
    flow.bus = TEDataBus[data->dataBus];
  return true;
}

}  // namespace

double TESnapVolume(double value) { return std::fabs(value) < TEVolumeTolerance ? 0.0 : value; }

void TEUpdateMemoryResources(TEExperiment_t* experiment, const TEFlowData_t* flow, TEProcessingStage_t stage,
                             double* pidVolume, double* definitionVolume, double volume, double rate) {
  if (volume == 0.0) return;
  if (flow->kind == TE_FLOW_NONE || flow->kind == TE_FLOW_TO_EXPERIMENT || flow->kind == TE_FLOW_UNMAPPED) {
    TEReportInternalError(2113);
    return;
  }
  if (flow->kind == TE_FLOW_TO_LOCAL) {
    if (stage == TE_STAGE_GENERATION) {
      experiment->resources.value[TE_RES_MEMORY] += volume;
      add(definitionVolume, volume);
    }
    return;
  }
  TEStageFlow stageFlow = {experiment, flow, 1.0, volume, rate, nullptr, nullptr, nullptr, nullptr, nullptr};
  if (!resolve(stageFlow)) return;
  switch (stage) {
    case TE_STAGE_GENERATION:
      generationStage(stageFlow);
      break;
    case TE_STAGE_TRANSPORT:
      transportStage(stageFlow, pidVolume, definitionVolume);
      break;
    case TE_STAGE_DOWNLINK:
      TEDownlinkStage(stageFlow);
      break;
  }
}
