// The lookups the configuration reader, below this module, makes in the
// descriptions (CONFIG_READER/CRDescriptionLookups.h), registered when a
// reading starts.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRDescriptionLookups.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DescriptionReader.h"

namespace {

CRExperimentFlow_t flowOf(const DRExperiment_t* experiment) {
  switch (experiment->dataflow) {
    case DR_DATAFLOW_FROM:
    case DR_DATAFLOW_FROM_DS:
    case DR_DATAFLOW_FROM_FTS:
      return CR_FLOW_DOWNLINK;
    case DR_DATAFLOW_TO:
    case DR_DATAFLOW_TO_DS:
      return CR_FLOW_SCIENCE;
    default:
      return CR_FLOW_OTHER;
  }
}

}  // namespace

void DRRegisterConfigLookups() {
  CRRegisterDescriptionLookups({
      [](const char* label) -> DRExperiment_s* { return DRGetExperimentL(label); },
      [](const char* experiment, const char* mode) -> const void* { return DRGetModeL(experiment, mode); },
      [](const char* experiment, const char* module) -> const void* { return DRGetModuleL(experiment, module); },
      [](const char* experiment, const char* module, const char* state) -> const void* {
        return DRGetModuleStateL(experiment, module, state);
      },
      [](const char* experiment, const char* action) -> const void* { return DRGetActionL(experiment, action); },
      [](const char* dataBus) -> const void* { return DRGetDataBusL(dataBus); },
      DRGetNrOfExperiments,
      [](int index) -> const DRExperiment_s* { return DRGetExperiment(index); },
      [](const DRExperiment_s* experiment) -> const char* { return experiment->label; },
      flowOf,
      [](const DRExperiment_s* experiment) { return experiment->localMemory; },
  });
}
