#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEConstraintRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"

// The resource side of the executor, which the driver, the state handler and
// the action handler call at fixed points: per-step resources, field-of-view
// states and profile actions, constraints, data stores and their initial
// state, transfers and deletions, the files layer, latency periods and passes.

// Resources and profiles.
void TEComputeResources();
void TECheckFOVStates();
int TECheckProfileAction(int action, IRActionDef_t* entry);
double TECheckStateValue(TETrackedValue_t* tracked, YRKBool_t present, double value);
DRProfileValue_t* TECreatePowerProfileEntry(IRActionDef_t* entry, double time, double value);
DRProfileValue_t* TECreateDataRateProfileEntry(IRActionDef_t* entry, double time, double value);

// Constraints. TEConstraintsComputed: the in-force flags were computed at least
// once; TETransientConstraints: they must be recomputed at the next check.
extern YRKBool_t TEConstraintsComputed;
extern YRKBool_t TETransientConstraints;
int TECreateConstraints();
void TEInitialiseConstraints();
void TECleanupConstraints();
int TEGetConstraintID(const char* experimentLabel, const char* constraintLabel);
void TECheckIfViolated(TEConstraint_t* constraint, DRConstraint_t* definition);
int TECheckConstraints();
void TECheckEventConstraints();
// The start (previous 0, now violated) or the end of a violation: its conflict
// and the plugin triggers of the constraint.
void TEReportConstraintTransition(TEConstraint_t* constraint, YRKBool_t previous);
// The matrix of a rectangular field of view: columns x axis, up axis, boresight.
void DRSetupFOVMatrix(const DRFOV_t* fov, double matrix[3][3]);

// Data stores: the timeline's initial state, priorities, latency, change records.
int TEUpdateMemory(const char* experimentLabel, double memory, double accumulated);
int TEUpdateDataStore(const char* storeLabel, const char* experimentLabel, double fillIncrement,
                      double accumulatedIncrement);
int TEUpdateDataStorePriority(const char* storeLabel, const char* experimentLabel, int priority);
void TEUpdateDataStoreFile(IRInitDsFile_t* initRecord);
void TEUpdateDataStoreParamId(const char* storeLabel, const char* experimentLabel, const char* parameterLabel,
                              const char* kind);
void TEUpdateDSLatency(TEDataStore_t* store, YRKBool_t immediate);
void TEResetDataStoreChanges();
void TEUpdateFTSDataVolume(TEFTS_t* fts, double volumeBytes);
// The next packet size of a store (bytes): the head of its packet-size queue,
// else -1 without a download queue, else the size of the file taken from the
// queue (0.125 for an empty file).
double TEDequeuePacketSize(TEDataStore_t* store, YRKBool_t markDone);
void TEEnqueuePacketSize(TEDataStore_t* store, double sizeBytes);

// Memory resources: one step's volume (megabytes) of one flow through one
// processing stage; rate in bits per second (0 for data-volume entries).
// pidVolume and definitionVolume are optional accumulators of the stage.
typedef enum { TE_STAGE_GENERATION = 0, TE_STAGE_TRANSPORT = 1, TE_STAGE_DOWNLINK = 2 } TEProcessingStage_t;
void TEUpdateMemoryResources(TEExperiment_t* experiment, const TEFlowData_t* flow, TEProcessingStage_t stage,
                             double* pidVolume, double* definitionVolume, double volume, double rate);
// The totals check: store and local-memory overflows; with fullCheck (the
// once-per-step check after the step's resources) also the power model, the
// data-bus limits and the resource reports. Transfers and deletions within a
// step check with fullCheck 0.
void TECheckTotalResources(YRKBool_t fullCheck);
// Grants the experiment's FTS requests against the fills of their stores.
void TECheckFTSDataVolumes(TEExperiment_t* experiment);
// The first data bus with that label (case-insensitive); -1 when none.
int TEGetDataBusID(const char* label);

// Transfers, deletions and the files layer.
void TETransferData(int experiment, int sourceStore, int targetStore, double startTime, double endTime,
                    double volumeBytes);
void TETransferFile(int experiment, int sourceStore, int targetStore);
void TEDeleteData(int experiment, int store, double volumeBytes);
void TEOpenFile(TEDataStore_t* store, const char* name);
void TECloseFile(TEDataStore_t* store, const char* name);
void TEMoveFile(int experiment, int sourceStore, int targetStore, const char* name);
void TEDeleteFile(int experiment, int store, const char* name);

// Latency periods and passes.
void TENewLatencyPeriod();
void TEStartOfPass();
void TEEndOfPass();
void TECompleteLatencyPeriods();
void TECompletePasses();
void TECompleteOverflows();
