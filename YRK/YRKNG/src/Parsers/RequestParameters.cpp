/*
 * Converts the parameter list of an occurrence into parameter calls that hold a value or a
 * reference to an event. Each parameter element gets a zeroed call, which is linked to the action
 * call at once and then filled from the attributes and by the two reading methods for the child
 * elements. Refused content sets a failure flag and reading continues, so one pass can report
 * several errors; a failed allocation ends the method it happens in. Calls stay attached to the
 * entry even when the list fails, and it is the caller that disposes of the entry.
 */
#include <fmt/format.h>

#include <cstring>
#include <vector>

#include "YRK/YRK/SOURCE/INPUT_READER/IRMemory.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"
#include "YRK/YRKNG/src/Parsers/ParsersText.h"
#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

// Parameter lists: one parameter call per parameter element, appended to the
// entry's action call in document order. Only the file format is checked
// here; the input reader's cross-check compares the calls with the
// descriptions afterwards.
namespace yrkng {

namespace {

// The state of one parameterList while it is read.
struct ListReading {
  bool failed = false;
  // Number of parameter elements met so far. It is the position the current element has to state,
  // counted from 1, and after the loop it is the number found.
  int ordinal = 0;
  // Limits the position mismatch to one message per list, since one missing parameter shifts all
  // that follow. Positions 1, 3, 4 are reported once, at the second element with 2 expected; the 4
  // at the third element is passed over.
  bool positionMismatchReported = false;
};

// Makes room in the pointer array first, then allocates the call. The count goes up only when both
// have succeeded, so it never covers a slot without a call.
DRParameterCall_t* appendParameterCall(DRActionCall_t* call) {
  void* grown = IRReallocateMemory(call->parameter, call->nrOfParameters, static_cast<int>(sizeof(void*)), __FILE__,
                                   __LINE__);
  if (grown == nullptr) return nullptr;
  // Stored before the next allocation can fail, so that the action call does not keep the pointer
  // from before the reallocation.
  call->parameter = static_cast<DRParameterCall_t**>(grown);
  DRParameterCall_t* parameter = static_cast<DRParameterCall_t*>(IR_ALLOCATE(sizeof(DRParameterCall_t)));
  if (parameter == nullptr) return nullptr;
  // Zeroing makes the flags for a value and an event reference read as "absent" until one of the
  // reading methods sets them.
  std::memset(static_cast<void*>(parameter), 0, sizeof *parameter);
  call->parameter[call->nrOfParameters++] = parameter;
  return parameter;
}

// An octet string of 40 characters or more: blanks and newlines dropped, then
// broken into lines of `width` characters with no newline at the end.
char* octetLines(const std::string& text, int width) {
  // YRKStripSpaces is given a writable character array, hence the copy with its own terminator.
  // The length has to be measured again afterwards because the text may have shrunk.
  std::vector<char> stripped(text.begin(), text.end());
  stripped.push_back('\0');
  YRKStripSpaces(stripped.data());
  const size_t n = std::strlen(stripped.data());
  // Room for n characters, (n - 1) / width newlines and the terminator. With width 4, n = 8 needs
  // 8 + 1 + 1 = 10 bytes and n = 9 needs 9 + 2 + 1 = 12. An empty text is handled apart because n
  // - 1 would wrap around to a huge unsigned value.
  const size_t size = n == 0 ? 1 : n + (n - 1) / static_cast<size_t>(width) + 1;
  char* lines = static_cast<char*>(IR_ALLOCATE(size));
  if (lines == nullptr) return nullptr;
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    // The newline goes in front of the character that opens a new line, so a text ending on a full
    // line gets none at its end.
    if (i > 0 && i % static_cast<size_t>(width) == 0) lines[out++] = '\n';
    lines[out++] = stripped[i];
  }
  lines[out] = '\0';
  return lines;
}

}  // namespace

// Returns false if anything in the list was refused. The caller then sets its own failure flag,
// and the entry is freed at the hand-over together with the occurrence.
bool TimelineRequestParser::parseParameterListNode(const XmlNode* list, IRTimelineEntry_s* entry) const {
  DRActionCall_t* call = entry->actionDef->actionCall;
  const bool por = requestKind == RequestKind::Por;
  ListReading reading;
  if (!checkNode(list, {{"count", SUB_MANDATORY}}, {{"parameter", SUB_MULTIPLE}}, DATA_NONE, ATTRS_REPORT_UNKNOWN))
    reading.failed = true;
  // Stays 0 when the count is missing or refused. Unlike in the occurrence list, 0 is a valid
  // count here and is compared at the end, so a list with parameters but no usable count also gets
  // the mismatch message.
  int expected = 0;
  const XmlAttribute* count = findAttribute(list, "count");
  if (count != nullptr) {
    int value = 0;
    if (!parseInteger(count, value, true)) {
      reading.failed = true;
    } else if (value < 0) {
      reportError(fmt::format("Invalid parameter count {}", value), true, valueLine(count));
      reportInfo("Value shall be greater than or equal to zero", false, 0);
      reading.failed = true;
    } else {
      expected = value;
    }
  }

  for (const XmlNode* child = list->first_node(); child != nullptr; child = child->next_sibling()) {
    // Other elements are passed over without a message at this point and do not take up a
    // position.
    if (child->type() != rapidxml_ns::node_element || !stringEquals(child->name(), "parameter", caseSensitiveElements))
      continue;
    ++reading.ordinal;
    DRParameterCall_t* parameter = appendParameterCall(call);
    if (parameter == nullptr) return false;
    if (!checkNode(child,
                   {{"name", SUB_MANDATORY}, {"position", SUB_MANDATORY}, {"unit", SUB_OPTIONAL}},
                   {{"description", SUB_OPTIONAL}, {"value", SUB_OPTIONAL}, {"relativeToEventTimeValue", SUB_OPTIONAL}},
                   DATA_NONE, ATTRS_REPORT_UNKNOWN))
      reading.failed = true;

    std::string text;
    const XmlAttribute* name = findAttribute(child, "name");
    if (name != nullptr) {
      if (!parseString(name, text)) {
        reading.failed = true;
      } else if (text.size() >= IR_LABEL_SIZE) {
        reportError("Invalid parameter name " + text, true, valueLine(name));
        reportInfo(requestKind == RequestKind::Pdor ? "Inputs string too long" : "Input string too long", false, 0);
        reading.failed = true;
      } else {
        // strcpy checks no length itself; the branch above has already turned away texts of
        // IR_LABEL_SIZE characters or more. The label is stored before the identifier check, so a
        // refused name is still present in the call.
        std::strcpy(parameter->label, text.c_str());
        if (YRKCheckIfGlobalID(text.c_str()) == 0) {
          reportError("Parameter name " + text + " is not a valid identifier", true, valueLine(name));
          reading.failed = true;
        }
      }
    }

    const XmlAttribute* position = findAttribute(child, "position");
    int place = 0;
    if (position != nullptr) {
      if (!parseInteger(position, place, true)) {
        reading.failed = true;
      } else if (place < 1) {
        // A position below 1 is reported each time it occurs and leaves the mismatch flag alone,
        // so a later wrong position can still get its own message.
        reportError(fmt::format("Invalid position value {}", place), true, valueLine(position));
        reportInfo("Position values count from 1", false, 0);
        reading.failed = true;
      } else if (!reading.positionMismatchReported && place != reading.ordinal) {
        reportError(fmt::format("Invalid position value {}", place), true, valueLine(position));
        reportInfo(fmt::format("Expected position value {}", reading.ordinal), false, 0);
        reading.failed = true;
        reading.positionMismatchReported = true;
      }
    }

    // The unit is an attribute of the parameter, but whether it is stored depends on the
    // representation, which only readParameterValue knows. It is therefore collected here and
    // passed on. It stays empty if the attribute is absent, unreadable or too long.
    char unit[IR_LABEL_SIZE] = "";
    const XmlAttribute* unitAttribute = findAttribute(child, "unit");
    if (unitAttribute != nullptr) {
      if (!parseString(unitAttribute, text)) {
        reading.failed = true;
      } else if (!refuseLongLabel(text, "Invalid unit ", valueLine(unitAttribute), reading.failed)) {
        std::strcpy(unit, text.c_str());
        if (YRKCheckIfGlobalUnit(unit) == 0) {
          reportError("Unit " + text + " is not a valid global unit", true, valueLine(unitAttribute));
          reading.failed = true;
        }
      }
    }

    const XmlNode* description = findChild(child, "description");
    const XmlNode* value = findChild(child, "value");
    const XmlNode* eventValue = findChild(child, "relativeToEventTimeValue");
    if (description != nullptr && !parseString(description, text)) reading.failed = true;
    if (value != nullptr && !readParameterValue(value, unit, parameter)) reading.failed = true;
    // This tests the attribute and not the collected text, so a unit that was refused above gets
    // this message as well when there is no value.
    if (value == nullptr && unitAttribute != nullptr) {
      reportError("Unit not allowed if no parameter value defined", true, nameLine(unitAttribute));
      reading.failed = true;
    }
    if (eventValue != nullptr && !readParameterEventValue(eventValue, parameter)) reading.failed = true;
    // Both elements have been read by now, so their own errors are reported in addition to the
    // conflict.
    if (value != nullptr && eventValue != nullptr) {
      reportError("Both value and relativeToEventTimeValue parameters defined", true, nameLine(child));
      reading.failed = true;
    }
  }

  const int found = reading.ordinal;
  if (found != expected) {
    reportError("Invalid number of parameters in list", true, nameLine(list));
    reportInfo(por && found == 0 ? std::string("Found no parameters")
                                 : fmt::format("Found {} parameter{}", found, found > 1 ? "s" : ""),
               false, 0);
    reportInfo(por && expected == 0 ? std::string("Expected no parameters")
                                    : fmt::format("Expected {} parameter{}", expected, expected > 1 ? "s" : ""),
               false, 0);
    reading.failed = true;
  }
  return !reading.failed;
}

bool TimelineRequestParser::readParameterValue(const XmlNode* valueNode, const char* unit,
                                               DRParameterCall_t* parameter) const {
  bool failed = false;
  DRParamValue_t* value = static_cast<DRParamValue_t*>(IR_ALLOCATE(sizeof(DRParamValue_t)));
  if (value == nullptr) return false;
  std::memset(static_cast<void*>(value), 0, sizeof *value);
  // Marks the radix as not given, without relying on this constant being zero.
  value->radix = DR_RADIX_NONE;
  // Attached before any check, so that each later return leaves the value reachable through its
  // parameter and not lost.
  parameter->value = value;
  parameter->hasValue = 1;
  if (!checkNode(valueNode, {{"representation", SUB_MANDATORY}, {"radix", SUB_OPTIONAL}}, {}, DATA_SINGLE,
                 ATTRS_REPORT_UNKNOWN))
    failed = true;

  std::string text;
  const XmlAttribute* representation = findAttribute(valueNode, "representation");
  if (representation != nullptr) {
    if (!parseString(representation, text)) {
      failed = true;
    } else if (stringEquals(text, "Raw", caseSensitiveAttributeValues)) {
      value->calibType = DR_CALIB_RAW;
    } else if (stringEquals(text, "Engineering", caseSensitiveAttributeValues)) {
      value->calibType = DR_CALIB_ENG;
    } else {
      reportError("Invalid parameter value representation " + text, true, valueLine(representation));
      failed = true;
    }
  }
  const XmlAttribute* radix = findAttribute(valueNode, "radix");
  if (radix != nullptr) {
    if (!parseString(radix, text)) {
      failed = true;
    } else if (stringEquals(text, "Decimal", caseSensitiveAttributeValues)) {
      value->radix = DR_RADIX_DECIMAL;
    } else if (stringEquals(text, "Hexadecimal", caseSensitiveAttributeValues)) {
      value->radix = DR_RADIX_HEX;
    } else if (stringEquals(text, "Octal", caseSensitiveAttributeValues)) {
      value->radix = DR_RADIX_OCTAL;
    } else {
      reportError("Invalid parameter value radix " + text, true, valueLine(radix));
      failed = true;
    }
  }
  // The attribute's presence is tested, not the stored radix. A radix with an unknown text has
  // been reported already and is not called missing as well.
  if (value->calibType == DR_CALIB_RAW && radix == nullptr) {
    reportError("Radix mandatory if representation is Raw", true, nameLine(valueNode));
    failed = true;
  }
  if (value->calibType == DR_CALIB_ENG && radix != nullptr) {
    reportError("Radix not allowed if representation is Engineering", true, nameLine(radix));
    failed = true;
  }
  // The unit is kept for engineering values only; with a raw value it is passed over here without
  // a message.
  if (value->calibType == DR_CALIB_ENG && unit[0] != '\0') {
    std::strcpy(value->unit, unit);
    value->hasUnit = 1;
  }

  // The text as the document reader delivered it (trimmed and condensed).
  const std::string content = valueNode->value();
  // An empty value is not an error by itself: the parameter keeps hasValue set with an empty text.
  if (content.empty()) return !failed;
  // The length decides first. Content shorter than IR_LABEL_SIZE goes into the fixed text field
  // whatever its radix; longer content is accepted only as hexadecimal, where it goes into a
  // separately allocated long text, and is refused otherwise.
  if (content.size() < IR_LABEL_SIZE) {
    std::strcpy(value->text, content.c_str());
    value->isString = YRKContainsSpecial(value->text) != 0 ? 1 : 0;
  } else if (value->radix == DR_RADIX_HEX) {
    value->longText = octetLines(content, OCTET_SUB_STRING_LENGTH);
    if (value->longText == nullptr) return false;
    // Set only after the allocation has succeeded, so hasLongText does not stand beside a null
    // pointer.
    value->isString = value->hasLongText = 1;
  } else {
    reportError("Invalid parameter value " + content, true, valueLine(valueNode));
    reportInfo("Input string too long", false, 0);
    failed = true;
  }
  return !failed;
}

// The parameter is marked as an event reference before anything is checked. Label, count and delta
// start out empty or zero and are overwritten only by accepted input, so an event count of 0 means
// that no valid one was read.
bool TimelineRequestParser::readParameterEventValue(const XmlNode* eventValue, DRParameterCall_t* parameter) const {
  bool failed = false;
  parameter->hasEventRef = 1;
  parameter->eventLabel[0] = '\0';
  parameter->eventCount = 0;
  parameter->eventDelta = 0;
  if (!checkNode(eventValue, {},
                 {{"eventID", SUB_MANDATORY},
                  {"eventCount", SUB_MANDATORY},
                  {"delta", SUB_OPTIONAL},
                  {"propagationFactor", SUB_OPTIONAL}},
                 DATA_NONE, ATTRS_REPORT_UNKNOWN))
    failed = true;
  const XmlNode* eventId = findChild(eventValue, "eventID");
  std::string label;
  if (eventId != nullptr) {
    if (!parseString(eventId, label))
      failed = true;
    else if (!refuseLongLabel(label, "Invalid eventID ", valueLine(eventId), failed))
      std::strcpy(parameter->eventLabel, label.c_str());
  }
  const XmlNode* eventCount = findChild(eventValue, "eventCount");
  int count = 0;
  if (eventCount != nullptr) {
    if (!parseInteger(eventCount, count, true)) {
      failed = true;
    } else if (count >= 1) {
      parameter->eventCount = count;
    } else {
      reportError(fmt::format("Invalid event count {}", count), true, valueLine(eventCount));
      reportInfo("Event count shall be greater than 0", false, 0);
      failed = true;
    }
  }
  const XmlNode* delta = findChild(eventValue, "delta");
  double seconds = 0;
  // The delta is optional: if it is absent, the offset stays at 0 and nothing fails.
  if (delta != nullptr) {
    if (parseTimeValue(delta, seconds, true))
      parameter->eventDelta = seconds;
    else
      failed = true;
  }
  const XmlNode* factor = findChild(eventValue, "propagationFactor");
  // The element is listed in the checkNode table and still refused, which lets this place give a
  // specific message. Its content is not read.
  if (factor != nullptr) {
    reportError("Propagation factor not supported", true, nameLine(factor));
    failed = true;
  }
  return !failed;
}

}  // namespace yrkng
