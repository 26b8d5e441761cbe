#pragma once

// The four end-of-run reports of observations and pointing requests:
// summaries per observation ID and per group tag (instance counts and, where
// asked, total durations per experiment), then one detail line per instance.
void OWWriteObservationReports();
