// The output writer's wall clock, fixed: the timeline writers' tests link the
// XML timeline hook without the event-file writer that keeps the real clock
// (and the event handler behind it, which the parsers' fixture replaces).
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

double OWGetCurrentTime() { return 946728000.0; }  // 2030-001T00:00:00Z
