#pragma once

#include <cstdio>

#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OWXMLTimeline.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"

namespace yrkng {

class TimelineWriter;
class EventWriter;

// Connects the two XML writers to the output writer's plain function hooks:
// constructing a manager creates a fresh timeline writer and event-file
// writer and registers the forwarding functions, destroying it removes both.
// The writers are class-wide: a second manager replaces the first one's, and
// destroying any manager removes them all.
class WritersManager {
public:
  WritersManager();
  ~WritersManager();
  WritersManager(const WritersManager&) = delete;
  WritersManager& operator=(const WritersManager&) = delete;

  static void registerXMLTimeline();
  static void deregisterXMLTimeline();
  static void registerEvents();
  static void deregisterEvents();

  // The hooks' targets: forward to the writer when it exists, else do nothing.
  static void writeXMLTimeline(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text);
  static void writeEvents(const OWWriteXMLEVFOptions_t* options, FILE* file, const char* fileName);

private:
  static TimelineWriter* s_xmlTimelineWriter;
  static EventWriter* s_eventWriter;
};

}  // namespace yrkng
