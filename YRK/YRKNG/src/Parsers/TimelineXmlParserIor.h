#pragma once

#include <set>
#include <string>
#include <vector>

#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"
#include "YRK/YRKNG/src/Parsers/VSTPChecker.h"

namespace yrkng {

// Reads instrument operation requests (IOR): the POR form with a second
// header (ICD version, planning cycle, VSTP slot count, instrument, MIB
// version), sequences timed by one absolute action time, and VSTP slot
// reservations opened by a start sequence and closed by the very next one.
// Registered only through its wrapper, which counts the commands requested.
class TimelineXmlParserIor : public TimelineRequestParser {
 public:
  TimelineXmlParserIor();

  void parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& fileName) override;
  // The entries accepted from the last document read, in document order.
  std::vector<IRTimelineEntry_s*> getTimelineEntries() const { return timelineEntries; }

  // 0 supported, -1 malformed, -2 another major version.
  static int checkICDVersion(const std::string& text);
  static std::vector<std::string> getExpMDBVersions(const std::string& experiment);
  static bool isValidExpMDBversion(const std::string& experiment, const std::string& mibText);
  static std::string validExpMDBVersionsAsStr(const std::string& experiment);

  // The absolute dates of an IOR: POR syntax only, whole seconds; the
  // engine's input-milliseconds switch is restored afterwards.
  bool parseDateValue(const XmlNode* node, double& value, bool report) const;
  bool parseDateValue(const XmlAttribute* attribute, double& value, bool report) const;

  bool isValidUniqueID(const std::string& text) const;
  bool isUniqueIDduplicated(const std::string& text);
  int getMissionSTP() const { return missionSTP; }
  int getVSTPCount(const XmlNode* element) const;
  double getVSTPstartTime(const XmlNode* iVSTP) const;
  double getVSTPendTime(const XmlNode* iVSTP) const;
  int getVSTPmaxTCs(const XmlNode* iVSTP) const;
  int getSlotInSTP(const XmlNode* iVSTP) const;
  double getSequenceExecutionTime(const XmlNode* executionTime) const;

 protected:
  bool readRequestDate(const XmlNode* node, double& value, bool report) const override;
  bool readRequestDate(const XmlAttribute* attribute, double& value, bool report) const override;

  bool parseCommandRequestsNode(const XmlNode* commandRequests, const std::string& fileName);
  bool parseRequestsHeader2Node(const XmlNode* header2, const std::string& fileName);
  bool parseOccurrenceListNode(const XmlNode* list);
  bool parseOccurrenceNode(const XmlNode* occurrence, OccurrenceType_e kind, bool& slotOpened);

  std::string checkAndGetUniqueId(const XmlNode* uniqueId, bool& error);
  std::string checkAndGetSource(const XmlNode* source, bool& error) const;
  void checkDestination(const XmlNode* destination, bool& error) const;

  bool parseExecutionTimeNode(const XmlNode* executionTime, IRTimelineEntry_s* entry);
  bool checkVSTPstartAlloc(const std::string& experiment, const std::string& sequence, const XmlNode* executionTime,
                           const XmlNode* iVSTP, bool& failed);
  bool parseiVSTPNode(const XmlNode* iVSTP, IRTimelineEntry_s* entry) const;
  bool checkiVSTPNode(const XmlNode* iVSTP) const;
  bool checkiVSTPTimes(const std::string& sequence, const XmlNode* iVSTP, const XmlNode* executionTime) const;
  bool checkVSTPendAlloc(const std::string& sequence, const XmlNode* destination, const XmlNode* executionTime,
                         bool& failed) const;

  // A date attribute read in the IOR form, 0 when absent or unreadable; an
  // integer attribute, -1 when absent or unreadable.
  double dateAttribute(const XmlNode* node, const char* name) const;
  int integerAttribute(const XmlNode* node, const char* name) const;

  std::set<std::string> seenUniqueIds;
  std::string supportedIcdVersion;
  std::string expectedDestination;
  int expectedVstpSlotCount = 0;
  int expectedOccurrenceCount = 0;
  std::vector<std::string> planningCycles;
  int planningCycle = 0;
  std::string instrument;
  VSTPChecker vstpChecker;
  bool vstpSlotOpen = false;
  std::string vstpSlotName;
  double vstpSlotEndTime = 0;
  std::vector<IRTimelineEntry_s*> timelineEntries;
  int missionSTP = 0;
};

}  // namespace yrkng
