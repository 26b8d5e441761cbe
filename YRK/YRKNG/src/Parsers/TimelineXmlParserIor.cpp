/*
 * Walks the XML tree of an IOR document and turns each accepted sequence into a timeline entry.
 * parseTimeline sets the expected values, then the commandRequests node is passed down through the
 * two headers to the occurrence list, and from there each sequence gets one call. The headers have
 * to be read first, because the second one supplies the instrument, planning cycle and slot count
 * that the sequence checks compare against. An open VSTP slot is held in members from the sequence
 * that reserves it to the next one. Problems are reported where they are found, while bool results
 * and error flags carry the failure upwards.
 */
#include "YRK/YRKNG/src/Parsers/TimelineXmlParserIor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/DESCRIPTION_READER/DRDataHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"

namespace yrkng {

using parsers_text::plural;

TimelineXmlParserIor::TimelineXmlParserIor() : TimelineRequestParser(RequestKind::Ior) {
  // The position in this list is what planningCycle stores: 0 for M, 1 for S, 2 for V. The header
  // and occurrence code test those numbers directly, so new values belong at the end and the order
  // must stay.
  planningCycles = {"M", "S", "V"};
}

void TimelineXmlParserIor::parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& name) {
  // Emptied before the planning data check, so a document refused there leaves no entries from the
  // one read before.
  timelineEntries.clear();
  const XmlNode* planningData = checkPlanningData(document);
  if (planningData == nullptr) return;
  supportedIcdVersion = "v1_0";
  formatVersion = 1;
  ignoreSource = CRGetYRKBooleanSetting(IGNORE_XML_IOR_SRC) == 1;
  expectedDestination = "R";
  // These two values stand when header2 or its attributes are absent: no slot is expected, and
  // index 0 selects the M cycle.
  expectedVstpSlotCount = 0;
  planningCycle = 0;
  const XmlNode* commandRequests = findChild(planningData, "commandRequests");
  // The bool result goes no further, since parseTimeline returns nothing. Failures show in the
  // reports and in which entries were accepted.
  if (commandRequests != nullptr) parseCommandRequestsNode(commandRequests, name);
}

// Each section that is present gets parsed even after another one failed, so a single run reports
// the problems of all three; ok only gathers the results.
bool TimelineXmlParserIor::parseCommandRequestsNode(const XmlNode* commandRequests, const std::string& name) {
  bool ok = checkNode(commandRequests, {},
                      {{"header", SUB_MANDATORY}, {"header2", SUB_MANDATORY}, {"occurrenceList", SUB_MANDATORY}},
                      DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlNode* header = findChild(commandRequests, "header");
  const XmlNode* header2 = findChild(commandRequests, "header2");
  const XmlNode* list = findChild(commandRequests, "occurrenceList");
  if (header != nullptr && !parseRequestsHeaderNode(header)) ok = false;
  if (header2 != nullptr && !parseRequestsHeader2Node(header2, name)) ok = false;
  if (list != nullptr && !parseOccurrenceListNode(list)) ok = false;
  // A slot still open here was reserved by a sequence that no later one closed, either because it
  // was the last or because the list walk stopped early.
  if (vstpSlotOpen) {
    reportError("Not found VSTP close allocation sequence. Slot allocation open sequence is '" + vstpSlotName +
                    "', expected '" + vstpChecker.getVSTPEndAction(vstpSlotName) + "' ",
                true, traceLine(commandRequests, true));
    // The slot belongs to this file: the next file starts without one.
    vstpSlotOpen = false;
    vstpSlotName.clear();
    vstpSlotEndTime = 0;
    ok = false;
  }
  return ok;
}

// Splits at the underscore and needs exactly two parts. "v1_0" gives "v1" and "0", hence major 1
// and result 0; "v2_0" gives -2; "v1" has one part and gives -1. The minor number must be an
// integer but its value is not compared, so "v1_7" is supported too.
int TimelineXmlParserIor::checkICDVersion(const std::string& text) {
  const std::vector<std::string> parts = parsers_text::splitString(text, "_");
  if (parts.size() != 2) return -1;
  int minor = 0;
  if (!parsers_text::readWholeInt(parts[1], minor)) return -1;
  // The first part without its first character ("v"): a single character
  // leaves no major version, which is malformed.
  int major = 0;
  if (!parsers_text::readWholeInt(parts[0].substr(1), major)) return -1;
  return major == 1 ? 0 : -2;
}

std::vector<std::string> TimelineXmlParserIor::getExpMDBVersions(const std::string& experiment) {
  std::vector<std::string> versions;
  for (int i = 0; i < DRNrOfExpMDBVersions; ++i)
    if (experiment == DRExpMDBVersions[i]->experiment) versions.push_back(DRExpMDBVersions[i]->version);
  return versions;
}

// Each non-empty configured version must occur somewhere inside the MIB text, so "3.1" is
// satisfied by "MIB 3.1 final". One missing version is enough to fail, while an experiment without
// configured versions passes.
bool TimelineXmlParserIor::isValidExpMDBversion(const std::string& experiment, const std::string& mibText) {
  for (const std::string& version : getExpMDBVersions(experiment))
    if (!version.empty() && mibText.find(version) == std::string::npos) return false;
  return true;
}

std::string TimelineXmlParserIor::validExpMDBVersionsAsStr(const std::string& experiment) {
  const std::vector<std::string> versions = getExpMDBVersions(experiment);
  // Going through a set drops repeated versions and sorts the rest for the message.
  return stringSetToString(std::set<std::string>(versions.begin(), versions.end()));
}

// The attribute order matters: planningCycle chooses the wording used for IORorSlotNumberInSTP,
// and the instrument name selects the versions that MIBVersion is compared with. A failing
// attribute does not stop the others from being checked.
bool TimelineXmlParserIor::parseRequestsHeader2Node(const XmlNode* header2, const std::string&) {
  bool ok = checkNode(header2,
                      {{"ICDVersion", SUB_OPTIONAL},
                       {"VSTP_slot_count", SUB_OPTIONAL},
                       {"planningCycle", SUB_OPTIONAL},
                       {"missionSTP", SUB_OPTIONAL},
                       {"IORorSlotNumberInSTP", SUB_OPTIONAL},
                       {"instrument", SUB_OPTIONAL},
                       {"MIBVersion", SUB_OPTIONAL},
                       {"IORVersion", SUB_OPTIONAL}},
                      {}, DATA_NONE, ATTRS_IGNORE_UNKNOWN);
  if (header2->first_attribute() == nullptr) {
    expectedVstpSlotCount = 0;
    return ok;
  }
  std::string text;
  const XmlAttribute* icd = findAttribute(header2, "ICDVersion");
  if (icd != nullptr) {
    if (!parseString(icd, text)) {
      ok = false;
    } else {
      // Both refusals are reported without clearing ok, so the version alone does not make the
      // header fail.
      const int result = checkICDVersion(text);
      if (result == -1)
        reportError(fmt::format("Input ICD version {} not valid. Expected vX_Y", text), true, valueLine(icd));
      else if (result == -2)
        reportError(fmt::format("Input ICD major version {} not supported. YRKNG supports ICD version \"{}\"", text,
                                supportedIcdVersion),
                    true, valueLine(icd));
    }
  }
  expectedVstpSlotCount = 0;
  const XmlAttribute* slots = findAttribute(header2, "VSTP_slot_count");
  if (slots != nullptr) {
    // Starts at -1 so that a count the read leaves unset is handled like a negative one. Such an
    // expectation can never equal the number of slots found, so the list check fails as well.
    int count = -1;
    if (!parseInteger(slots, count, true)) ok = false;
    expectedVstpSlotCount = count;
    if (count < 0) {
      reportError(fmt::format("Invalid occurrence count {}", count), true, valueLine(slots));
      reportInfo("Occurrence count shall be a positive number", false, 0);
      ok = false;
    }
  }
  const XmlAttribute* cycle = findAttribute(header2, "planningCycle");
  if (cycle != nullptr) {
    if (!parseString(cycle, text)) {
      ok = false;
    } else {
      const auto found = std::find_if(planningCycles.begin(), planningCycles.end(),
                                      [&text](const std::string& allowed) { return stringEquals(text, allowed, false); });
      // An unlisted value yields the index of end(), which is 3 for the three cycles set in the
      // constructor. No later cycle test matches it, so the slot number messages then carry
      // neither "IOR" nor "slot".
      planningCycle = static_cast<int>(found - planningCycles.begin());
      if (found == planningCycles.end()) {
        reportError(fmt::format("Input Planning Cycle \"{}\" not supported or wrong.", text), true, valueLine(cycle));
        std::string allowed = "Only the following values are allowed:\n";
        for (const std::string& value : planningCycles) allowed += fmt::format("  \"{}\"\n", value);
        reportInfo(allowed, false, 0);
      }
    }
  }
  // A number of at most `digits` digits, from 1: the error and the reason.
  const auto checkNumber = [this, &ok](const XmlAttribute* attribute, const std::string& error,
                                       const std::string& subject, int limit, const char* digits) {
    int value = 0;
    if (!parseInteger(attribute, value, true)) ok = false;
    const char* reason = value < 0 ? "shall be a positive number" : value == 0 ? "can not be empty or zero" : nullptr;
    // The limit is exclusive and its reason replaces the earlier one: with a limit of 1000, 999
    // passes and 1000 is refused for its digits, whereas 0 and -5 keep the reasons chosen above.
    if (value >= limit) reason = digits;
    if (reason != nullptr) {
      reportError(error + std::to_string(value), true, valueLine(attribute));
      reportInfo(subject + " " + reason, false, 0);
      ok = false;
    }
    // Returned even when refused, so missionSTP takes the value that was reported while ok records
    // the failure.
    return value;
  };
  const XmlAttribute* stp = findAttribute(header2, "missionSTP");
  if (stp != nullptr)
    missionSTP = checkNumber(stp, "Invalid mission stp number ", "Mission stp number", 1000, "shall be a 3 digits number");
  const XmlAttribute* slotNumber = findAttribute(header2, "IORorSlotNumberInSTP");
  if (slotNumber != nullptr) {
    const std::string word = planningCycle == 0 || planningCycle == 1 ? "IOR" : planningCycle == 2 ? "slot" : "";
    checkNumber(slotNumber, "Invalid mission stp " + word + " number ", "Mission stp " + word + " number", 100,
                "shall be a 2 digits number");
  }
  const XmlAttribute* instrumentAttribute = findAttribute(header2, "instrument");
  if (instrumentAttribute != nullptr) {
    // Kept apart from the instrument member because the MIB check below needs the name even when
    // the member is not assigned, as with ignoreSource set or a source that is not configured.
    std::string name;
    if (!parseString(instrumentAttribute, name)) {
      ok = false;
    } else if (!ignoreSource) {
      if (isValidSource(name))
        instrument = name;
      else
        reportInfo("Invalid IOR instrument name '" + name + "'. Expected valid sources '" + validSourcesAsStr() +
                       "' as specified in yrk config file",
                   true, valueLine(instrumentAttribute));
    }
    const XmlAttribute* mib = findAttribute(header2, "MIBVersion");
    if (mib != nullptr) {
      std::string mibText;
      if (!parseString(mib, mibText)) ok = false;
      // Only the text before the first tab counts. Without a tab, find returns npos and the whole
      // text is kept.
      mibText = mibText.substr(0, mibText.find('\t'));
      if (!isValidExpMDBversion(name, mibText)) {
        reportWarning("Inconsistent MIB version found", true, valueLine(mib));
        reportInfo("IOR refers to MIB version '" + mibText + "' found. Experiment " + name +
                       " is configured based on MIB version: " + validExpMDBVersionsAsStr(name),
                   false, 0);
        ok = false;
      }
    }
  }
  const XmlAttribute* version = findAttribute(header2, "IORVersion");
  if (version != nullptr) checkNumber(version, "Invalid IOR version number ", "IOR version", 10, "shall be a 1 digit number");
  return ok;
}

// The time resolution is engine-wide state, so the input part is set to 0 just for this conversion
// and then put back. The outcome is held in ok rather than returned at once, because an early
// return would leave the changed setting active for whatever parses dates next.
bool TimelineXmlParserIor::parseDateValue(const XmlNode* node, double& value, bool report) const {
  int input = 0;
  int output = 0;
  YRKGetTimeResolution(&input, &output);
  YRKSetTimeResolution(0, output);
  std::string text;
  const bool ok = elementText(node, text) && convertDate(text, report, traceLine(node, true), true, value);
  YRKSetTimeResolution(input, output);
  return ok;
}

// Same switch and restore as for nodes; only the way the text is fetched differs.
bool TimelineXmlParserIor::parseDateValue(const XmlAttribute* attribute, double& value, bool report) const {
  int input = 0;
  int output = 0;
  YRKGetTimeResolution(&input, &output);
  YRKSetTimeResolution(0, output);
  std::string text;
  const bool ok = attributeText(attribute, "When parsing absolute time value", text) &&
                  convertDate(text, report, traceLine(attribute, true), true, value);
  YRKSetTimeResolution(input, output);
  return ok;
}

bool TimelineXmlParserIor::readRequestDate(const XmlNode* node, double& value, bool report) const {
  return parseDateValue(node, value, report);
}

bool TimelineXmlParserIor::readRequestDate(const XmlAttribute* attribute, double& value, bool report) const {
  return parseDateValue(attribute, value, report);
}

// Compares the first four characters with the whole instrument name: with instrument "ABCD",
// "ABCD0012" passes and "ABCE0012" does not. A name of any length other than four cannot match an
// ID of four or more characters.
bool TimelineXmlParserIor::isValidUniqueID(const std::string& text) const { return text.substr(0, 4) == instrument; }

// Asking also records the ID: the first call for a text returns false and a second call with the
// same text returns true. Call it once per occurrence.
bool TimelineXmlParserIor::isUniqueIDduplicated(const std::string& text) { return !seenUniqueIds.insert(text).second; }

// The error flag is only ever raised here, never cleared, so a failure noted earlier by the caller
// survives. A missing node gives an empty ID without raising it, since the element check already
// covers mandatory children.
std::string TimelineXmlParserIor::checkAndGetUniqueId(const XmlNode* uniqueId, bool& error) {
  std::string text;
  if (uniqueId == nullptr) return text;
  readItem(uniqueId, text, error);
  if (ignoreSource) {
    // Unchecked unique IDs still go into a 40-character block.
    refuseLongLabel(text, "Invalid unique ID ", valueLine(uniqueId), error);
    return text;
  }
  // The length and prefix checks come before the duplicate check, so a refused ID is not recorded
  // as seen.
  if (refuseLongUniqueId(uniqueId, text, error)) return text;
  if (!isValidUniqueID(text)) {
    reportError("Invalid unique Id '" + text + "', first 4 characters are inconsistent with the IOR instrument", true,
                valueLine(uniqueId));
    reportInfo(fmt::format("The instrument should be {}", instrument), false, 0);
    error = true;
    return text;
  }
  // A duplicate is reported but does not raise the error flag, so the occurrence can still be
  // accepted.
  if (isUniqueIDduplicated(text)) reportError("Duplicated unique Id '" + text + "', ", true, valueLine(uniqueId));
  return text;
}

std::string TimelineXmlParserIor::checkAndGetSource(const XmlNode* source, bool& error) const {
  bool unreadable = false;
  const std::string text = checkSource(source, unreadable);
  if (unreadable) error = true;
  // A mismatch is information only and does not fail the occurrence. Without a known instrument
  // there is nothing to compare with, and the test is skipped.
  if (source != nullptr && !text.empty() && !instrument.empty() && text != instrument)
    reportInfo("Source " + text + " not consistent with the IOR instrument: " + instrument, true, valueLine(source));
  return text;
}

void TimelineXmlParserIor::checkDestination(const XmlNode* destination, bool& error) const {
  std::string text;
  if (!readItem(destination, text, error)) return;
  if (!stringEquals(text, expectedDestination, caseSensitiveElementValues)) {
    reportError("Invalid destination " + text + " expected destination " + expectedDestination, true,
                valueLine(destination));
    error = true;
  }
}

// Stops at the first sequence that fails, so the ones after it are neither read nor counted.
// Entries accepted before that point remain in timelineEntries even though the list returns false.
bool TimelineXmlParserIor::parseOccurrenceListNode(const XmlNode* list) {
  if (!checkNode(list,
                 {{"count", SUB_MANDATORY},
                  {"creationTime", SUB_MANDATORY},
                  {"author", SUB_MANDATORY},
                  {"description", SUB_OPTIONAL}},
                 {{"sequence", SUB_MULTIPLE}}, DATA_NONE, ATTRS_REPORT_UNKNOWN))
    return false;
  expectedOccurrenceCount = 0;
  if (!readOccurrenceCount(findAttribute(list, "count"), true, expectedOccurrenceCount)) return false;
  const XmlAttribute* creationTime = findAttribute(list, "creationTime");
  double created = 0;
  if (creationTime != nullptr && !parseDateValue(creationTime, created, true)) return false;
  const XmlAttribute* author = findAttribute(list, "author");
  std::string text;
  // An author that is present but blank is accepted; only non-blank text has to parse.
  if (author != nullptr && !parsers_text::trim(author->value()).empty() && !parseString(author, text)) return false;

  int found = 0;
  int slots = 0;
  for (const XmlNode* child = list->first_node(); child != nullptr; child = child->next_sibling()) {
    if (child->type() != rapidxml_ns::node_element || !stringEquals(child->name(), "sequence", caseSensitiveElements))
      continue;
    // Declared inside the loop because parseOccurrenceNode sets it to true but never back to
    // false; a shared flag would count later sequences as slots.
    bool slotOpened = false;
    ++found;
    if (!parseOccurrenceNode(child, OCCURRENCE_SEQUENCE, slotOpened)) return false;
    if (slotOpened) ++slots;
  }
  // The header count has to match exactly: count 3 with two sequences fails, and so does count 3
  // with four.
  if (found != expectedOccurrenceCount) {
    reportOccurrenceCountMismatch(list, found, expectedOccurrenceCount, false);
    return false;
  }
  // Checked only after all sequences were accepted. A slot count of 1 in header2 with no sequence
  // opening a slot ends here.
  if (slots != expectedVstpSlotCount) {
    reportError("Invalid number of vstp slot in list", true, nameLine(list));
    reportInfo(fmt::format("Found {} vstp slot{}", slots, plural(slots)), false, 0);
    reportInfo(fmt::format("Expected {} vstp slot{}", expectedVstpSlotCount, plural(expectedVstpSlotCount)), false,
               0);
    return false;
  }
  const XmlNode* description = findChild(list, "description");
  return description == nullptr || parseString(description, text);
}

// Collects failures in one flag and keeps going, so several problems of a sequence are reported
// together. Steps that write to the entry or change the slot state run only while the flag is
// still clear.
bool TimelineXmlParserIor::parseOccurrenceNode(const XmlNode* occurrence, OccurrenceType_e kind, bool& slotOpened) {
  IRTimelineEntry_s* entry = createOccurrenceEntry();
  if (entry == nullptr) return false;
  bool failed = !checkNode(occurrence, {{"name", SUB_MANDATORY}},
                           {{"uniqueID", SUB_MANDATORY},
                            {"observationID", SUB_OPTIONAL},
                            {"source", SUB_MANDATORY},
                            {"destination", SUB_MANDATORY},
                            {"executionTime", SUB_MANDATORY},
                            {"iVSTP", SUB_OPTIONAL},
                            {"parameterList", SUB_OPTIONAL},
                            {"description", SUB_OPTIONAL}},
                           DATA_NONE, ATTRS_REPORT_UNKNOWN);
  // The name is read even when the element check failed.
  const XmlAttribute* nameAttribute = findAttribute(occurrence, "name");
  std::string name;
  if (nameAttribute != nullptr) {
    // Tracks the name alone, because failed may already be set by the element check. A name that
    // was read and is not too long still gets its own check.
    bool nameRefused = false;
    if (!parseString(nameAttribute, name))
      failed = nameRefused = true;
    else if (refuseLongLabel(name, "Invalid occurrence name ", valueLine(nameAttribute), failed))
      nameRefused = true;
    if (!nameRefused) checkOccurrenceName(nameAttribute, name, entry, kind, failed);
  }
  const XmlNode* uniqueIdNode = findChild(occurrence, "uniqueID");
  const std::string uniqueId = checkAndGetUniqueId(uniqueIdNode, failed);
  // Skipped after any earlier failure, including one in the name. The has flag follows the copy,
  // so it is 1 only when there is a stored ID.
  if (uniqueIdNode != nullptr && !failed) {
    IRActionDef_t* definition = entry->actionDef;
    definition->uniqueId = IRCopyLabel(uniqueId.c_str(), IR_LABEL_SIZE, __FILE__, __LINE__);
    definition->hasUniqueId = definition->uniqueId != nullptr ? 1 : 0;
  }
  const std::string source = checkAndGetSource(findChild(occurrence, "source"), failed);
  const XmlNode* destination = findChild(occurrence, "destination");
  checkDestination(destination, failed);

  const XmlNode* executionTime = findChild(occurrence, "executionTime");
  if (executionTime != nullptr && !failed) {
    if (!parseExecutionTimeNode(executionTime, entry)) {
      failed = true;
    } else {
      // The open slot belongs to an earlier sequence, so it is settled before this one may open
      // its own. It is closed whatever the check finds; a mismatch is recorded in failed and does
      // not leave the slot pending.
      if (vstpSlotOpen) {
        checkVSTPendAlloc(name, destination, executionTime, failed);
        vstpSlotName.clear();
        vstpSlotOpen = false;
      }
      const XmlNode* iVSTP = findChild(occurrence, "iVSTP");
      if (iVSTP != nullptr) {
        // Index 2 is the V cycle, in which a sequence may not reserve a slot.
        if (planningCycle == 2) {
          reportError("VSTP slot not allowed during VSTP planning cycle", true, valueLine(occurrence));
          failed = true;
        } else if (checkVSTPstartAlloc(source, name, executionTime, iVSTP, failed)) {
          if (!parseiVSTPNode(iVSTP, entry)) {
            failed = true;
          } else {
            vstpSlotOpen = true;
            // End time and name are kept for the next sequence, and the name also serves the
            // message in parseCommandRequestsNode if no closing sequence follows.
            vstpSlotEndTime = dateAttribute(iVSTP, "endtime");
            vstpSlotName = name;
            slotOpened = true;
          }
        }
      }
    }
  }
  const XmlNode* parameters = findChild(occurrence, "parameterList");
  if (parameters != nullptr && !failed && !parseParameterListNode(parameters, entry)) failed = true;
  const XmlNode* description = findChild(occurrence, "description");
  std::string text;
  if (description != nullptr && !parseString(description, text)) failed = true;
  // Called for failed occurrences too, because the entry was already created at the top. Its
  // result alone decides whether the entry joins the list.
  if (handOverOccurrence(entry, occurrence, failed)) timelineEntries.push_back(entry);
  return !failed;
}

}  // namespace yrkng
