#pragma once

#include <string>
#include <vector>

#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIor.h"

struct DRAction_s;
struct DRExperiment_s;

namespace yrkng {

// The IOR parser the manager registers: the IOR walk framed by two messages,
// then the number of commands the document requests (a COMMAND is one, a
// SEQUENCE the commands it runs through nested sequences, a slot-opening
// sequence also the commands its slot reserves). Labels compare exactly.
class TimelineXmlParserIorWrapper : public TimelineXmlParserIor {
 public:
  void parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& fileName) override;

  static int countNumCommands(const std::vector<IRTimelineEntry_s*>& entries);
  int countNumCommandsInIOR() const { return countNumCommands(getTimelineEntries()); }
  static int countNumCommandsInTimeline();
  static std::string getIORExperiment();
  static int getExpTotalMTLCountPerIOR(const std::string& experiment);
  static DRExperiment_s* getExperiment(const std::string& experiment);
  static DRAction_s* getAction(const std::string& experiment, const std::string& action);
  static bool isAsequence(const std::string& experiment, const std::string& action);
  static bool isAcommand(const std::string& experiment, const std::string& action);
  static bool isStartVstpSequence(const std::string& experiment, const std::string& action);
  // The labels of the resolved run actions, in order.
  static std::vector<const char*> getActionChildren(const std::string& experiment, const std::string& action);
  // The commands a sequence runs, depth first; a sequence met again while it
  // is being expanded is skipped.
  static std::vector<const char*> getCommandsFromSequence(const std::string& experiment, const std::string& sequence);
};

}  // namespace yrkng
