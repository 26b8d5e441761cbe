#pragma once

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTypes.h"

// The resolution of event-relative timeline entries and pointing requests into
// absolute entries, one for each matching event occurrence, with the
// propagation delay of their time references; the lookups of single counted
// occurrences; the reverse conversion to the closest event; and the pointing
// steps (flight-dynamics range, custom and GSEP blocks, pointing flags,
// inertialise events). Every message goes to the handler's buffer.

struct IRTimelineEntry_s;
struct IREventEntry_s;

// Once per loaded timeline; the facade passes 1 and 0.
void EHResolveEvents(YRKBool_t resolveToTime, YRKBool_t resolveToClosest);
// The timeline header's event-relative time range to absolute times.
void EHResolveToAbsHeader();

// A deep copy of an entry appended to its list (timeline or pointing requests);
// null only when memory ran out.
struct IRTimelineEntry_s* EHCloneEntry(struct IRTimelineEntry_s* entry, EHInputEntryType_t type);
// Rewrites a reference (occurrence `count` of the state plus `delta`) onto the
// nearest occurrence of that state; 1 when count and delta were replaced.
int EHNormaliseEvent(const char* stateLabel, int* count, double* delta);
// Absolute times to references to the closest occurrence of the configured
// "Resolve_to_event": the header's range, the custom records, or every entry.
void EHResolveToClosestEvent(YRKBool_t forHeader, YRKBool_t forCustom, YRKBool_t unused);
void EHResolveToRelHeader(YRKBool_t publish);

// Pointing: custom attitude blocks and their coverage, inertialise events.
void EHResolveCustomPointing();
void EHValidateCustomPointing();
void EHResolveInertialiseEvents();
int EHCheckCustomData();
// Whether the errors so far stay below the execution level and the handler is
// not in its error state.
bool EHBelowExecutionLevel();
int EHCheckGSEPData();
