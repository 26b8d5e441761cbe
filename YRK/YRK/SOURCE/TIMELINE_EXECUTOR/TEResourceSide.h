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

// Constraints.
int TECreateConstraints();
void TEInitialiseConstraints();
void TECleanupConstraints();
int TEGetConstraintID(const char* experimentLabel, const char* constraintLabel);
void TECheckIfViolated(TEConstraint_t* constraint, DRConstraint_t* definition);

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
