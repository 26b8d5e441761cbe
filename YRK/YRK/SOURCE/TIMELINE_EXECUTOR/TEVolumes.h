#pragma once

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStateRecords.h"

// Volumes of the resource side, in megabytes.

// A volume whose magnitude is below this is no data at all.
constexpr double TEVolumeTolerance = 1e-12;

// The value, or 0 when its magnitude is below TEVolumeTolerance.
double TESnapVolume(double value);

// The fill (memory) of a memory block, or of a data store.
inline double& TEFillOf(TEResources_t* block) { return block->value[TE_RES_MEMORY]; }
inline double& TEFillOf(TEDataStore_t* store) { return TEFillOf(&store->resources); }
inline double TEFillOf(const TEDataStore_t* store) { return store->resources.value[TE_RES_MEMORY]; }
