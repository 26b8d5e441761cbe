// The description reader's lookups, as it registered them.
#include "YRK/YRK/SOURCE/CONFIG_READER/CRDescriptionLookups.h"

namespace {

CRDescriptionLookups_t CRRegisteredDescriptionLookups{};

}  // namespace

void CRRegisterDescriptionLookups(const CRDescriptionLookups_t& lookups) { CRRegisteredDescriptionLookups = lookups; }

#define CR_DESCRIBED(member, absent, ...) \
  (CRRegisteredDescriptionLookups.member != nullptr ? CRRegisteredDescriptionLookups.member(__VA_ARGS__) : absent)

struct DRExperiment_s* CRDescribedExperiment(const char* label) { return CR_DESCRIBED(experiment, nullptr, label); }
const void* CRDescribedMode(const char* experiment, const char* mode) {
  return CR_DESCRIBED(mode, nullptr, experiment, mode);
}
const void* CRDescribedModule(const char* experiment, const char* module) {
  return CR_DESCRIBED(module, nullptr, experiment, module);
}
const void* CRDescribedModuleState(const char* experiment, const char* module, const char* moduleState) {
  return CR_DESCRIBED(moduleState, nullptr, experiment, module, moduleState);
}
const void* CRDescribedAction(const char* experiment, const char* action) {
  return CR_DESCRIBED(action, nullptr, experiment, action);
}
const void* CRDescribedDataBus(const char* dataBus) { return CR_DESCRIBED(dataBus, nullptr, dataBus); }
int CRNrOfDescribedExperiments() {
  return CRRegisteredDescriptionLookups.nrOfExperiments != nullptr ? CRRegisteredDescriptionLookups.nrOfExperiments()
                                                                   : 0;
}
const struct DRExperiment_s* CRDescribedExperimentAt(int index) { return CR_DESCRIBED(experimentAt, nullptr, index); }
const char* CRDescribedExperimentLabel(const struct DRExperiment_s* experiment) {
  return CR_DESCRIBED(label, "", experiment);
}
CRExperimentFlow_t CRDescribedExperimentFlow(const struct DRExperiment_s* experiment) {
  return CR_DESCRIBED(flow, CR_FLOW_OTHER, experiment);
}
double CRDescribedLocalMemory(const struct DRExperiment_s* experiment) {
  return CR_DESCRIBED(localMemory, 0.0, experiment);
}

#undef CR_DESCRIBED
