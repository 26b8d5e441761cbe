#pragma once

#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Whether a pointing request has a block form in the operations centre's
// flight-dynamics request format (selected by the settings USE_KIB_PTR_FORMAT
// and USE_XRB_PTR_FORMAT, else the plain format), and where it lies against
// the operations-centre output window of the input reader.

struct IRTimelineEntry_s;
struct IRPointingDef_s;

// 1 when the request has a block form. `skip` (may be null) is set to 1 for
// an event-relative END request, written as the end of its START request, and
// to 0 when the request passes every test; `query` 1 relaxes the timing tests.
YRKBool_t OWPTRCheckVOXAFD(struct IRTimelineEntry_s* entry, YRKBool_t* skip, YRKBool_t query);
// For a pointing entry the check as a query; 1 for every other entry.
extern "C" YRKBool_t OWPTRIsVOXAFDCompatible(struct IRTimelineEntry_s* entry);
// 1 when the request's end (its start when `atStart` is 1) is known and at or
// before the known window start; `afterEnd` is set to 1 when that time is
// known and after the known window end. Unresolved events never clip.
YRKBool_t OWCheckFDEndTime(struct IRTimelineEntry_s* entry, struct IRPointingDef_s* def, YRKBool_t atStart,
                           YRKBool_t* afterEnd);
