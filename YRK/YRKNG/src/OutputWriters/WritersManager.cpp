#include "YRK/YRKNG/src/OutputWriters/WritersManager.h"

#include "YRK/YRKNG/src/OutputWriters/EventWriter.h"

namespace yrkng {

EventWriter* WritersManager::s_eventWriter = nullptr;

WritersManager::WritersManager() {
  registerXMLTimeline();
  registerEvents();
}

WritersManager::~WritersManager() {
  deregisterXMLTimeline();
  deregisterEvents();
}

void WritersManager::registerEvents() {
  delete s_eventWriter;
  s_eventWriter = nullptr;
  s_eventWriter = new EventWriter();
  OWRegisterEVFXMLWriter(&WritersManager::writeEvents);
}

void WritersManager::deregisterEvents() {
  delete s_eventWriter;
  s_eventWriter = nullptr;
  OWDeregisterEVFXMLWriter();
}

void WritersManager::writeEvents(const OWWriteXMLEVFOptions_t* options, FILE* file, const char* fileName) {
  if (s_eventWriter != nullptr) s_eventWriter->writeEventFile(options, file, fileName);
}

}  // namespace yrkng
