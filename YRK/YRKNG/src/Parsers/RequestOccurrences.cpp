/*
 * Walks an occurrence list, picks out the elements the request kind allows and turns them into
 * timeline entries of the input reader. For one occurrence an entry is created first, then filled
 * from the name, identification, times and parameters while a failure flag collects errors, and
 * finally handed over. Reading goes on after most errors so that one pass can report several, and
 * the flag decides at the end whether the entry may be appended. The current file level, its
 * pending messages and the trace line number are state shared with the input reader.
 */
#include <fmt/format.h>

#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRDataChecker.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRTimeChecks.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// The occurrence list and its occurrences: every accepted occurrence becomes
// an action entry of the input reader's timeline; every other one is freed.
namespace yrkng {

using parsers_text::plural;

// The expected count is 0 whenever no usable number was read. An absent attribute counts as
// success here because the caller's checkNode table already declares it mandatory.
bool TimelineRequestParser::readOccurrenceCount(const XmlAttribute* count, bool zeroAllowed, int& expected) const {
  expected = 0;
  if (count == nullptr) return true;
  int value = 0;
  if (!parseInteger(count, value, true)) return false;
  // With zeroAllowed false both 0 and -2 are refused, but they get different explanations below.
  if (value < 0 || (value == 0 && !zeroAllowed)) {
    reportError(fmt::format("Invalid occurrence count {}", value), true, valueLine(count));
    reportInfo(value < 0 ? "Occurrence count shall be a positive number" : "Occurrence list can not be empty", false,
               0);
    return false;
  }
  expected = value;
  return true;
}

void TimelineRequestParser::reportOccurrenceCountMismatch(const XmlNode* list, int found, int expected,
                                                          bool sayNoneFound) const {
  reportError("Invalid number of occurrences in list", true, nameLine(list));
  if (found == 0 && sayNoneFound)
    reportInfo("Found no occurrences", false, 0);
  else
    reportInfo(fmt::format("Found {} occurrence{}", found, plural(found)), false, 0);
  reportInfo(fmt::format("Expected {} occurrence{}", expected, plural(expected)), false, 0);
}

// Returns false if anything in the list was refused, yet the good occurrences stay:
// parseOccurrenceNode appends them to the timeline one at a time, and nothing here takes them
// back. A list of three with a faulty second one therefore fails and still leaves two entries.
bool TimelineRequestParser::parseOccurrenceListNode(const XmlNode* list) {
  const bool pdor = requestKind == RequestKind::Pdor;
  bool failed = !checkNode(list,
                           {{"count", SUB_MANDATORY},
                            {"creationTime", SUB_MANDATORY},
                            {"author", SUB_MANDATORY},
                            {"description", SUB_OPTIONAL}},
                           {{"command", SUB_MULTIPLE},
                            {"sequence", SUB_MULTIPLE},
                            {"procedure", SUB_MULTIPLE},
                            {"event", SUB_MULTIPLE},
                            {"occurrenceList", SUB_MULTIPLE}},
                           DATA_NONE, ATTRS_REPORT_UNKNOWN);
  int expected = 0;
  if (!readOccurrenceCount(findAttribute(list, "count"), false, expected)) failed = true;
  const XmlAttribute* creationTime = findAttribute(list, "creationTime");
  double created = 0;
  // The creation time and the author are parsed for their errors only; neither value is used
  // further here.
  if (creationTime != nullptr && !readRequestDate(creationTime, created, true)) failed = true;
  const XmlAttribute* author = findAttribute(list, "author");
  std::string text;
  if (author != nullptr && !parseString(author, text)) failed = true;

  int found = 0;
  for (const XmlNode* child = list->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml_ns::node_element || child->name()[0] == '\0') continue;
    // Counted before the name is looked at, so refused elements count too. A list with count 2
    // that holds a sequence and a procedure is reported for the procedure, but not for a wrong
    // number of occurrences.
    ++found;
    const char* name = child->name();
    if (stringEquals(name, "command", caseSensitiveElements)) {
      if (pdor) {
        if (!parseOccurrenceNode(child, OCCURRENCE_COMMAND)) failed = true;
      } else {
        reportError("Command occurrence not allowed in POR file", true, nameLine(child));
        failed = true;
      }
    } else if (stringEquals(name, "sequence", caseSensitiveElements)) {
      if (!parseOccurrenceNode(child, OCCURRENCE_SEQUENCE)) failed = true;
    } else if (stringEquals(name, "procedure", caseSensitiveElements)) {
      reportError(std::string("Procedure occurrence not allowed in ") + kindName() + " file", true, nameLine(child));
      failed = true;
    } else if (stringEquals(name, "event", caseSensitiveElements)) {
      if (pdor) {
        reportError("Event occurrence not allowed in PDOR file", true, nameLine(child));
        failed = true;
      } else {
        // For a POR an event draws an information message only and does not make the list fail.
        reportInfo("Event occurrence not implemented in POR file", true, nameLine(child));
      }
    } else if (stringEquals(name, "occurrenceList", caseSensitiveElements)) {
      reportError("Nested occurrence list not supported", true, nameLine(child));
      failed = true;
    }
  }
  // Zero is not accepted as a count, so 0 here means that the count was missing or refused. That
  // has been dealt with already, and a mismatch message on top would add nothing.
  if (expected > 0 && found != expected) {
    reportOccurrenceCountMismatch(list, found, expected, true);
    failed = true;
  }
  const XmlNode* description = findChild(list, "description");
  if (description != nullptr && !parseString(description, text)) failed = true;
  return !failed;
}

// Builds the action call, the definition around it and the entry around that. Until the entry
// exists, each failure has to free the earlier pieces one by one. Afterwards the caller owns the
// entry and must pass it to handOverOccurrence, which appends or frees it.
IRTimelineEntry_s* TimelineRequestParser::createOccurrenceEntry() const {
  DRActionCall_t* call = IRCreateNewActionCall();
  if (call == nullptr) return nullptr;
  IRActionDef_t* definition = IRCreateNewActionDefinition(call);
  if (definition == nullptr) {
    IRFreeMemory(call);
    return nullptr;
  }
  IRTimelineEntry_s* entry = IRCreateNewTimelineWithAction(definition);
  if (entry == nullptr) {
    IRFreeMemory(call);
    IRFreeMemory(definition);
    return nullptr;
  }
  // The comments read since the last entry travel with this one.
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  if (level != nullptr) {
    entry->nrOfMessages = level->nrOfPendingMessages;
    entry->messages = level->pendingMessages;
    // Clearing the level's side turns the copy into a move. Without it the next entry would
    // receive the same pointer, and two entries would share one message list.
    level->nrOfPendingMessages = 0;
    level->pendingMessages = nullptr;
  }
  return entry;
}

void TimelineRequestParser::checkOccurrenceName(const XmlAttribute* name, const std::string& text,
                                                IRTimelineEntry_s* entry, OccurrenceType_e kind,
                                                bool& failed) const {
  IRActionDef_t* definition = entry->actionDef;
  // strncpy writes no terminator when the text fills the given length, so the last byte is set by
  // hand. A longer name would be cut to IR_LABEL_SIZE - 1 characters.
  std::strncpy(definition->actionCall->label, text.c_str(), IR_LABEL_SIZE - 1);
  definition->actionCall->label[IR_LABEL_SIZE - 1] = '\0';
  if (YRKCheckIfGlobalID(text.c_str()) == 0) {
    reportError("Occurrence name " + text + " is not a valid identifier", true, valueLine(name));
    failed = true;
  }
  // The trace line is set around the experiment lookup and goes back to 0 afterwards, so that this
  // attribute's line does not linger into later calls.
  IRSetTraceStackLineNumber(valueLine(name));
  if (IRGetActionExperiment(definition->actionCall->label, definition->experiment,
                            kind == OCCURRENCE_COMMAND ? IR_OWNER_COMMAND : IR_OWNER_SEQUENCE) == 0)
    failed = true;
  IRSetTraceStackLineNumber(0);
  const IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  // The experiments are compared only when the definition has one and the file level declares one.
  // A result of 0 from YRKCompareLabels is taken as "different" here, the reverse of strcmp.
  if (definition->experiment[0] != '\0' && level != nullptr && level->hasExperiment != 0 &&
      YRKCompareLabels(definition->experiment, level->experiment) == 0) {
    const char* what = kind == OCCURRENCE_COMMAND ? " for command " : " for sequence ";
    reportError("Invalid experiment " + std::string(definition->experiment) + what + text + ", expected " +
                    level->experiment,
                true, valueLine(name));
    failed = true;
  }
}

// Takes over the entry: each path either appends it or frees it, so after a false result the
// caller must not touch it again. The result says whether it was appended, while failed says
// whether there was an error. The two part ways for a telemetry check, which returns false and
// leaves failed unset.
bool TimelineRequestParser::handOverOccurrence(IRTimelineEntry_s* entry, const XmlNode* occurrence,
                                               bool& failed) const {
  if (failed) {
    IRFreeTimelineEntry(entry);
    return false;
  }
  IRActionDef_t* definition = entry->actionDef;
  // A telemetry check is accepted and dropped without a message.
  if (CRCheckIfTMCheck(definition->actionCall->label) != 0) {
    IRFreeTimelineEntry(entry);
    return false;
  }
  // Nothing may reach the input reader without the time it sorts by.
  if (entry->timeEntry == nullptr && entry->eventEntry == nullptr) {
    reportError("Occurrence " + std::string(definition->actionCall->label) + " has no execution time", true,
                nameLine(occurrence));
    failed = true;
    IRFreeTimelineEntry(entry);
    return false;
  }
  IRSetTraceStackLineNumber(nameLine(occurrence));
  const int accepted =
      IRCrossCheckAction(definition->experiment, "", definition->actionCall, definition->nrOfPowerValues,
                         definition->nrOfDataRateValues, definition->nrOfObsIds, IR_ACTION_FROM_XML);
  bool appended = false;
  if (accepted != 0) {
    definition->source = IR_ACTION_FROM_XML;
    // The source is set before the entry is added, and the repeat check runs only on an entry that
    // was really appended.
    appended = IRAddExistingTimelineEntry(entry) != nullptr;
    if (appended) IRCheckRepeatAction(entry);
  }
  // Reached with appended false either because the cross-check returned 0 or because the append
  // returned null. In both cases the entry still belongs to this method and has to be freed here.
  if (!appended) {
    IRFreeTimelineEntry(entry);
    failed = true;
  }
  IRSetTraceStackLineNumber(0);
  return appended;
}

// The failure flag is shared by all steps, and values such as the unique ID are stored only while
// it is unset; a bad name therefore also keeps the unique ID out of the entry. The checks
// themselves still run, for their messages. Returns true for a dropped telemetry check, since that
// is not an error.
bool TimelineRequestParser::parseOccurrenceNode(const XmlNode* occurrence, OccurrenceType_e kind) {
  const bool pdor = requestKind == RequestKind::Pdor;
  IRTimelineEntry_s* entry = createOccurrenceEntry();
  if (entry == nullptr) return false;
  IRActionDef_t* definition = entry->actionDef;
  SubDefTable children = {{"passID", SUB_OPTIONAL},        {"uniqueID", SUB_MANDATORY},
                          {"insertOrDeleteFlag", SUB_MANDATORY}, {"source", SUB_MANDATORY},
                          {"destination", SUB_MANDATORY},  {"executionTime", SUB_OPTIONAL},
                          {"parameterList", SUB_OPTIONAL}, {"profileList", SUB_OPTIONAL},
                          {"description", SUB_OPTIONAL}};
  // Only a PDOR knows a release time. For other kinds the element is left out of the table and is
  // not looked up below either.
  if (pdor) children.push_back({"releaseTime", SUB_OPTIONAL});
  bool failed = !checkNode(occurrence, {{"name", SUB_MANDATORY}}, children, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlAttribute* nameAttribute = findAttribute(occurrence, "name");
  const std::string name = checkAndGetActionName(nameAttribute, failed);
  // The flag may already be set by checkNode, so a fault in the occurrence's structure also skips
  // the identifier and experiment checks of its name.
  if (nameAttribute != nullptr && !failed) checkOccurrenceName(nameAttribute, name, entry, kind, failed);

  const std::string uniqueId = checkAndGetUniqueId(findChild(occurrence, "uniqueID"), failed);
  if (findChild(occurrence, "uniqueID") != nullptr && !failed) {
    definition->uniqueId = IRCopyLabel(uniqueId.c_str(), IR_LABEL_SIZE, __FILE__, __LINE__);
    // The flag follows the copy: if IRCopyLabel returns null, the entry is marked as having no
    // unique ID and the occurrence does not fail for it.
    definition->hasUniqueId = definition->uniqueId != nullptr ? 1 : 0;
  }
  const XmlNode* flag = findChild(occurrence, "insertOrDeleteFlag");
  const int operation = checkAndGetOperationType(flag, failed);
  if (flag != nullptr && !failed) definition->operationType = operation;
  // Source and destination are only checked; neither is stored in the entry.
  checkSource(findChild(occurrence, "source"), failed);
  checkDestination(findChild(occurrence, "destination"), failed);

  const XmlNode* executionTime = findChild(occurrence, "executionTime");
  const XmlNode* releaseTime = pdor ? findChild(occurrence, "releaseTime") : nullptr;
  if (releaseTime != nullptr && executionTime != nullptr) {
    reportError("Release and execution time are exclusive in PDOR file", true, nameLine(releaseTime));
    failed = true;
  }
  if (releaseTime != nullptr && !parseReleaseTimeNode(releaseTime, entry)) failed = true;
  if (executionTime != nullptr) {
    // With both elements the occurrence is refused already; the execution
    // time is still read for its own messages, into a fresh time slot.
    if (entry->timeEntry != nullptr) {
      IRFreeTimeEntry(entry->timeEntry);
      entry->timeEntry = nullptr;
    }
    if (!parseExecutionTimeNode(executionTime, entry)) failed = true;
  }
  const XmlNode* parameters = findChild(occurrence, "parameterList");
  if (parameters != nullptr && !parseParameterListNode(parameters, entry)) failed = true;
  const XmlNode* profiles = findChild(occurrence, "profileList");
  if (profiles != nullptr) {
    if (pdor) {
      reportError("Profile list not allowed in PDOR file", true, nameLine(profiles));
      failed = true;
    } else if (!parseProfileListNode(profiles, entry)) {
      failed = true;
    }
  }
  const XmlNode* description = findChild(occurrence, "description");
  std::string text;
  if (description != nullptr && !parseString(description, text)) failed = true;
  // Called even after a failure, because this is where the entry gets freed. The call can set
  // failed itself, so the return value must be formed after it. Its own result is ignored, as
  // false also covers a dropped telemetry check.
  handOverOccurrence(entry, occurrence, failed);
  return !failed;
}

}  // namespace yrkng
