/*
 * Reads the identifying items of an occurrence and checks them against lists from the
 * configuration. The request kind selects a list, which is copied into a set on each query; the
 * validity tests look a text up in that set, and the matching text methods print it for error
 * messages. The reading methods accept a null node, report what they refuse and set the caller's
 * error flag. The code here sets that flag but does not reset it, so one flag can be passed
 * through a whole series of checks.
 */
#include <fmt/format.h>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// Identification of an occurrence (name, unique ID, operation type, source,
// destination) and the allowed-value lists of the configuration.
namespace yrkng {

// Null entries are skipped because building a std::string from a null pointer is undefined.
// Duplicates collapse: {"B", null, "A", "B"} with count 4 gives {"A", "B"}. A count of zero or
// less gives an empty set.
std::set<std::string> TimelineRequestParser::arrayToSet(int count, char* const* array) {
  std::set<std::string> set;
  for (int i = 0; i < count; ++i)
    if (array[i] != nullptr) set.insert(array[i]);
  return set;
}

// The separator is empty for the first member only, so {"A", "B"} gives "A, B" and an empty set
// gives an empty text. The order is that of the set, not that of the configuration.
std::string TimelineRequestParser::stringSetToString(const std::set<std::string>& set) {
  std::string text;
  const char* separator = "";
  for (const std::string& member : set) {
    text += separator + member;
    separator = ", ";
  }
  return text;
}

namespace {

std::set<std::string> listSet(const CRValidityList_t& list) {
  return TimelineRequestParser::arrayToSet(list.count, list.text);
}

}  // namespace

std::set<std::string> TimelineRequestParser::sources() const {
  switch (requestKind) {
    case RequestKind::Por:
      return listSet(CRPORValidSourcesList);
    case RequestKind::Pdor:
      return listSet(CRPDORValidSourcesList);
    default:
      return listSet(CRIORValidSourcesList);
  }
}

std::set<std::string> TimelineRequestParser::uniqueIdSources() const {
  switch (requestKind) {
    case RequestKind::Por:
      return listSet(CRPORValidUniqueIDsList);
    case RequestKind::Pdor:
      return listSet(CRPDORValidUniqueIDsList);
    // The fallback is the same list that sources() uses, so for these kinds the prefix of a unique
    // ID is looked up among the sources.
    default:
      return listSet(CRIORValidSourcesList);
  }
}

// Kinds other than Por and Pdor get an empty set, which makes isValidDestination refuse every text
// for them.
std::set<std::string> TimelineRequestParser::destinations() const {
  return requestKind == RequestKind::Por    ? listSet(CRPORValidDestinationsList)
         : requestKind == RequestKind::Pdor ? listSet(CRPDORValidDestinationsList)
                                            : std::set<std::string>();
}

std::set<std::string> TimelineRequestParser::authors() const {
  return requestKind == RequestKind::Por    ? listSet(CRPORValidAuthorsList)
         : requestKind == RequestKind::Pdor ? listSet(CRPDORValidAuthorsList)
                                            : std::set<std::string>();
}

bool TimelineRequestParser::isValidSource(const std::string& text) const { return sources().count(text) > 0; }
std::string TimelineRequestParser::validSourcesAsStr() const { return stringSetToString(sources()); }
// Only the first four characters count: "ABCD0012" is looked up as "ABCD". A shorter text is
// looked up whole, since substr stops at the end of the string.
bool TimelineRequestParser::isValidUniqueID(const std::string& text) const {
  return uniqueIdSources().count(text.substr(0, 4)) > 0;
}
std::string TimelineRequestParser::validUniqueIDsAsStr() const { return stringSetToString(uniqueIdSources()); }
bool TimelineRequestParser::isValidDestination(const std::string& text) const {
  return destinations().count(text) > 0;
}
std::string TimelineRequestParser::validDestinationsAsStr() const { return stringSetToString(destinations()); }
bool TimelineRequestParser::isValidAuthor(const std::string& name) const { return authors().count(name) > 0; }
std::string TimelineRequestParser::validAuthorsAsStr() const { return stringSetToString(authors()); }

// A null attribute gives an empty name and leaves error alone. A refused name is still returned,
// so the caller has to look at error before using the text.
std::string TimelineRequestParser::checkAndGetActionName(const XmlAttribute* name, bool& error) const {
  std::string text;
  if (name == nullptr) return text;
  if (!parseString(name, text)) {
    error = true;
    return text;
  }
  refuseLongLabel(text, "Invalid occurrence name ", valueLine(name), error);
  return text;
}

// False means there is no text to check: either the item is absent, which leaves error alone, or
// it could not be parsed, which sets error. Callers can return early on false without telling the
// two apart.
bool TimelineRequestParser::readItem(const XmlNode* item, std::string& text, bool& error) const {
  if (item == nullptr) return false;
  if (parseString(item, text)) return true;
  error = true;
  return false;
}

// True means refused and already reported. A text of exactly S_UNIQUE_ID_LENGTH characters still
// passes.
bool TimelineRequestParser::refuseLongUniqueId(const XmlNode* uniqueId, const std::string& text, bool& error) const {
  if (text.size() <= static_cast<size_t>(S_UNIQUE_ID_LENGTH)) return false;
  reportError("Invalid unique ID " + text, true, valueLine(uniqueId));
  reportInfo(fmt::format("Input string must be maximum {} characters long", S_UNIQUE_ID_LENGTH), false, 0);
  error = true;
  return true;
}

std::string TimelineRequestParser::checkAndGetUniqueId(const XmlNode* uniqueId, bool& error) const {
  std::string text;
  // An overlong ID stops here, so it does not also draw the message about unknown ID sources.
  if (!readItem(uniqueId, text, error) || refuseLongUniqueId(uniqueId, text, error)) return text;
  if (!isValidUniqueID(text)) {
    reportError("Invalid unique Id " + text + ", expected valid uniqueId sources are: " + validUniqueIDsAsStr() +
                    " or unique Id sources in config file, should be 4 characters long.",
                true, valueLine(uniqueId));
    error = true;
  }
  return text;
}

// Gives 0 for Insert and 1 for Delete. An absent, unreadable or unknown flag also gives 0, so the
// result means something only together with the flag's presence and error.
int TimelineRequestParser::checkAndGetOperationType(const XmlNode* flag, bool& error) const {
  std::string text;
  if (!readItem(flag, text, error)) return 0;
  if (stringEquals(text, "Insert", caseSensitiveElementValues)) return 0;
  if (stringEquals(text, "Delete", caseSensitiveElementValues)) return 1;
  reportError("Invalid insert or delete flag " + text, true, valueLine(flag));
  error = true;
  return 0;
}

std::string TimelineRequestParser::checkSource(const XmlNode* source, bool& error) const {
  std::string text;
  if (!readItem(source, text, error)) return text;
  // ignoreSource switches off the lookup only; the text must still parse, and it is returned in
  // either case.
  if (!ignoreSource && !isValidSource(text)) {
    reportError("Invalid source " + text + " expected valid sources: " + validSourcesAsStr(), true,
                valueLine(source));
    error = true;
  }
  return text;
}

// The destination is checked and then dropped, so nothing is returned. Unlike checkSource, this
// lookup has no switch to turn it off.
void TimelineRequestParser::checkDestination(const XmlNode* destination, bool& error) const {
  std::string text;
  if (!readItem(destination, text, error)) return;
  if (!isValidDestination(text)) {
    reportError("Invalid destination " + text + " expected valid destinations: " + validDestinationsAsStr(), true,
                valueLine(destination));
    error = true;
  }
}

}  // namespace yrkng
