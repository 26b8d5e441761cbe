#pragma once

#include <map>
#include <set>
#include <string>

#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"
#include "YRK/YRKNG/src/Parsers/TimelineXmlParser.h"

namespace yrkng {

// Command or sequence occurrence.
enum OccurrenceType_e { OCCURRENCE_COMMAND = 0, OCCURRENCE_SEQUENCE = 1 };

// The request kinds this parser family reads.
enum class RequestKind { Por, Pdor, Ior };

// The steps that POR, PDOR and IOR planning requests share: the document walk
// down to commandRequests, the header with its validity range, the occurrence
// list and its occurrences (identification, absolute and event-relative
// times, release times, repetition, parameters, profiles) and the hand-over
// of each accepted occurrence to the input reader. The kinds differ in a few
// texts and rules, chosen by the kind, and the IOR parser replaces whole
// steps (its second header, its occurrence list, its execution times).
class TimelineRequestParser : public TimelineXmlParser {
 public:
  static constexpr int S_UNIQUE_ID_LENGTH = 20;
  static constexpr int OCTET_SUB_STRING_LENGTH = 32;

  bool checkFormat(rapidxml_ns::xml_document<char>& document) override;
  void parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& fileName) override;

  // The configured allowed values.
  static std::set<std::string> arrayToSet(int count, char* const* array);
  static std::string stringSetToString(const std::set<std::string>& set);
  std::set<std::string> sources() const;
  std::set<std::string> uniqueIdSources() const;
  std::set<std::string> destinations() const;
  std::set<std::string> authors() const;
  bool isValidSource(const std::string& text) const;
  std::string validSourcesAsStr() const;
  bool isValidUniqueID(const std::string& text) const;
  std::string validUniqueIDsAsStr() const;
  bool isValidDestination(const std::string& text) const;
  std::string validDestinationsAsStr() const;
  bool isValidAuthor(const std::string& name) const;
  std::string validAuthorsAsStr() const;

  // The time reference of a propagation factor -2..2; throws
  // std::out_of_range "Unsupported propagation factor {}" otherwise.
  static IRTimeRef_t toPropagationFactor(int factor);
  // The date as the parsers' messages write it (day of year, four-digit year).
  static std::string double2date(double date);

  // A new event entry copied from the current file's include event, shifted
  // by `time` (seconds); owned by the caller.
  static IREventEntry_t* cloneEventEntry(double time, IRTimeRef_t timeRef, YRKBool_t hasWindow, double earliest,
                                         double latest);

  // The configured profile types.
  enum ProfileType_t { PROFILE_UNDEFINED = 0, PROFILE_POWER = 1, PROFILE_DATA_RATE = 2, PROFILE_DATA_VOLUME = 3 };
  struct Profile_t {
    std::string name;
    ProfileType_t type;
    std::string unit;
    double factor;
  };
  static std::map<std::string, Profile_t> getProfiles();
  static ProfileType_t getProfileType(const std::string& name);
  static double getProfileFactor(const std::string& name);
  static bool isValidProfileType(const std::string& name);
  static std::string validProfileTypesAsStr();
  static std::string profileTypeToStr(ProfileType_t type);
  static ProfileType_t toProfileType(int configuredKind);
  // Profile steps of an occurrence's action, by type name: the steps kept so
  // far under each name serve the ordering check.
  typedef std::multimap<std::string, DRProfileValue_t> ProfileSteps_t;
  // A new step of the input reader's memory, value as given; null when out of memory.
  static DRProfileValue_t* createPowerProfile(double time, double value);
  static DRProfileValue_t* createDataRateProfile(double time, double value);
  // Only the first step of a type name may lie before the execution time
  // (and only when the settings allow it); later ones follow strictly.
  // Throws std::runtime_error with the reason.
  static void checkProfileDeltaTimeIsValid(const ProfileSteps_t& steps, const std::string& name, double time);
  // Appends a step converted by the type's factor to the power or data-rate
  // profile.
  static void addPowerProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps, const std::string& name,
                                      double time, double value);
  static void addDataRateProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps, const std::string& name,
                                         double time, double value);
  // A data volume as a rate during one second of the data-rate profile, each
  // of its two steps checked first (throws as the check does).
  static void addDataVolumeProfileToAction(IRActionDef_t* action, ProfileSteps_t& steps, const std::string& name,
                                           double time, double value);
  static bool isNegativeDeltaTimeAllowed(double time);
  static bool doProfilesAllowNegativeTimes();
  static bool doProfilesAllowZrecordDays();

  // The release time of a PDOR occurrence counted from the timeline's start
  // lies inside an absolute validity range (true without one).
  bool checkExecutionTime(double time) const;

 protected:
  explicit TimelineRequestParser(RequestKind kind);

  // "POR", "PDOR" or "IOR".
  const char* kindName() const;
  // Steps 2 to 5 of the walk: the document and planningData checks with the
  // schema-location messages; planningData, or null.
  const XmlNode* checkPlanningData(rapidxml_ns::xml_document<char>& document);
  bool parseCommandRequestsNode(const XmlNode* commandRequests);
  bool parseRequestsHeaderNode(const XmlNode* header);
  bool parseValidityRangeNode(const XmlNode* validityRange);
  // One event reference (start or end) of a relative validity range.
  void readRangeReference(const XmlNode* reference, IREventEntry_t& event, bool& error) const;

  bool parseOccurrenceListNode(const XmlNode* list);
  bool parseOccurrenceNode(const XmlNode* occurrence, OccurrenceType_e kind);

  // Shared occurrence steps: a new entry with the file's pending comments;
  // the name steps after the name was read; the hand-over (true when the
  // entry was appended, and then `appended` names it).
  IRTimelineEntry_s* createOccurrenceEntry() const;
  void checkOccurrenceName(const XmlAttribute* name, const std::string& text, IRTimelineEntry_s* entry,
                           OccurrenceType_e kind, bool& failed) const;
  bool handOverOccurrence(IRTimelineEntry_s* entry, const XmlNode* occurrence, bool& failed) const;
  // The list's count attribute: the expected count (0 when unread or
  // refused); `zeroAllowed` for IOR lists. False when refused.
  bool readOccurrenceCount(const XmlAttribute* count, bool zeroAllowed, int& expected) const;
  void reportOccurrenceCountMismatch(const XmlNode* list, int found, int expected, bool sayNoneFound) const;

  // Identification.
  std::string checkAndGetActionName(const XmlAttribute* name, bool& error) const;
  std::string checkAndGetUniqueId(const XmlNode* uniqueId, bool& error) const;
  int checkAndGetOperationType(const XmlNode* flag, bool& error) const;
  // The source's text (empty when absent or unreadable).
  std::string checkSource(const XmlNode* source, bool& error) const;
  void checkDestination(const XmlNode* destination, bool& error) const;
  // The trimmed text of an identification item: false when it is absent, or
  // unreadable (the error is then set).
  bool readItem(const XmlNode* item, std::string& text, bool& error) const;
  // A unique ID longer than allowed: reported, error set, true.
  bool refuseLongUniqueId(const XmlNode* uniqueId, const std::string& text, bool& error) const;
  // A text refused as 40 characters or more: the Error and its Info.
  bool refuseLongLabel(const std::string& text, const char* what, int line, bool& error) const;

  // Execution times (POR, PDOR).
  bool parseExecutionTimeNode(const XmlNode* executionTime, IRTimelineEntry_s* entry);
  void checkExecutionTimeNodeConsistency(const XmlNode* executionTime, bool& failed) const;
  void parseAbsExecutionTime(const XmlNode* executionTime, IRTimelineEntry_s* entry, bool& failed);
  double checkAndGetActionDate(const XmlNode* actionTime, bool& failed) const;
  double checkAndGetActionTime(const XmlNode* actionTime, double date, bool& failed);
  // An absolute action time shapes the current file level: the first one of
  // the file gives it its reference date (or re-bases a global include whose
  // header fixed none), every one widens its window.
  void followActionTime(double date);
  bool checkFileTimesDefined() const;
  void checkIfActionTimeIsConsecutive(const XmlNode* actionTime, double date, double time, bool& failed) const;
  double checkAndGetEarliestOffset(const XmlNode* node, bool& failed) const;
  double checkAndGetLatestOffset(const XmlNode* node, bool& failed) const;
  // The time reference of the time forms: POR reads a factor, PDOR refuses
  // any text; `deltaWord` names the offsets in the window message.
  IRTimeRef_t readTimeReference(const XmlNode* factor, const XmlNode* executionTime, bool& failed) const;
  void readTimeWindow(const XmlNode* executionTime, const XmlNode* earliest, const XmlNode* latest,
                      const char* offsetWord, bool& failed, YRKBool_t& hasWindow, double& earliestValue,
                      double& latestValue) const;
  // Event-relative execution times.
  void parseEventExecutionTime(const XmlNode* executionTime, IRTimelineEntry_s* entry, bool& failed);
  std::string checkAndGetEventId(const XmlNode* eventId, bool& failed) const;
  int checkAndGetEventCount(const XmlNode* count, bool& failed, const std::string& rangeWord,
                            const std::string& countLabel) const;
  void reportEventCountersWarningMessages(const XmlNode* eventCount, int from, int to) const;
  // Repetition.
  int checkAndGetRepeatCount(const XmlNode* repeat, bool& failed) const;
  double checkAndGetSeparationTime(const XmlNode* separation, const XmlNode* repeat, bool& failed) const;
  void readRepetition(const XmlNode* executionTime, IRTimelineEntry_s* entry, bool& failed) const;
  // PDOR release times.
  bool parseReleaseTimeNode(const XmlNode* releaseTime, IRTimelineEntry_s* entry);

  // Parameters.
  bool parseParameterListNode(const XmlNode* list, IRTimelineEntry_s* entry) const;
  // A parameter's value (with the unit of its parameter element) and its
  // event-relative value; false when anything was refused.
  bool readParameterValue(const XmlNode* value, const char* unit, DRParameterCall_t* parameter) const;
  bool readParameterEventValue(const XmlNode* eventValue, DRParameterCall_t* parameter) const;
  // Profiles (POR).
  bool parseProfileListNode(const XmlNode* list, IRTimelineEntry_s* entry) const;
  void parseProfileNode(const XmlNode* profile, IRTimelineEntry_s* entry,
                        std::multimap<std::string, DRProfileValue_t>& steps, bool& failed) const;

  // Dates of the request: any absolute syntax, or POR syntax only (IOR).
  virtual bool readRequestDate(const XmlNode* node, double& value, bool report) const;
  virtual bool readRequestDate(const XmlAttribute* attribute, double& value, bool report) const;

  // The name line and value line of a node or attribute.
  template <typename Item>
  int nameLine(const Item* item) const {
    return traceLine(item, false);
  }
  template <typename Item>
  int valueLine(const Item* item) const {
    return traceLine(item, true);
  }

  const RequestKind requestKind;
  std::string fileName;
  int formatVersion = 0;
  bool ignoreSource = false;
  bool validityRangeFound = false;
  bool validityRangeValid = false;
  bool actionTimeSeen = false;
  // PDOR: the accepted release delays of the current commandRequests.
  double releaseTimeTotal = 0;
  // PDOR and IOR: the last validity range read (absolute seconds) and its kind
  // (PDOR: 0 none or invalid, 1 absolute, 2 relative).
  double validityStart = 0;
  double validityEnd = 0;
  int validityRangeType = 0;
};

}  // namespace yrkng
