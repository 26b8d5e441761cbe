#pragma once

#include <cstdio>
#include <string>

// The conflicts of a step: the list in "conflicts.out", the markers next to
// the action lines and the MTL command budget of "MTL_resources.out".

// Which MTL conflicts a marker call writes: all, only the first (not
// recovered) one, or all but the first.
enum OWMTLOption_t { OW_MTL_ALL = 0, OW_MTL_FIRST = 1, OW_MTL_BUT_FIRST = 2 };

// Writes the executor's conflicts from `start` to "conflicts.out"; above 0 it
// also marks them in "actions.out" and "timeline.out".
void OWReportConflicts(int start);
// Marker lines of the selected conflicts: "# <time> *** Conflict [..]: .. ***"
// (long form) or "# ^-- *** Conflict [..]: .. *** --^".
void OWWriteConflicts(FILE* file, bool longForm, const std::string& time, bool mtlOnly, OWMTLOption_t option, int start);
// One line of "MTL_resources.out".
void OWReportMTLResources(FILE* file, bool hasTime, double time, bool limitDefined, unsigned limit, unsigned commands,
                          bool totalKnown, unsigned total, bool redundantKnown, unsigned redundant,
                          const unsigned* experimentTotals, const unsigned* experimentCommands);
// The step's line of the closed MTL period, when the executor closed one.
void OWReportClosedMTLPeriod();
// The number of action lines written in the step, for the marker form.
void OWSetWrittenActions(int actions, int timelineActions);
