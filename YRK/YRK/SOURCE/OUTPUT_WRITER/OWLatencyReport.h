#pragma once

#include <cstdio>

// "DS_latency.out": the column header (the maximum column of each downlink
// over the stores it drains, then its store columns) and, at the end of the
// run, one line per latency period with the legend of the values shown.
void OWWriteLatencyHeader(FILE* file);
void OWWriteLatencies(FILE* file);
