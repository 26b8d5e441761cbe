#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// Whether a pointing request has a block form in the operations centre's
// flight-dynamics request format (selected by the settings USE_KIB_PTR_FORMAT
// and USE_XRB_PTR_FORMAT, else the plain format), and where it lies against
// the operations-centre output window of the input reader.

struct IRTimelineEntry_s;
struct IRPointingDef_s;

// The block format the settings select.
enum OWFDFormat_e { OW_FD_PLAIN, OW_FD_KIB, OW_FD_XRB };
OWFDFormat_e OWGetFDFormat();
// A raster point: a NADIR request, power optimised, without track angles,
// with a MOSAIC_TYPE (in the KIB format only; 0 in the others).
int OWFDRasterPoint(const struct IRPointingDef_s* def);
// The request's start (its time, or its event's resolved time) or end (the
// start plus the scan duration of a valid scan, else plus DURATION, else the
// resolved time of its END request's event), relative to the pointing
// reference date; false when unknown.
bool OWFDRequestTime(const struct IRTimelineEntry_s* entry, bool atStart, double& time);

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

// Writes the block of a pointing request of a type-1 PTR file (a MOSAIC block
// for a raster scan, the scan's lines for its later points), followed by a
// block per radio-science item; with `radioScience` only the block of `item`.
// `previous` is the request written before (the slew origin), `next` the next
// request with a block form; `separator` asks for a separating line first.
// Returns 1 when the request lies outside the output window and nothing was
// written, else 0.
int OWPTRWriteVOXAFD(FILE* file, struct IRTimelineEntry_s* entry, struct IRTimelineEntry_s* previous,
                     struct IRTimelineEntry_s* next, YRKBool_t separator, YRKBool_t radioScience,
                     PTRRadioScience_t* item);
