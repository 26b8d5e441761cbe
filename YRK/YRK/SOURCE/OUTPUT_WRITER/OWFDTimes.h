#pragma once

#include <string>

// Texts of the times of the operations-centre request blocks: dates, relative
// times, event times ("LABEL_0001 delta") and the output-window limits.

struct IRTimelineEntry_s;
struct IREventEntry_s;

// Time format of the block texts: the PTR form with strict output, else the POR form.
std::string OWFDDateText(double date);
std::string OWFDRelativeText(double seconds);
// "%s_%04d %s": the label upper-cased, the count and the delta as relative time.
std::string OWFDEventText(const char* label, int count, double delta);
// The event text of an event reference moved by `shift` seconds; a moved
// reference is normalised against the input events when the lists were
// resolved to an event.
std::string OWFDShiftedEventText(const struct IREventEntry_s* event, double shift);

// The texts of the output-window start and end.
void OWFormatFDStartTime(char* text);
void OWFormatFDEndTime(char* text);
// The window limits, when defined and known (an unresolved event is unknown).
bool OWFDWindowStart(double& time);
bool OWFDWindowEnd(double& time);
