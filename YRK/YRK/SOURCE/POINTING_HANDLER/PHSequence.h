#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// What the reading check and the merger share: the time tolerance, the
// experiment comparison and the refusals they both report.

// Start times closer than this count as the same start.
#define PH_START_TOLERANCE 0.9999

// Experiments of two requests; a request without one stands for the science
// operations centre.
bool PHSameExperiment(const IRPointingDef_t* a, const IRPointingDef_t* b);
// The relative time of a time-tagged entry.
double PHEntryTime(const IRTimelineEntry_s* entry);

typedef enum {
  PH_END_AT_START = 0,     // an END with no request before it
  PH_END_INCOMPATIBLE,     // an END of another pointing
  PH_EXPLICIT_END,         // an END after a request that has its duration
  PH_EXPERIMENTS_DIFFER,   // an END of another experiment
  PH_SAME_START,           // a start within the tolerance of the previous one
  PH_START_INSIDE          // a start inside the previous request
} PHSequenceFault_t;

// The error with its explanations and the lines of the two requests; `trace`
// is the error's trace kind (the reading check traces, the merger does not).
void PHReportSequenceFault(PHSequenceFault_t fault, int trace, const IRTimelineEntry_s* previous,
                           const IRTimelineEntry_s* entry);

// Links an event-relative START and the END that follows it, when the two are
// the same pointing and neither has a partner yet.
void PHLinkEventPair(IRTimelineEntry_s* start, IRTimelineEntry_s* end);
