#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEVolumes.h"

// One flow's volume of the step on its way through a processing stage: who
// holds the data, who receives them and the bus they cross. Shared by the
// stages of the memory update and the downlinks of stage 2.
struct TEStageFlow {
  TEExperiment_t* experiment;  // the producing (or downlinking) experiment
  const TEFlowData_t* flow;
  double factor;               // compression factor, 1 when none
  double volume;               // megabytes of the step
  double rate;                 // bits per second, 0 for data-volume entries
  TEResources_t* holder;       // whose accumulated volume counts what left
  TEExperiment_t* target;      // the experiment the flow names, null when none
  TEDataStore_t* store;        // the store the flow names, null when none
  TEResources_t* receiver;     // the memory or store on the far side, null when none
  TEDataBus_t* bus;            // null when the flow crosses no bus
};

// `amount` megabytes as the flow sees them (f times that in the store) leave a
// store or memory for the downlink: its fill falls, its accumulated volume and
// the holder's grow, and the bus carries their share of the rate.
void TETakeForDownlink(TEStageFlow& flow, TEResources_t* source, double amount);
// The part of the downlink rate left for non-housekeeping data shrinks by what
// a housekeeping store sends.
void TECorrectHousekeepingRate(TEStageFlow& flow, const TEDataStore_t* source, double amount);
// A store with latency pending found empty is marked drained, so that the
// latency update can close its items.
void TEMarkDrainedWhenEmpty(TEDataStore_t* store);

// Stage 2 of a FROM, FROM_DS or FROM_FTS flow.
void TEDownlinkStage(TEStageFlow& flow);
// The downlinks of a mass memory with `capacity` megabytes of the step.
void TEFTSDownlink(TEStageFlow& flow, double capacity);
void TEPacketDownlink(TEStageFlow& flow, double capacity);
