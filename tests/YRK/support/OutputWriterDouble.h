#pragma once

#include <string>

// A double of the output writer's event-file writer: it writes the event
// handler's output list into the file it is given, one line per occurrence
// ("Init_value: <label>" or "<time> <label>", with " COUNT=<n>" when counted),
// after a first line "# <file name>", and counts its calls. The writer's
// format switch (XML or text event file) and the XML writer registered for
// it are only remembered.
// The counter lives here so that tests of the real writer, which do not link
// the double, can still reset it through the shared settings helper.
namespace yrk_test {

inline int evfWriteCount = 0;
inline int evfWrites() { return evfWriteCount; }
inline void resetEVFWrites() { evfWriteCount = 0; }
// The format switch's value when the file was last written (-1 before any).
int evfFormatAtLastWrite();

}  // namespace yrk_test
