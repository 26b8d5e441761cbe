#pragma once

// Latency periods and downlink passes as the output writer and plugins read them.

// The number of latency periods opened so far (0 before the first).
int TEGetNrOfLatencyPeriods();
// The start of a latency period, seconds relative to the timeline reference
// date; 0 for an index outside 0 .. TEGetNrOfLatencyPeriods() - 1.
double TEGetLatencyPeriodTime(int index);
// Closes the pass in progress at the current date.
void TEClosePass();
