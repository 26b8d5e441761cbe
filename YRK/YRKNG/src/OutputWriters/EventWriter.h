#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/EVENT_HANDLER/EHRecords.h"
#include "YRK/YRK/SOURCE/OUTPUT_WRITER/OutputWriter.h"
#include "YRK/YRKNG/src/OutputWriters/WritersCommon.h"

namespace yrkng {

// The XML event-file writer: the event handler's output events as the XML
// event file that the engine's event-file reader reads ("eventfile" root, a
// "header" element and one element per occurrence, named after the event's
// element for its state). The document is built in memory and written to the
// open file in one call.
class EventWriter : public WritersCommon {
public:
  EventWriter();

  void writeEventFile(const OWWriteXMLEVFOptions_t* options, FILE* file, const char* fileName);
  void writeFileHeader(std::stringstream& out, const char* fileName);
  void writeEventHeader(const OWWriteXMLEVFOptions_t* options, std::stringstream& out);
  // Nothing when the definition has no usable element name for the state.
  void writeEventEntry(std::stringstream& out, EHEventItem_t* item);

  std::string incrementIndentation();
  std::string decrementIndentation();
  std::string currentIndentation(int offset = 0);

private:
  std::vector<std::string> m_indentations;  // entry k: k indents
  unsigned m_level = 0;
};

}  // namespace yrkng
