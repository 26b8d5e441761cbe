#pragma once

// What the configuration's checks and generation settings ask of the
// experiment descriptions. The description reader sits above this module: it
// registers its lookups when it starts reading (DescriptionReaderInitialise),
// which every run that has descriptions passes first. Before that nothing is
// found, as no description is loaded.

struct DRExperiment_s;

// What the resource checks need of an experiment's data flow.
typedef enum {
  CR_FLOW_OTHER = 0,
  CR_FLOW_DOWNLINK,  // data flows from the experiment (FROM, FROM_DS, FROM_FTS)
  CR_FLOW_SCIENCE    // data flows into the experiment (TO, TO_DS)
} CRExperimentFlow_t;

typedef struct {
  struct DRExperiment_s* (*experiment)(const char* label);
  const void* (*mode)(const char* experiment, const char* mode);
  const void* (*module)(const char* experiment, const char* module);
  const void* (*moduleState)(const char* experiment, const char* module, const char* moduleState);
  const void* (*action)(const char* experiment, const char* action);
  const void* (*dataBus)(const char* dataBus);
  int (*nrOfExperiments)();
  const struct DRExperiment_s* (*experimentAt)(int index);
  const char* (*label)(const struct DRExperiment_s* experiment);
  CRExperimentFlow_t (*flow)(const struct DRExperiment_s* experiment);
  double (*localMemory)(const struct DRExperiment_s* experiment);
} CRDescriptionLookups_t;

void CRRegisterDescriptionLookups(const CRDescriptionLookups_t& lookups);
// The registered lookups; each member null until the description reader
// registers, and the accessors below then answer as for no description.
struct DRExperiment_s* CRDescribedExperiment(const char* label);
const void* CRDescribedMode(const char* experiment, const char* mode);
const void* CRDescribedModule(const char* experiment, const char* module);
const void* CRDescribedModuleState(const char* experiment, const char* module, const char* moduleState);
const void* CRDescribedAction(const char* experiment, const char* action);
const void* CRDescribedDataBus(const char* dataBus);
int CRNrOfDescribedExperiments();
const struct DRExperiment_s* CRDescribedExperimentAt(int index);
const char* CRDescribedExperimentLabel(const struct DRExperiment_s* experiment);
CRExperimentFlow_t CRDescribedExperimentFlow(const struct DRExperiment_s* experiment);
double CRDescribedLocalMemory(const struct DRExperiment_s* experiment);
