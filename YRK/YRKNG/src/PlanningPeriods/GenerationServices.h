#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHFeedback.h"
#include "YRK/YRK/SOURCE/MDB_HANDLER/MHTimelineFiles.h"
#include "YRK/YRKNG/src/CommandGeneration/FilteredTimeline.h"

// What file-set generation uses of its neighbours: the MDB handler's host
// feedback and resource-profile generation, and the command-generation
// layer's filtered view of the input timeline.
