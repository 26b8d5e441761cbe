#include "YRK/YRKNG/src/Parsers/TimelineRequestParser.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

namespace yrkng {

TimelineRequestParser::TimelineRequestParser(RequestKind kind) : requestKind(kind) {}

const char* TimelineRequestParser::kindName() const {
  switch (requestKind) {
    case RequestKind::Por:
      return "POR";
    case RequestKind::Pdor:
      return "PDOR";
    default:
      return "IOR";
  }
}

bool TimelineRequestParser::checkFormat(rapidxml_ns::xml_document<char>& document) {
  const XmlNode* header = findChild(findChild(findChild(&document, "planningData"), "commandRequests"), "header");
  if (header == nullptr) return false;
  const XmlAttribute* type = findAttribute(header, "type");
  // A header without a type belongs to the first parser asked: POR.
  if (type == nullptr) return true;
  std::string value;
  if (!parseString(type, value)) return false;
  return stringEquals(value, kindName(), caseSensitiveAttributeValues);
}

const XmlNode* TimelineRequestParser::checkPlanningData(rapidxml_ns::xml_document<char>& document) {
  checkNode(&document, {}, {{"planningData", SUB_MANDATORY}}, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlNode* planningData = findChild(&document, "planningData");
  if (planningData == nullptr) return nullptr;
  checkNode(planningData,
            {{"xmlns", SUB_OPTIONAL},
             {"xmlns:xs", SUB_OPTIONAL},
             {"xmlns:xsi", SUB_OPTIONAL},
             {"xsi:schemaLocation", SUB_OPTIONAL},
             {"xsi:noNamespaceSchemaLocation", SUB_OPTIONAL}},
            {{"commandRequests", SUB_MANDATORY}}, DATA_NONE, ATTRS_REPORT_UNKNOWN);
  const XmlAttribute* namespaceDefinition = findAttribute(planningData, "xmlns:xsi");
  const XmlAttribute* schema = findAttribute(planningData, "xsi:schemaLocation");
  const XmlAttribute* noNamespaceSchema = findAttribute(planningData, "xsi:noNamespaceSchemaLocation");
  if (schema != nullptr && noNamespaceSchema != nullptr) {
    reportError("Redundant no namespace schema location", true, nameLine(noNamespaceSchema));
    reportInfo("Namespace schema location already defined", false, 0);
  }
  if (namespaceDefinition == nullptr && (schema != nullptr || noNamespaceSchema != nullptr)) {
    reportError("Missing XSI namespace definition", true,
                nameLine(noNamespaceSchema != nullptr ? noNamespaceSchema : schema));
    reportInfo("Schema location based on XSI namespace", false, 0);
  }
  return planningData;
}

void TimelineRequestParser::parseTimeline(rapidxml_ns::xml_document<char>& document, const std::string& name) {
  if (requestKind == RequestKind::Por) fileName = name;
  const XmlNode* planningData = checkPlanningData(document);
  if (planningData == nullptr) return;
  formatVersion = 1;
  ignoreSource =
      CRGetYRKBooleanSetting(requestKind == RequestKind::Por ? IGNORE_XML_POR_SRC : IGNORE_XML_PDOR_SRC) == 1;
  const XmlNode* commandRequests = findChild(planningData, "commandRequests");
  if (commandRequests == nullptr) return;
  releaseTimeTotal = 0;
  parseCommandRequestsNode(commandRequests);
}

bool TimelineRequestParser::parseCommandRequestsNode(const XmlNode* commandRequests) {
  bool ok = checkNode(commandRequests, {}, {{"header", SUB_MANDATORY}, {"occurrenceList", SUB_MANDATORY}},
                      DATA_NONE, ATTRS_REPORT_UNKNOWN);
  // The header sets up the file's reference date and range before any
  // occurrence is read, whatever their order in the file.
  const XmlNode* header = findChild(commandRequests, "header");
  const XmlNode* list = findChild(commandRequests, "occurrenceList");
  if (header != nullptr && !parseRequestsHeaderNode(header)) ok = false;
  if (list != nullptr && !parseOccurrenceListNode(list)) ok = false;
  return ok;
}

bool TimelineRequestParser::parseRequestsHeaderNode(const XmlNode* header) {
  const bool ior = requestKind == RequestKind::Ior;
  SubDefTable attributes = {{"type", SUB_MANDATORY}, {"formatVersion", SUB_MANDATORY}};
  if (!ior) attributes.push_back({"fileVersion", SUB_OPTIONAL});
  bool ok = checkNode(header, attributes,
                      {{"genTime", SUB_MANDATORY}, {"validityRange", ior ? SUB_MANDATORY : SUB_OPTIONAL}}, DATA_NONE,
                      ATTRS_REPORT_UNKNOWN);
  const XmlAttribute* type = findAttribute(header, "type");
  std::string text;
  if (type != nullptr) {
    if (!parseString(type, text)) {
      ok = false;
    } else if (!stringEquals(text, kindName(), false)) {
      reportError("Invalid file type " + text, true, valueLine(type));
      reportInfo(std::string("Expected file type ") + kindName(), false, 0);
      ok = false;
    }
  }
  const XmlAttribute* version = findAttribute(header, "formatVersion");
  int value = 0;
  if (version != nullptr) {
    if (!parseInteger(version, value, true)) {
      ok = false;
    } else if (ior && value != formatVersion) {
      reportError(fmt::format("Invalid format version {} expected {}", value, formatVersion), true,
                  valueLine(version));
      ok = false;
    } else if (value < formatVersion) {
      reportWarning(fmt::format("Input format version {} older than YRKNG format version {}", value, formatVersion),
                    true, valueLine(version));
    } else if (value > formatVersion) {
      reportWarning(fmt::format("Input format version {} newer than YRKNG format version {}", value, formatVersion),
                    true, valueLine(version));
    }
  }
  const XmlAttribute* fileVersion = ior ? nullptr : findAttribute(header, "fileVersion");
  if (fileVersion != nullptr) {
    reportError("File version is not supported", true, valueLine(fileVersion));
    ok = false;
  }
  IRSetFileVersion(ior ? formatVersion : 1);
  const XmlNode* genTime = findChild(header, "genTime");
  double generated = 0;
  if (genTime != nullptr && !readRequestDate(genTime, generated, true)) ok = false;
  validityRangeFound = validityRangeValid = actionTimeSeen = false;
  const XmlNode* validityRange = findChild(header, "validityRange");
  if (validityRange != nullptr) {
    validityRangeFound = true;
    validityRangeValid = parseValidityRangeNode(validityRange);
    if (!validityRangeValid) ok = false;
  }
  return ok;
}

namespace {

// A counted event reference of a relative validity range, before its values.
void initRangeReference(IREventEntry_t& event) {
  std::memset(static_cast<void*>(&event), 0, sizeof event);
  IRinitEventEntry(&event);
  event.kind = IR_COUNTED_EVENT;
  event.resolveMode = IR_RESOLVE_ORIGINAL;
  event.timeRef = IR_UTC;
  event.hasDelta = 0;
}

}  // namespace

bool TimelineRequestParser::parseValidityRangeNode(const XmlNode* validityRange) {
  const bool ior = requestKind == RequestKind::Ior;
  IRFileLevelInfo_t* level = IRGetCurrentFileLevel();
  bool error = false;
  const SubDefTable typeOnly = {{"type", SUB_MANDATORY}};
  const SubDefTable absolute = {{"startTime", SUB_MANDATORY}, {"stopTime", SUB_MANDATORY}};
  const SubDefTable any = {{"startTime", SUB_OPTIONAL},
                           {"stopTime", SUB_OPTIONAL},
                           {"start", SUB_OPTIONAL},
                           {"end", SUB_OPTIONAL}};
  if (!checkNode(validityRange, typeOnly, ior ? absolute : any, DATA_NONE, ATTRS_REPORT_UNKNOWN)) error = true;
  const XmlAttribute* type = findAttribute(validityRange, "type");
  std::string text;
  if (type == nullptr || !parseString(type, text)) return false;

  bool relative = false;
  double start = 0;
  double stop = 0;
  IREventEntry_t startEvent;
  IREventEntry_t endEvent;
  initRangeReference(startEvent);
  initRangeReference(endEvent);
  if (stringEquals(text, "absoluteTime", caseSensitiveAttributeValues)) {
    if (!checkNode(validityRange, typeOnly, absolute, DATA_NONE, ATTRS_REPORT_UNKNOWN)) error = true;
    const XmlNode* startTime = findChild(validityRange, "startTime");
    const XmlNode* stopTime = findChild(validityRange, "stopTime");
    if (startTime != nullptr && !readRequestDate(startTime, start, true)) error = true;
    if (stopTime != nullptr && !readRequestDate(stopTime, stop, true)) error = true;
    // The PDOR and IOR time checks keep the dates read, valid or not.
    if (requestKind != RequestKind::Por) {
      validityStart = start;
      validityEnd = stop;
    }
    if (requestKind == RequestKind::Pdor) validityRangeType = 1;
  } else if (stringEquals(text, "relativeTime", caseSensitiveAttributeValues)) {
    if (ior) {
      reportError("Relative Time not supported ", true, valueLine(type));
      return false;
    }
    relative = true;
    if (!checkNode(validityRange, typeOnly, {{"start", SUB_MANDATORY}, {"end", SUB_MANDATORY}}, DATA_NONE,
                   ATTRS_REPORT_UNKNOWN))
      error = true;
    readRangeReference(findChild(validityRange, "start"), startEvent, error);
    readRangeReference(findChild(validityRange, "end"), endEvent, error);
    if (requestKind == RequestKind::Pdor) validityRangeType = 2;
  } else {
    reportError("Invalid range type " + text, true, valueLine(type));
    if (requestKind == RequestKind::Pdor) validityRangeType = 0;
    return false;
  }
  if (error) return false;

  // A reference date the level already has stays: the range is taken
  // relative to it. Range errors carry the line of the element.
  if (level->refDateDefined == 1) level->refDateFound = 1;
  IRSetTraceStackLineNumber(nameLine(validityRange));
  const int accepted = IRSetFileTimeRange(relative ? 1 : 0, &startEvent, &endEvent, start, stop);
  level->refDateFound = 0;
  IRSetTraceStackLineNumber(0);
  return accepted != 0;
}

void TimelineRequestParser::readRangeReference(const XmlNode* reference, IREventEntry_t& event, bool& error) const {
  if (reference == nullptr) return;
  if (!checkNode(reference, {},
                 {{"baseEvent", SUB_MANDATORY},
                  {"baseCount", SUB_MANDATORY},
                  {"delta", SUB_MANDATORY},
                  {"propagationFactor", SUB_OPTIONAL}},
                 DATA_NONE, ATTRS_REPORT_UNKNOWN))
    error = true;
  const XmlNode* baseEvent = findChild(reference, "baseEvent");
  std::string label;
  if (baseEvent != nullptr) {
    if (!parseString(baseEvent, label)) {
      error = true;
    } else if (!refuseLongLabel(label, "Invalid base event ", valueLine(baseEvent), error)) {
      std::strcpy(event.eventLabel, label.c_str());
    }
  }
  const XmlNode* baseCount = findChild(reference, "baseCount");
  int count = 0;
  if (baseCount != nullptr) {
    if (!parseInteger(baseCount, count, true)) {
      error = true;
    } else if (count < 1) {
      reportError(fmt::format("Invalid base count {}", count), true, valueLine(baseCount));
      reportInfo("Base count shall be greater than 0", false, 0);
      error = true;
    } else {
      event.countFrom = count;
    }
  }
  const XmlNode* delta = findChild(reference, "delta");
  double seconds = 0;
  if (delta != nullptr) {
    if (!parseTimeValue(delta, seconds, true)) {
      error = true;
    } else if (seconds != 0) {
      event.deltaTime = seconds;
      event.hasDelta = 1;
    }
  }
  const XmlNode* factor = findChild(reference, "propagationFactor");
  int value = 0;
  if (factor != nullptr) {
    if (!parseInteger(factor, value, true)) {
      error = true;
    } else {
      try {
        event.timeRef = toPropagationFactor(value);
      } catch (const std::out_of_range& refused) {
        reportError(refused.what(), true, valueLine(factor));
        reportInfo(std::string("Only old-style ") + kindName() + " values supported", false, 0);
        reportInfo("Possible values: -2, -1, 0, 1, 2", false, 0);
        error = true;
      }
    }
  }
}

bool TimelineRequestParser::refuseLongLabel(const std::string& text, const char* what, int line,
                                            bool& error) const {
  if (text.size() < IR_LABEL_SIZE) return false;
  reportError(what + text, true, line);
  reportInfo("Input string too long", false, 0);
  error = true;
  return true;
}

IRTimeRef_t TimelineRequestParser::toPropagationFactor(int factor) {
  switch (factor) {
    case -2:
      return IR_UTC_MINUS_2PD;
    case -1:
      return IR_UTC_MINUS_PD;
    case 0:
      return IR_UTC;
    case 1:
      return IR_UTC_PLUS_PD;
    case 2:
      return IR_UTC_PLUS_2PD;
    default:
      throw std::out_of_range(fmt::format("Unsupported propagation factor {}", factor));
  }
}

std::string TimelineRequestParser::double2date(double date) {
  char text[96];
  YRKFormatDateValue(YRK_TIME_FORMAT_POR_FULL_YEAR, 0, 0, text, date);
  return text;
}

bool TimelineRequestParser::readRequestDate(const XmlNode* node, double& value, bool report) const {
  return parseDateValue(node, value, report);
}

bool TimelineRequestParser::readRequestDate(const XmlAttribute* attribute, double& value, bool report) const {
  return parseDateValue(attribute, value, report);
}

}  // namespace yrkng
