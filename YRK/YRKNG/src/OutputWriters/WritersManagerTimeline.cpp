// The timeline half of the writers manager, in its own unit: a program that
// writes XML timelines needs none of the event-file machinery.
#include "YRK/YRKNG/src/OutputWriters/TimelineWriter.h"
#include "YRK/YRKNG/src/OutputWriters/WritersManager.h"

namespace yrkng {

TimelineWriter* WritersManager::s_xmlTimelineWriter = nullptr;

void WritersManager::registerXMLTimeline() {
  delete s_xmlTimelineWriter;
  s_xmlTimelineWriter = nullptr;
  s_xmlTimelineWriter = new TimelineWriter();
  OWRegisterXMLWriter(&WritersManager::writeXMLTimeline);
}

void WritersManager::deregisterXMLTimeline() {
  delete s_xmlTimelineWriter;
  s_xmlTimelineWriter = nullptr;
  OWDeregisterXMLWriter();
}

void WritersManager::writeXMLTimeline(const OWXMLInputData_t* input, OWXMLOutputData_t* output, const char** text) {
  if (s_xmlTimelineWriter != nullptr) s_xmlTimelineWriter->writeTimeline(input, output, text);
}

}  // namespace yrkng
