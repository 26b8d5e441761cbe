#pragma once

// What the configuration reader uses of the experiment engine's description
// reader. The description reader module defines these functions; the
// experiment record carries the fields the configuration reader reads, and the
// description reader may add fields after them. Records keep their addresses
// for the whole run.

#define DR_LABEL_SIZE 40

enum {
  DR_DATAFLOW_NONE = 0,
  DR_DATAFLOW_TO = 1,
  DR_DATAFLOW_FROM = 2,
  DR_DATAFLOW_TO_DS = 3,
  DR_DATAFLOW_FROM_DS = 4,
  DR_DATAFLOW_FROM_FTS = 5,
  DR_DATAFLOW_COMPRESS = 7,
  DR_DATAFLOW_RESET = 8,
  DR_DATAFLOW_COMPRESS_DS = 9,
  DR_DATAFLOW_RESET_DS = 10,
  DR_DATAFLOW_TO_FLOW = 11
};

typedef struct DRExperiment_s {
  char label[DR_LABEL_SIZE];
  int dataflow;        // "Dataflow" of the description, 0 when not given
  double localMemory;  // "Local_memory", 0 when not given
} DRExperiment_t;

typedef struct DRMode_s DRMode_t;
typedef struct DRModule_s DRModule_t;
typedef struct DRModuleState_s DRModuleState_t;
typedef struct DRAction_s DRAction_t;
typedef struct DRDataBus_s DRDataBus_t;

DRExperiment_t* DRGetExperimentL(const char* experiment);
DRMode_t* DRGetModeL(const char* experiment, const char* mode);
DRModule_t* DRGetModuleL(const char* experiment, const char* module);
DRModuleState_t* DRGetModuleStateL(const char* experiment, const char* module, const char* moduleState);
DRAction_t* DRGetActionL(const char* experiment, const char* action);
DRDataBus_t* DRGetDataBusL(const char* dataBus);
int DRGetNrOfExperiments();
DRExperiment_t* DRGetExperiment(int index);
